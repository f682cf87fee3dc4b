// The terms-of-use dialog shown before content is shared on the web; answers Yes (6) or No (7).
#pragma once

#include <QDialog>
#include <string>
#include <string_view>

class QPushButton;
class QTextEdit;

class KVAppTermsOfUseDialog : public QDialog {
public:
    explicit KVAppTermsOfUseDialog(QWidget* parent = nullptr);

    int DoModal();
    QPushButton* GetYesButton() const { return m_yes; }
    QPushButton* GetNoButton() const { return m_no; }
    QString GetTermsText() const;
    // What the terms box says when the program carries no terms text.
    static QString MissingTermsText();

    void reject() override { done(7); }

private:
    QTextEdit* m_terms;
    QPushButton* m_yes;
    QPushButton* m_no;
};

// The readable text of an RTF document: groups of destinations are dropped, control words go,
// \par and \line become line breaks, \'hh and \uN give their characters.
std::string RtfToPlainText(std::string_view rtf);
