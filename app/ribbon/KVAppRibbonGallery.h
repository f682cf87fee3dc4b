// A ribbon gallery: items cut from a palette picture, chosen from a pop-up grid. With fixed
// columns the button shows the selected item's picture. Choosing an item sends the command.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/ribbon/KVAppRibbonElement.h"

class QMenu;

class KVAppRibbonGallery : public KVAppRibbonElement {
public:
    // Items from a palette picture, `itemWidth` pixels each; the fixed-columns form.
    KVAppRibbonGallery(uint32_t commandId, const QString& text, const QImage& palette, int itemWidth);
    // An empty gallery of icons of the size; columns follow the configured count.
    KVAppRibbonGallery(uint32_t commandId, const QString& text, int iconWidth, int iconHeight);
    ~KVAppRibbonGallery() override;

    bool HasFixedColumns() const { return m_fixedColumns; }
    void SetIconsInRow(int count) { m_iconsInRow = count; }
    // The icons per row the pop-up uses: the configured count without fixed columns, else 6.
    int GetIconsInRow() const;
    void SetItemToolTips(const QStringList& tips) { m_tips = tips; }
    void AddItem(const QImage& image) { m_items.push_back(image); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void SetSelection(int index);
    int GetSelection() const { return m_selection; }
    // Selects as a click in the pop-up does and sends the command.
    void ChooseItem(int index);

    QSize GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const override;
    bool IsLarge(Form) const override { return true; }
    void Draw(QPainter& painter, const KVAppRibbonBar& bar) const override;
    void OnClick(const QPoint& below) override;

private:
    std::vector<QImage> m_items;
    QStringList m_tips;
    QImage m_buttonImage;
    bool m_fixedColumns;
    int m_iconsInRow = 0;
    int m_selection = -1;
    std::unique_ptr<QMenu> m_popup;
};
