// The application's message box: an icon, a text that sizes the dialog, one of seven button sets
// and an optional "Don't show this message again." check box.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <cstdint>
#include <map>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class KVAppMessageBox : public QDialog {
public:
    // Templates (button sets).
    static constexpr uint32_t kOkCancel = 9670;
    static constexpr uint32_t kOk = 9671;
    static constexpr uint32_t kAbortRetryIgnore = 9672;
    static constexpr uint32_t kYesNoCancel = 9673;
    static constexpr uint32_t kCancelTryContinue = 9674;
    static constexpr uint32_t kYesNo = 9675;
    static constexpr uint32_t kRetryCancel = 9676;
    // Icon words.
    static constexpr uint32_t kIconNone = 0x10;
    static constexpr uint32_t kIconHand = 0x20;
    static constexpr uint32_t kIconQuestion = 0x30;
    static constexpr uint32_t kIconExclamation = 0x40;
    static constexpr uint32_t kIconAsterisk = 0x50;
    // Control ids.
    static constexpr int kIconControl = 2001;
    static constexpr int kTextControl = 2002;
    static constexpr int kCheckControl = 2003;

    KVAppMessageBox(uint32_t templateId, QWidget* parent, const std::string& text, const std::string& caption,
                    uint32_t iconWord, bool offerCheckBox);

    // Runs modally (tests answer through the modal answerer); the id of the pressed button.
    int DoModal();
    bool IsChecked() const { return m_checked; }

    // The button of an id (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 2010 Try,
    // 11 Continue); null when the template has none.
    QPushButton* GetButton(int id) const;
    QCheckBox* GetCheckBox() const { return m_check; }
    QLabel* GetIcon() const { return m_icon; }
    QPlainTextEdit* GetTextControl() const { return m_text; }
    // The system sound the icon asked for when the dialog opened (0 none).
    uint32_t GetSoundPlayed() const { return m_sound; }

    void reject() override { done(2); }
    // One of the program's own pictures at icon size; null when the program has none of that id.
    static QPixmap OwnIcon(uint32_t resourceId, const QSize& size);

private:
    void Initialise();

    std::string m_textValue;
    uint32_t m_iconWord;
    bool m_offerCheckBox;
    bool m_checked = false;
    uint32_t m_sound = 0;
    QLabel* m_icon;
    QPlainTextEdit* m_text;
    QCheckBox* m_check;
    std::map<int, QPushButton*> m_buttons;
};
