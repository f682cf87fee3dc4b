// The application's ribbon bar: category tabs with contextual groups, the quick access toolbar
// and the tab row's icon buttons on one row, the active category's panels under it. Elements
// are found by command id and kind, send their commands through the frame's command routing and
// show the state its update handlers give.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/ribbon/KVAppRibbonCategory.h"

class KVAppMovieWindow;
class KVAppRibbonButton;
class QMenu;
namespace kvp {
class CommandActions;
class VisualManager;
class VisualManagerHolder;
} // namespace kvp

class KVAppRibbonBar : public QWidget {
public:
    // `looks` paints the bar when given (the application's looks); it must outlive the bar.
    explicit KVAppRibbonBar(QWidget* parent = nullptr, const kvp::VisualManagerHolder* looks = nullptr);
    ~KVAppRibbonBar() override;

    // ---- categories ----
    // Inserts at the position (appends for a negative one); the first category becomes active.
    KVAppRibbonCategory* AddCategory(const QString& name, const KVAppRibbonCategory::Images& images, int position = -1);
    // An invisible category shown with the others of its context id under a coloured caption.
    KVAppRibbonCategory* AddContextCategory(const QString& name, const QString& caption, uint32_t contextId,
                                            int colour, const KVAppRibbonCategory::Images& images);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    KVAppRibbonCategory* GetCategory(int index) const;
    int IndexOf(const KVAppRibbonCategory* category) const;
    void RemoveCategory(KVAppRibbonCategory* category);
    // Null deactivates; an invisible category is refused.
    bool SetActiveCategory(KVAppRibbonCategory* category, bool force = false);
    KVAppRibbonCategory* GetActiveCategory() const { return m_active; }
    // Shows or hides every category of the context id; showing can make the first one active.
    void ShowContextCategories(uint32_t contextId, bool show, bool activate = false);
    bool HideAllContextCategories();
    QString GetContextCaption(uint32_t contextId) const;
    // The frame's text colour of a contextual colour number.
    static QColor ContextColor(int colour);

    // ---- tab row and quick access toolbar ----
    KVAppRibbonButton* AddTabButton(std::unique_ptr<KVAppRibbonButton> button);
    void SetQuickAccessCommands(const std::vector<uint32_t>& commands);
    const std::vector<uint32_t>& GetQuickAccessCommands() const { return m_quickAccess; }
    void SetShowTabs(bool show);
    // The quick access toolbar's menu for an element (null: the toolbar's own customise menu):
    // add or remove the element, or the default commands with marks for those shown.
    std::unique_ptr<QMenu> BuildQuickAccessMenu(const KVAppRibbonElement* element);
    void SetQuickAccessDefaults(const std::vector<uint32_t>& commands) { m_quickDefaults = commands; }
    // The framework's print-preview category built of the application's elements, invisible.
    KVAppRibbonCategory* AddPrintPreviewCategory();

    // ---- elements ----
    // Searches every category (shown or not), the tab row and the quick access toolbar.
    KVAppRibbonElement* FindElement(uint32_t commandId) const;
    template <typename T>
    T* FindElement(uint32_t commandId, KVAppRibbonElement::Kind kind) const
    {
        KVAppRibbonElement* element = FindByKind(commandId, kind);
        return element ? dynamic_cast<T*>(element) : nullptr;
    }
    KVAppRibbonElement* FindByKind(uint32_t commandId, KVAppRibbonElement::Kind kind) const;
    // Binds every element to the action of its command; call again after adding elements.
    void BindCommands(kvp::CommandActions& commands);
    // The element under a point of the bar, if any.
    KVAppRibbonElement* HitTest(const QPoint& point) const;

    // ---- key tips ----
    // Alt alone starts them: the tabs show their key tips; typing one opens its category and
    // shows the tips of its panels and elements; typing one of those uses it. Escape steps back.
    enum class KeyTipMode { Off, Categories, Elements };
    void StartKeyTips();
    void StopKeyTips();
    KeyTipMode GetKeyTipMode() const { return m_keyTipMode; }
    // One typed key while key tips show; false when it matched nothing.
    bool HandleKeyTip(const QString& typed);
    // The key tip an element shows: its own, else the one given to it when its category opened
    // (also in place of its own when an earlier element or panel of the category has that one).
    QString KeyTipOf(const KVAppRibbonElement& element) const;
    // The key tip a shown tab answers to: its own unless an earlier tab has it, else a free one
    // from its name, so that no two tabs share one.
    QString KeyTipOf(const KVAppRibbonCategory& category) const;
    // One key tip per item: its own tip when no earlier item (nor `taken`) has it, else a free
    // one from its text (see AutomaticKeyTips); empty when none is left.
    static std::vector<QString> UniqueKeyTips(const std::vector<QString>& tips, const std::vector<QString>& texts,
                                              const std::vector<QString>& taken = {});
    // Key tips for elements without their own, one per text: a single letter not in `taken` and
    // not starting a longer taken tip, first from the starts of the text's words, then from its
    // other letters, then a digit; empty when none is left.
    static std::vector<QString> AutomaticKeyTips(const std::vector<QString>& texts, const std::vector<QString>& taken);

    // ---- caption movie ----
    // The caption movie plays at the bar's left at its design size, or larger when the
    // categories are taller than it was drawn for; the tab row and categories lie right of it,
    // and the bar is never lower than the movie. The title movie shows right of it while no
    // category is active. Both windows become children of the bar.
    void SetCaptionMovie(KVAppMovieWindow* movie);
    void SetTitleMovie(KVAppMovieWindow* movie);
    // The movie's rectangle in the bar; empty without a movie.
    QRect GetCaptionRect() const { return m_captionRect; }
    double GetCaptionScale() const { return m_scale; }
    // Height of the movie's caption row at design size, and the least bar height with a movie.
    static constexpr int kMovieCaptionHeight = 21;
    static constexpr int kMinimumMovieHeight = 135;
    // The scale for a category height and the movie's design height: 1 unless the categories
    // are more than a tenth taller than the movie's strip below its caption row.
    static double CaptionScale(int categoryHeight, int designHeight);

    // ---- layout and look ----
    void RecalcLayout();
    int CalcHeight() const;
    static int TabWidth(int textWidth) { return textWidth + 2 * (textWidth / 40 + 14); }
    int GetTabHeight() const;
    KVAppRibbonMetrics GetMetrics() const;
    // One cell of an image strip resource (PNG), cached.
    QImage GetImage(uint32_t resource, int index, int size) const;
    // A whole picture resource (PNG), cached; null when missing.
    const QImage& GetPicture(uint32_t resource) const;
    QColor TextColor() const;
    QColor DisabledTextColor() const;
    // The text of the tabs not shown, readable on the bar's background under the current look.
    QColor TabTextColor() const;
    QColor FrameColor() const;
    QColor CategoryColor() const;
    QColor PanelCaptionColor() const;
    QColor PanelSeparatorColor() const;
    // The active category's background, as the look draws it.
    void FillCategory(QPainter& painter, const QRect& rect) const;
    // The look the bar's elements draw their faces and separators with.
    const kvp::VisualManager& GetLook() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The key event reaches its first receiver inside the bar's window.
    bool IsKeyForBar(QObject* watched) const;
    void showEvent(QShowEvent* event) override;

private:
    template <typename F>
    void ForEachElement(F&& visit) const;
    int CategoryHeight() const;
    int ContentLeft() const { return m_captionMovie ? m_captionRect.right() + 1 : 0; }
    void LayoutCaptionMovie();
    void LayoutTabRow();
    void DrawTabs(QPainter& painter) const;
    void DrawCategory(QPainter& painter, const KVAppRibbonCategory& category) const;
    void Activate(KVAppRibbonElement* element);
    // The element under the pointer, shown lit; null lights none.
    void SetHot(KVAppRibbonElement* hot);
    // The bar forgets the elements under the pointer and held by it, which stop showing it.
    void LetGoOfPointer();
    void ForgetRemovedElements();
    void DrawKeyTips(QPainter& painter) const;
    // Gives the active category's elements without a key tip (or with one an earlier element
    // has) one of their own for this showing.
    void AssignAutomaticKeyTips();
    // The same for the shown tabs when the tips start.
    void AssignCategoryKeyTips();
    void DrawKeyTip(QPainter& painter, const QString& tip, const QPoint& at) const;

    const kvp::VisualManagerHolder* m_looks;
    mutable const kvp::VisualManager* m_tabTextLook = nullptr;
    mutable QRect m_tabTextRow;
    mutable QColor m_tabText;
    std::vector<std::unique_ptr<KVAppRibbonCategory>> m_categories;
    std::map<uint32_t, std::pair<QString, int>> m_contextCaptions;
    std::vector<std::unique_ptr<KVAppRibbonButton>> m_tabButtons;
    std::vector<std::unique_ptr<KVAppRibbonButton>> m_quickButtons;
    std::vector<uint32_t> m_quickAccess;
    std::vector<uint32_t> m_quickDefaults;
    KVAppRibbonCategory* m_active = nullptr;
    KVAppRibbonElement* m_hot = nullptr;
    KVAppRibbonElement* m_pressed = nullptr;
    kvp::CommandActions* m_commands = nullptr;
    mutable std::map<uint32_t, QImage> m_strips;
    int m_truncationRatio = 0;
    bool m_showTabs = true;
    KeyTipMode m_keyTipMode = KeyTipMode::Off;
    QString m_keyTipTyped;
    std::map<const KVAppRibbonElement*, QString> m_automaticKeyTips;
    std::map<const KVAppRibbonCategory*, QString> m_categoryKeyTips;
    bool m_altAlone = false;
    QWidget* m_filtered = nullptr;  // the window whose keys the bar watches, once shown
    KVAppMovieWindow* m_captionMovie = nullptr;
    KVAppMovieWindow* m_titleMovie = nullptr;
    QSize m_captionDesign;
    QRect m_captionRect;
    double m_scale = 1.0;
};
