// Ribbon galleries: items, selection, the button picture and the pop-up grid.
#include "app/ribbon/KVAppRibbonGallery.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include "app/ribbon/KVAppRibbonBar.h"

namespace {
constexpr int kDefaultIconsInRow = 6;
}

KVAppRibbonGallery::KVAppRibbonGallery(uint32_t commandId, const QString& text, const QImage& palette, int itemWidth)
    : KVAppRibbonElement(Kind::Gallery, commandId, text), m_fixedColumns(true)
{
    if (itemWidth > 0)
        for (int x = 0; x + itemWidth <= palette.width(); x += itemWidth)
            m_items.push_back(palette.copy(x, 0, itemWidth, palette.height()));
}

KVAppRibbonGallery::KVAppRibbonGallery(uint32_t commandId, const QString& text, int, int)
    : KVAppRibbonElement(Kind::Gallery, commandId, text), m_fixedColumns(false)
{
}

KVAppRibbonGallery::~KVAppRibbonGallery() = default;

int KVAppRibbonGallery::GetIconsInRow() const
{
    if (!m_fixedColumns && m_iconsInRow > 0)
        return m_iconsInRow;
    return kDefaultIconsInRow;
}

void KVAppRibbonGallery::SetSelection(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
    if (m_fixedColumns)
        m_buttonImage = m_selection >= 0 ? m_items[static_cast<size_t>(m_selection)] : QImage();
}

void KVAppRibbonGallery::ChooseItem(int index)
{
    SetSelection(index);
    SendCommand();
}

QSize KVAppRibbonGallery::GetSize(Form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    return {std::max(metrics.largeImage * 3 / 2 + 6, font.horizontalAdvance(m_text) + 14),
            font.height() + metrics.largeImage + 6};
}

void KVAppRibbonGallery::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty())
        return;
    const QColor textColor = DrawFrame(painter, bar, m_rect);
    const KVAppRibbonMetrics metrics = bar.GetMetrics();
    const QRect picture(m_rect.center().x() - metrics.largeImage * 3 / 4, m_rect.top() + 3, metrics.largeImage * 3 / 2,
                        metrics.largeImage);
    if (!m_buttonImage.isNull()) {
        painter.save();
        if (!IsEnabled())
            painter.setOpacity(0.35);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture, m_buttonImage);
        painter.restore();
    } else {
        painter.setPen(bar.FrameColor());
        painter.drawRect(picture.adjusted(0, 0, -1, -1));
    }
    painter.setPen(textColor);
    const QRect text(m_rect.left(), picture.bottom() + 2, m_rect.width() - 8, painter.fontMetrics().height());
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_text);
    const QPoint tip(text.right() + 2, text.center().y() + 2);
    const QPoint arrow[3] = {tip + QPoint(-3, -3), tip + QPoint(3, -3), tip};
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(arrow, 3);
    painter.setBrush(Qt::NoBrush);
}

void KVAppRibbonGallery::OnClick(const QPoint& below)
{
    if (!IsEnabled() || m_items.empty())
        return;
    m_popup = std::make_unique<QMenu>();
    QMenu* owner = m_popup.get();
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    const int columns = std::max(1, GetIconsInRow());
    for (int i = 0; i < GetCount(); ++i) {
        auto* item = new QToolButton;
        const QImage& image = m_items[static_cast<size_t>(i)];
        item->setIcon(QIcon(QPixmap::fromImage(image)));
        item->setIconSize(image.size());
        item->setCheckable(true);
        item->setChecked(i == m_selection);
        item->setAutoRaise(true);
        item->setToolTip(m_tips.value(i));
        QObject::connect(item, &QToolButton::clicked, owner, [this, owner, i] {
            owner->close();
            ChooseItem(i);
        });
        layout->addWidget(item, i / columns, i % columns);
    }
    auto* action = new QWidgetAction(owner);
    action->setDefaultWidget(grid);
    owner->addAction(action);
    owner->popup(below);
}
