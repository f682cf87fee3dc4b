// A ribbon category: a tab of panels with its image lists, or a contextual category shown for
// one context id; lays its panels out and collapses them as the bar narrows.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ribbon/KVAppRibbonPanel.h"

class KVAppRibbonBar;

class KVAppRibbonCategory {
public:
    static constexpr int kPanelGap = 4;
    static constexpr int kExtraHeight = 7;

    struct Images {
        uint32_t small = 516;
        uint32_t large = 517;
        int smallSize = 16;
        int largeSize = 32;
    };

    KVAppRibbonCategory(KVAppRibbonBar& bar, const QString& name, const Images& images);
    KVAppRibbonCategory(const KVAppRibbonCategory&) = delete;
    KVAppRibbonCategory& operator=(const KVAppRibbonCategory&) = delete;
    ~KVAppRibbonCategory();

    KVAppRibbonBar& GetBar() const { return m_bar; }
    const QString& GetName() const { return m_name; }
    const QString& GetKeyTip() const { return m_keyTip; }
    uint32_t GetSmallImagesId() const { return m_images.small; }
    uint32_t GetLargeImagesId() const { return m_images.large; }
    int GetSmallSize() const { return m_images.smallSize; }
    int GetLargeSize() const { return m_images.largeSize; }

    // ---- contextual categories ----
    void SetContext(uint32_t id, int colour)
    {
        m_contextId = id;
        m_contextColour = colour;
    }
    uint32_t GetContextId() const { return m_contextId; }
    int GetContextColour() const { return m_contextColour; }

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }

    KVAppRibbonPanel* AddPanel(const QString& name, int icon = 0);
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    KVAppRibbonPanel* GetPanel(int index) const { return m_panels[static_cast<size_t>(index)].get(); }
    void RemoveAllPanels();
    KVAppRibbonElement* FindByCommand(uint32_t id) const;

    // Tallest panel plus the caption row and margins.
    int GetMaxHeight(const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const;
    // Places the panels in the rectangle, collapsing them one step at a time until they fit.
    void RecalcLayout(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, const QRect& rect);
    const QRect& GetRect() const { return m_rect; }
    // The width step each panel took in the last layout.
    const std::vector<int>& GetWidthIndexes() const { return m_widthIndexes; }

    // Tab rectangle in the bar's tab row (empty when not shown).
    void SetTabRect(const QRect& rect) { m_tabRect = rect; }
    const QRect& GetTabRect() const { return m_tabRect; }
    void SetTruncated(bool on) { m_truncated = on; }
    bool IsTruncated() const { return m_truncated; }

    static int CaptionHeight(const QFontMetrics& font);

private:
    KVAppRibbonBar& m_bar;
    QString m_name;
    QString m_keyTip;
    Images m_images;
    uint32_t m_contextId = 0;
    int m_contextColour = 0;
    bool m_visible = true;
    bool m_truncated = false;
    std::vector<std::unique_ptr<KVAppRibbonPanel>> m_panels;
    std::vector<int> m_widthIndexes;
    QRect m_rect;
    QRect m_tabRect;
};
