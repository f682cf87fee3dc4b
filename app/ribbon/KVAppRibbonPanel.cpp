// Ribbon panels: element layout in columns or rows, the width list the category's collapse steps
// walk, and the collapsed form.
#include "app/ribbon/KVAppRibbonPanel.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"

namespace {
constexpr int kGap = 2;
constexpr int kSeparatorWidth = 6;
constexpr int kUnlimited = 32767;
} // namespace

KVAppRibbonPanel::KVAppRibbonPanel(KVAppRibbonCategory& category, const QString& name, int icon)
    : m_category(category)
{
    KVAppRibbonElement::SplitKeyTip(name, m_name, m_keyTip);
    m_collapseButton = std::make_unique<KVAppRibbonButton>(0, m_name, icon > 0 ? icon : -1, -1,
                                                           KVAppRibbonElement::Kind::PanelButton);
    m_collapseButton->SetParentPanel(this);
}

KVAppRibbonPanel::~KVAppRibbonPanel() = default;

KVAppRibbonElement* KVAppRibbonPanel::Add(std::unique_ptr<KVAppRibbonElement> element)
{
    return Insert(std::move(element), GetCount());
}

KVAppRibbonElement* KVAppRibbonPanel::Insert(std::unique_ptr<KVAppRibbonElement> element, int position)
{
    element->SetParentPanel(this);
    position = std::clamp(position, 0, GetCount());
    KVAppRibbonElement* added = element.get();
    m_elements.insert(m_elements.begin() + position, std::move(element));
    m_widths.clear();
    return added;
}

void KVAppRibbonPanel::RemoveAt(int position)
{
    if (position < 0 || position >= GetCount())
        return;
    m_elements.erase(m_elements.begin() + position);
    m_widths.clear();
}

KVAppRibbonElement* KVAppRibbonPanel::FindByCommand(uint32_t id) const
{
    for (const auto& element : m_elements)
        if (element->GetCommandId() == id)
            return element.get();
    return nullptr;
}

bool KVAppRibbonPanel::AlignsByColumn() const
{
    return std::all_of(m_elements.begin(), m_elements.end(), [](const auto& e) { return e->AlignsByColumn(); });
}

int KVAppRibbonPanel::GetHeight(const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    int height = std::max(kMaxRows * metrics.RowHeight(),
                          m_collapseButton->GetSize(KVAppRibbonElement::Form::Large, font, metrics).height());
    for (const auto& element : m_elements)
        height = std::max(height, element->GetSize(KVAppRibbonElement::Form::Large, font, metrics).height());
    return height + 2 * kVerticalMargin + 4;
}

std::vector<std::pair<size_t, KVAppRibbonElement::Form>> KVAppRibbonPanel::ShrinkSteps() const
{
    // Large elements give up their large form from the end of the panel first, then the small
    // ones drop their text, again from the end.
    std::vector<std::pair<size_t, KVAppRibbonElement::Form>> steps;
    for (size_t i = m_elements.size(); i-- > 0;)
        if (m_elements[i]->CanShrink() && m_elements[i]->IsLarge(KVAppRibbonElement::Form::Large))
            steps.emplace_back(i, KVAppRibbonElement::Form::Intermediate);
    for (size_t i = m_elements.size(); i-- > 0;)
        if (m_elements[i]->CanShrink() && m_elements[i]->GetSmallImage() >= 0)
            steps.emplace_back(i, KVAppRibbonElement::Form::Compact);
    return steps;
}

KVAppRibbonPanel::Trial KVAppRibbonPanel::LayoutAtLevel(const QFontMetrics& font, const KVAppRibbonMetrics& metrics,
                                                        size_t level, int height, const QPoint& origin, bool place)
{
    const auto steps = ShrinkSteps();
    std::vector<KVAppRibbonElement::Form> forms(m_elements.size(), KVAppRibbonElement::Form::Large);
    for (size_t s = 0; s < std::min(level, steps.size()); ++s)
        forms[steps[s].first] = steps[s].second;

    const int top = origin.y() + kVerticalMargin;
    const int area = height - 2 * kVerticalMargin;
    int x = origin.x() + kHorizontalMargin;
    std::vector<size_t> column;
    auto flush = [&] {
        if (column.empty())
            return;
        int width = 0;
        for (size_t i : column)
            width = std::max(width, m_elements[i]->GetSize(forms[i], font, metrics).width());
        const int spacing = area / static_cast<int>(column.size());
        for (size_t k = 0; k < column.size(); ++k) {
            KVAppRibbonElement& element = *m_elements[column[k]];
            const QSize size = element.GetSize(forms[column[k]], font, metrics);
            const int y = top + static_cast<int>(k) * spacing + (spacing - size.height()) / 2;
            if (place)
                element.SetRect(QRect(x, y, m_justify ? width : size.width(), size.height()));
        }
        x += width + kGap;
        column.clear();
    };
    for (size_t i = 0; i < m_elements.size(); ++i) {
        KVAppRibbonElement& element = *m_elements[i];
        if (place)
            element.SetForm(forms[i]);
        if (element.GetKind() == KVAppRibbonElement::Kind::Separator) {
            flush();
            if (place)
                element.SetRect(QRect(x, top, kSeparatorWidth, area));
            x += kSeparatorWidth + kGap;
            continue;
        }
        const QSize size = element.GetSize(forms[i], font, metrics);
        if (element.IsLarge(forms[i])) {
            flush();
            if (place)
                element.SetRect(QRect(x, top, size.width(), area));
            x += size.width() + kGap;
            continue;
        }
        if (column.size() == kMaxRows)
            flush();
        column.push_back(i);
    }
    flush();
    return {x - kGap - origin.x() + kHorizontalMargin, kMaxRows};
}

KVAppRibbonPanel::Trial KVAppRibbonPanel::LayoutColumns(const QFontMetrics& font, const KVAppRibbonMetrics& metrics,
                                                        int width, int height, const QPoint& origin, bool place)
{
    // The widest form that fits; the narrowest when none does.
    const size_t levels = ShrinkSteps().size();
    size_t level = 0;
    Trial trial = LayoutAtLevel(font, metrics, 0, height, origin, false);
    while (trial.width > width && level < levels)
        trial = LayoutAtLevel(font, metrics, ++level, height, origin, false);
    if (place)
        LayoutAtLevel(font, metrics, level, height, origin, true);
    return trial;
}

KVAppRibbonPanel::Trial KVAppRibbonPanel::LayoutRows(const QFontMetrics& font, const KVAppRibbonMetrics& metrics,
                                                     int width, int height, const QPoint& origin, bool place)
{
    // Rows fill left to right; an element that does not fit starts the next row.
    std::vector<std::vector<std::pair<size_t, QSize>>> rows(1);
    int rowWidth = 0;
    int widest = 0;
    const int room = width - 2 * kHorizontalMargin;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        KVAppRibbonElement& element = *m_elements[i];
        const bool separator = element.GetKind() == KVAppRibbonElement::Kind::Separator;
        const QSize size = separator ? QSize(kSeparatorWidth, metrics.RowHeight())
                                     : element.GetSize(KVAppRibbonElement::Form::Intermediate, font, metrics);
        const int needed = (rowWidth > 0 ? kGap : 0) + size.width();
        if (rowWidth > 0 && rowWidth + needed > room) {
            rows.emplace_back();
            rowWidth = 0;
        }
        rowWidth += (rowWidth > 0 ? kGap : 0) + size.width();
        widest = std::max(widest, rowWidth);
        rows.back().emplace_back(i, size);
    }
    if (m_elements.empty())
        return {0, 0};
    if (place) {
        const int area = height - 2 * kVerticalMargin;
        const int spacing = area / static_cast<int>(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            int x = origin.x() + kHorizontalMargin;
            for (const auto& [index, size] : rows[r]) {
                const int y = origin.y() + kVerticalMargin + static_cast<int>(r) * spacing + (spacing - size.height()) / 2;
                m_elements[index]->SetForm(KVAppRibbonElement::Form::Intermediate);
                m_elements[index]->SetRect(QRect(x, y, size.width(), size.height()));
                x += size.width() + kGap;
            }
        }
    }
    return {widest + 2 * kHorizontalMargin, static_cast<int>(rows.size())};
}

int KVAppRibbonPanel::RecalcWidths(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, int height)
{
    const int collapsed = m_collapseButton->GetSize(KVAppRibbonElement::Form::Large, font, metrics).width();
    m_widths.clear();
    m_trialWidths.clear();
    m_hasCollapsedForm = true;
    const QPoint origin;
    if (AlignsByColumn()) {
        int trial = kUnlimited;
        int last = -1;
        bool stopped = false;
        while (trial > 2 * kHorizontalMargin) {
            const int width = LayoutColumns(font, metrics, trial, height, origin, false).width;
            if (last >= 0 && width >= last) {
                trial -= kTrialStep;
                continue;
            }
            last = width;
            if (width <= collapsed || (width <= (3 * collapsed) / 2 && GetCount() == 1)) {
                stopped = true;
                break;
            }
            m_widths.push_back(width);
            m_trialWidths[width] = trial;
            trial = width - kTrialStep;
        }
        if (stopped && m_widths.empty()) {
            m_widths.push_back(last);
            m_hasCollapsedForm = false;
            return collapsed;
        }
    } else {
        for (int rows = 1; rows <= kMaxRows; ++rows) {
            for (int trial = collapsed + 1; trial < kWorkAreaWidth; trial += kTrialStep) {
                const Trial result = LayoutRows(font, metrics, trial, height, origin, false);
                if (!m_widths.empty() && result.width > m_widths.back())
                    break;
                if (result.rows == rows && result.width > 0) {
                    // A three-row layout makes the one- and two-row forms unused.
                    if (rows == 3)
                        m_widths.clear();
                    m_widths.push_back(result.width);
                    m_trialWidths[result.width] = trial;
                    break;
                }
            }
        }
    }
    m_widths.push_back(collapsed);
    return collapsed;
}

void KVAppRibbonPanel::Reposition(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, const QRect& rect,
                                  int widthIndex)
{
    m_rect = rect;
    const bool collapsed = m_hasCollapsedForm && widthIndex >= static_cast<int>(m_widths.size()) - 1;
    m_collapsed = collapsed;
    if (collapsed) {
        for (const auto& element : m_elements)
            element->SetRect(QRect());
        m_collapseButton->SetForm(KVAppRibbonElement::Form::Large);
        m_collapseButton->SetRect(rect.adjusted(1, 1, -1, -1));
        return;
    }
    m_collapseButton->SetRect(QRect());
    const int width = m_widths.empty() ? rect.width() : m_widths[static_cast<size_t>(std::max(widthIndex, 0))];
    const auto trial = m_trialWidths.find(width);
    const int limit = trial == m_trialWidths.end() ? width : trial->second;
    if (AlignsByColumn())
        LayoutColumns(font, metrics, limit, rect.height(), rect.topLeft(), true);
    else
        LayoutRows(font, metrics, limit, rect.height(), rect.topLeft(), true);
}

void KVAppRibbonPanel::ShowPopup(QWidget& bar)
{
    // A collapsed panel offers its commands as a menu under its button.
    auto* menu = new QMenu(&bar);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& element : m_elements) {
        if (element->GetKind() == KVAppRibbonElement::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        const QString label = element->GetText().isEmpty() ? element->GetToolTip() : element->GetText();
        // A box offers its list as a submenu, a colour button its palette.
        if (auto* combo = dynamic_cast<KVAppRibbonComboBox*>(element.get())) {
            const bool font = combo->GetKind() == KVAppRibbonElement::Kind::FontComboBox;
            QMenu* list = menu->addMenu(!label.isEmpty() ? label : font ? QStringLiteral("Font") : QStringLiteral("Size"));
            list->setEnabled(combo->IsEnabled());
            for (int i = 0; i < combo->GetCount(); ++i) {
                QAction* item = list->addAction(combo->GetItem(i));
                item->setCheckable(true);
                item->setChecked(i == combo->GetCurSel());
                QObject::connect(item, &QAction::triggered, list, [combo, i] {
                    combo->SelectItem(i);
                    combo->SendCommand();
                });
            }
            continue;
        }
        if (auto* colour = dynamic_cast<KVAppRibbonColorButton*>(element.get())) {
            QAction* item = menu->addAction(label);
            item->setEnabled(colour->IsEnabled());
            QObject::connect(item, &QAction::triggered, menu, [colour] { colour->OnClick(QCursor::pos()); });
            continue;
        }
        QAction* action = element->GetAction();
        if (!action)
            continue;
        QAction* item = menu->addAction(label);
        item->setEnabled(action->isEnabled());
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
        QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    }
    menu->popup(bar.mapToGlobal(m_collapseButton->GetRect().bottomLeft()));
}
