// A panel of a ribbon category: its elements laid out in columns of up to four rows (or in rows
// when its elements do not line up in columns), the list of widths it can take, widest first,
// and its collapsed form, a button that opens the panel's commands.
#pragma once

#include <QRect>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "app/ribbon/KVAppRibbonElement.h"

class KVAppRibbonButton;
class KVAppRibbonCategory;
class QFontMetrics;

class KVAppRibbonPanel {
public:
    static constexpr int kMaxRows = 4;
    static constexpr int kHorizontalMargin = 4;
    static constexpr int kVerticalMargin = 2;
    static constexpr int kTrialStep = 16;
    static constexpr int kWorkAreaWidth = 1920;

    KVAppRibbonPanel(KVAppRibbonCategory& category, const QString& name, int icon);
    KVAppRibbonPanel(const KVAppRibbonPanel&) = delete;
    KVAppRibbonPanel& operator=(const KVAppRibbonPanel&) = delete;
    ~KVAppRibbonPanel();

    const QString& GetName() const { return m_name; }
    const QString& GetKeyTip() const { return m_keyTip; }
    void SetKeyTip(const QString& keyTip) { m_keyTip = keyTip; }
    KVAppRibbonCategory* GetCategory() const { return &m_category; }

    // The panel takes ownership; returns the element.
    KVAppRibbonElement* Add(std::unique_ptr<KVAppRibbonElement> element);
    KVAppRibbonElement* Insert(std::unique_ptr<KVAppRibbonElement> element, int position);
    void RemoveAt(int position);
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    KVAppRibbonElement* GetElement(int index) const { return m_elements[static_cast<size_t>(index)].get(); }
    KVAppRibbonElement* FindByCommand(uint32_t id) const;

    // The elements of one column take the width of its widest.
    void SetJustifyColumns(bool on) { m_justify = on; }
    bool IsJustifyColumns() const { return m_justify; }
    // Column-aligned unless an element asks for rows.
    bool AlignsByColumn() const;

    // ---- layout ----
    // Height of the element area; the caption row under it is added by the category.
    int GetHeight(const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const;
    // Computes the width list for the height; returns the collapsed width.
    int RecalcWidths(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, int height);
    const std::vector<int>& GetWidths() const { return m_widths; }
    bool HasCollapsedForm() const { return m_hasCollapsedForm; }
    void ResetWidths() { m_widths.clear(); }
    // Lays the panel out in the rectangle at the width of one of its steps.
    void Reposition(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, const QRect& rect, int widthIndex);
    bool IsCollapsed() const { return m_collapsed; }
    const QRect& GetRect() const { return m_rect; }
    KVAppRibbonButton& GetCollapseButton() { return *m_collapseButton; }
    // The popup a collapsed panel shows; built from the element's commands.
    void ShowPopup(QWidget& bar);

private:
    struct Trial {
        int width = 0;
        int rows = 0;
    };
    // Lays out (or just measures, when `place` is false) at most `width` pixels wide.
    Trial LayoutColumns(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, int width, int height,
                        const QPoint& origin, bool place);
    Trial LayoutRows(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, int width, int height,
                     const QPoint& origin, bool place);
    Trial LayoutAtLevel(const QFontMetrics& font, const KVAppRibbonMetrics& metrics, size_t level, int height,
                        const QPoint& origin, bool place);
    std::vector<std::pair<size_t, KVAppRibbonElement::Form>> ShrinkSteps() const;

    KVAppRibbonCategory& m_category;
    QString m_name;
    QString m_keyTip;
    std::vector<std::unique_ptr<KVAppRibbonElement>> m_elements;
    std::unique_ptr<KVAppRibbonButton> m_collapseButton;
    std::vector<int> m_widths;
    std::map<int, int> m_trialWidths;  // a width of the list -> the trial width that gave it
    bool m_hasCollapsedForm = true;
    bool m_justify = false;
    bool m_collapsed = false;
    QRect m_rect;
};
