// Ribbon categories: panels, their height and the collapse steps taken as the room shrinks.
#include "app/ribbon/KVAppRibbonCategory.h"

#include <QFontMetrics>
#include <numeric>

KVAppRibbonCategory::KVAppRibbonCategory(KVAppRibbonBar& bar, const QString& name, const Images& images)
    : m_bar(bar), m_images(images)
{
    KVAppRibbonElement::SplitKeyTip(name, m_name, m_keyTip);
}

KVAppRibbonCategory::~KVAppRibbonCategory() = default;

KVAppRibbonPanel* KVAppRibbonCategory::AddPanel(const QString& name, int icon)
{
    m_panels.push_back(std::make_unique<KVAppRibbonPanel>(*this, name, icon));
    for (auto& panel : m_panels)
        panel->ResetWidths();
    return m_panels.back().get();
}

void KVAppRibbonCategory::RemoveAllPanels()
{
    m_panels.clear();
    m_widthIndexes.clear();
}

KVAppRibbonElement* KVAppRibbonCategory::FindByCommand(uint32_t id) const
{
    for (const auto& panel : m_panels)
        if (KVAppRibbonElement* element = panel->FindByCommand(id))
            return element;
    return nullptr;
}

int KVAppRibbonCategory::CaptionHeight(const QFontMetrics& font)
{
    return font.height() + 3;
}

int KVAppRibbonCategory::GetMaxHeight(const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    int height = 0;
    for (const auto& panel : m_panels)
        height = std::max(height, panel->GetHeight(font, metrics) + CaptionHeight(font));
    return height + kExtraHeight;
}

void KVAppRibbonCategory::RecalcLayout(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, const QRect& rect)
{
    m_rect = rect;
    const int panelHeight = rect.height() - kExtraHeight - CaptionHeight(font);
    for (auto& panel : m_panels)
        if (panel->GetWidths().empty())
            panel->RecalcWidths(font, metrics, panelHeight);

    const size_t count = m_panels.size();
    m_widthIndexes.assign(count, 0);
    auto widthOf = [&](size_t i) { return m_panels[i]->GetWidths()[static_cast<size_t>(m_widthIndexes[i])]; };
    auto total = [&] {
        int sum = count > 0 ? static_cast<int>(count - 1) * kPanelGap : 0;
        for (size_t i = 0; i < count; ++i)
            sum += widthOf(i);
        return sum;
    };
    int minimum = count > 0 ? static_cast<int>(count - 1) * kPanelGap : 0;
    for (const auto& panel : m_panels)
        minimum += panel->GetWidths().back();

    const int room = rect.width() - 2 * kPanelGap;
    if (room > minimum) {
        // The panel with the most steps left goes one step narrower; the later one on a tie.
        while (total() > room) {
            int best = -1;
            int bestLeft = 0;
            for (size_t i = 0; i < count; ++i) {
                const int left = static_cast<int>(m_panels[i]->GetWidths().size()) - 1 - m_widthIndexes[i];
                if (left > 0 && left >= bestLeft) {
                    best = static_cast<int>(i);
                    bestLeft = left;
                }
            }
            if (best < 0)
                break;
            ++m_widthIndexes[static_cast<size_t>(best)];
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            m_widthIndexes[i] = static_cast<int>(m_panels[i]->GetWidths().size()) - 1;
    }

    int x = rect.left() + kPanelGap;
    for (size_t i = 0; i < count; ++i) {
        const int width = widthOf(i);
        m_panels[i]->Reposition(font, metrics, QRect(x, rect.top() + 2, width, panelHeight), m_widthIndexes[i]);
        x += width + kPanelGap;
    }
}
