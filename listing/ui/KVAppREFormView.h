// The base of the two listing forms: edit fields laid out in dialog units, the exchange of texts
// between the form and its controls, the character count of the focused field, the edit commands
// routed to the focused field and the form's colours.
#pragma once

#include <QString>
#include <map>
#include <memory>

#include "core/string/KVString.h"
#include "listing/ui/KVAppREFieldTables.h"
#include "platform/ui/View.h"

class QLabel;
class QMenu;
class QGroupBox;

class KVAppREFormView : public kvp::View {
public:
    explicit KVAppREFormView(QWidget* parent = nullptr);
    ~KVAppREFormView() override;

    // The control of an id (an edit, a static text, a button), or null.
    QWidget* GetControl(int control) const;
    // The text of an edit control as the form keeps it: line breaks as CR LF.
    KVString GetControlText(int control) const;
    // Puts a form text (CR LF, a lone CR or LF) into an edit control.
    void SetControlText(int control, const KVString& text);
    // The focused field's id, -1 when none.
    int GetFocusedField() const { return m_focusedField; }
    // The count line's text.
    QString GetCountText() const;

    // Text helpers shared by the forms.
    static QString ToQString(const KVString& text);
    static KVString FromQString(const QString& text);
    // Every CR LF pair as a single CR, as the presentation's records keep line breaks.
    static KVString CrLfToCr(const KVString& text);
    // The registered "Edit" context menu, its commands sent to this form; null without one.
    std::unique_ptr<QMenu> BuildEditMenu();
    // Dialog units of the forms' template font in pixels.
    static QRect DialogToPixels(const KVAppREFields::DialogRect& rect);

protected:
    // Builds an edit of the kind; `counted` fields show the character count while focused.
    QWidget* AddEdit(int control, KVAppREFields::EditKind kind, const KVAppREFields::DialogRect& rect, bool counted);
    QLabel* AddLabel(const QString& text, const KVAppREFields::DialogRect& rect, Qt::Alignment alignment);
    QLabel* AddSunkenLine(int control, const KVAppREFields::DialogRect& rect);
    QGroupBox* AddGroup(const QString& title, const KVAppREFields::DialogRect& rect);
    void RegisterControl(int control, QWidget* widget);

    // A field's text changed in its control (typing or the form's own exchange).
    virtual void OnFieldChange(int control);
    void UpdateCharacterCount();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RouteEditCommand(unsigned command);

    std::map<int, QWidget*> m_controls;
    std::map<QObject*, int> m_countedFields;
    int m_focusedField = -1;
    QLabel* m_countLine = nullptr;
};
