// One element of the ribbon: its command id and kind, text and key tip, the sizes it can take and
// the state its command's update handlers give it.
#pragma once

#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

class QAction;
class QFontMetrics;
class QImage;
class QPainter;
class QWidget;
class KVAppRibbonBar;
class KVAppRibbonPanel;
namespace kvp {
class CommandActions;
}

// What a layout knows about the bar it measures for.
struct KVAppRibbonMetrics {
    int textHeight = 13;
    int smallImage = 16;
    int largeImage = 32;
    int RowHeight() const { return std::max(textHeight, smallImage) + 2; }
};

class KVAppRibbonElement {
public:
    enum class Kind {
        Button,
        IconButton,
        UndoButton,
        CheckBox,
        Edit,
        ComboBox,
        FontComboBox,
        ColorButton,
        Slider,
        Gallery,
        Label,
        Separator,
        DateTime,
        PanelButton,
    };
    // The forms an element takes as its panel narrows.
    enum class Form { Large, Intermediate, Compact };

    KVAppRibbonElement(Kind kind, uint32_t commandId, const QString& text);
    KVAppRibbonElement(const KVAppRibbonElement&) = delete;
    KVAppRibbonElement& operator=(const KVAppRibbonElement&) = delete;
    virtual ~KVAppRibbonElement();

    Kind GetKind() const { return m_kind; }
    uint32_t GetCommandId() const { return m_commandId; }
    const QString& GetText() const { return m_text; }
    const QString& GetKeyTip() const { return m_keyTip; }
    void SetKeyTip(const QString& keyTip) { m_keyTip = keyTip; }
    // The second key text (the menu key tip); theme-defined controls name a value there.
    const QString& GetMenuKeyTip() const { return m_menuKeyTip; }
    void SetMenuKeyTip(const QString& keyTip) { m_menuKeyTip = keyTip; }
    void SetCommandId(uint32_t id) { m_commandId = id; }
    void SetDescription(const QString& text) { m_description = text; }
    const QString& GetDescription() const { return m_description; }
    void SetToolTip(const QString& text) { m_toolTip = text; }
    const QString& GetToolTip() const { return m_toolTip; }

    // Image numbers in the category's lists (-1 none).
    void SetImages(int smallIndex, int largeIndex)
    {
        m_smallImage = smallIndex;
        m_largeImage = largeIndex;
    }
    int GetSmallImage() const { return m_smallImage; }
    int GetLargeImage() const { return m_largeImage; }

    // ---- state: from the command's update handlers through its action ----
    void BindAction(QAction* action);
    // Calls `changed` whenever the action's state changes, while the element lives.
    void WatchAction(QObject* context, std::function<void()> changed);
    QAction* GetAction() const { return m_action; }
    bool IsEnabled() const;
    bool IsChecked() const;
    // Sends the element's command along the frame's routing.
    void SendCommand();

    // ---- layout ----
    // Elements that cannot shrink report the same size for every form.
    virtual QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const;
    virtual bool CanShrink() const { return false; }
    // A large element takes the panel's full height in a column of its own.
    virtual bool IsLarge(Form form) const { return false; }
    // Elements that do not line up in columns make their panel lay out in rows.
    virtual bool AlignsByColumn() const { return true; }
    void SetForm(Form form) { m_form = form; }
    Form GetForm() const { return m_form; }
    // Places the element; hosted windows follow. An empty rectangle hides the element.
    virtual void SetRect(const QRect& rect) { m_rect = rect; }
    const QRect& GetRect() const { return m_rect; }

    // ---- drawing and input ----
    virtual void Draw(QPainter& painter, const KVAppRibbonBar& bar) const;
    // A click on the element; `below` is the screen point under it, where pop-ups open.
    virtual void OnClick(const QPoint& below);
    // A click at a point of the bar inside the element, before OnClick; true when it was taken
    // (an arrow of a spin edit).
    virtual bool OnClickAt(const QPoint& point) { return false; }
    // The element's windows (edits, sliders) are made children of the bar on first layout.
    virtual void CreateWindows(QWidget& bar) {}
    // Called after the action's state changed, so hosted windows follow it.
    virtual void OnStateChanged() {}
    // Commands the element sends besides its own (a menu's items, a colour button's automatic
    // entry), bound when the bar learns the frame's commands; called again at every binding.
    virtual void BindFurtherCommands(kvp::CommandActions& commands) { (void)commands; }

    void SetHighlighted(bool on) { m_highlighted = on; }
    bool IsHighlighted() const { return m_highlighted; }
    void SetPressed(bool on) { m_pressed = on; }
    bool IsPressed() const { return m_pressed; }

    void SetParentPanel(KVAppRibbonPanel* panel) { m_panel = panel; }
    KVAppRibbonPanel* GetParentPanel() const { return m_panel; }

    // "Home\nh" gives the text "Home" and the key tip "h".
    static void SplitKeyTip(const QString& source, QString& text, QString& keyTip);

protected:
    void DrawImage(QPainter& painter, const KVAppRibbonBar& bar, int index, bool large, const QPoint& at) const;
    // The face of the element's state, when it has one; the colour of text on it.
    QColor DrawFrame(QPainter& painter, const KVAppRibbonBar& bar, const QRect& rect) const;

    Kind m_kind;
    uint32_t m_commandId;
    QString m_text;
    QString m_keyTip;
    QString m_menuKeyTip;
    QString m_toolTip;
    QString m_description;
    int m_smallImage = -1;
    int m_largeImage = -1;
    QAction* m_action = nullptr;  // owned by the frame's command actions
    QMetaObject::Connection m_watch;
    QRect m_rect;
    Form m_form = Form::Large;
    bool m_highlighted = false;
    bool m_pressed = false;
    KVAppRibbonPanel* m_panel = nullptr;
};
