// Ribbon buttons: sizes of the three forms, drawing, and the command or menu on a click.
#include "app/ribbon/KVAppRibbonButton.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include "app/KVAppMenuResource.h"
#include "app/ribbon/KVAppRibbonBar.h"

namespace {
constexpr int kArrowWidth = 10;
}

KVAppRibbonButton::KVAppRibbonButton(uint32_t commandId, const QString& text, int smallImage, int largeImage,
                                     Kind kind)
    : KVAppRibbonElement(kind, commandId, text)
{
    SetImages(smallImage, largeImage);
}

KVAppRibbonButton::~KVAppRibbonButton() = default;

void KVAppRibbonButton::SetMenu(std::unique_ptr<QMenu> menu)
{
    m_menu = std::move(menu);
}

void KVAppRibbonButton::BindFurtherCommands(kvp::CommandActions& commands)
{
    if (m_menuResource == 0 || m_menu)
        return;
    if (const std::optional<KVAppMenuResource> resource = KVAppMenuResource::Load(m_menuResource))
        m_menu = resource->Build(commands);
}

void KVAppRibbonButton::SetIcon(const QImage& icon)
{
    m_icon = std::make_unique<QImage>(icon);
}

QSize KVAppRibbonButton::GetSize(Form form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    const int text = m_text.isEmpty() ? 0 : font.horizontalAdvance(m_text);
    const int arrow = m_menu ? kArrowWidth : 0;
    if (m_icon)
        return {m_icon->width() + 2 * kMargin, std::max(m_icon->height() + 2 * kMargin, metrics.RowHeight())};
    if (IsLarge(form)) {
        // Text under the large image.
        int width = std::max(metrics.largeImage + 2 * kMargin + (m_menu ? 2 * kMargin + 2 : 0), text + 5);
        if (m_menu)
            width += 2;
        return {width, font.height() + metrics.largeImage + 6};
    }
    const bool hasImage = m_smallImage >= 0;
    const int image = hasImage ? metrics.smallImage + kMargin : 0;
    if (form == Form::Compact && hasImage)
        return {kMargin + image + arrow, metrics.RowHeight()};
    return {kMargin + image + text + kMargin + arrow, metrics.RowHeight()};
}

void KVAppRibbonButton::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty())
        return;
    const QColor text = DrawFrame(painter, bar, m_rect);
    painter.setPen(text);
    const QFontMetrics font(painter.font());
    if (m_icon) {
        painter.save();
        if (!IsEnabled())
            painter.setOpacity(0.35);
        painter.drawImage(m_rect.center() - QPoint(m_icon->width() / 2, m_icon->height() / 2) + QPoint(1, 1), *m_icon);
        painter.restore();
        return;
    }
    const KVAppRibbonMetrics metrics = bar.GetMetrics();
    if (m_kind == Kind::PanelButton) {
        // A collapsed panel: its icon, its name and the mark of the pop-up it opens.
        painter.setPen(bar.FrameColor().lighter(130));
        painter.drawRoundedRect(QRectF(m_rect).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
        painter.setPen(bar.TextColor());
        const int iconTop = m_rect.top() + m_rect.height() / 4;
        if (m_smallImage >= 0)
            DrawImage(painter, bar, m_smallImage, false, {m_rect.center().x() - metrics.smallImage / 2 + 1, iconTop});
        const QRect text(m_rect.left(), iconTop + metrics.smallImage + 4, m_rect.width(), font.height());
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_text);
        const QPoint tip(m_rect.center().x() + 1, text.bottom() + 7);
        const QPoint arrow[3] = {tip + QPoint(-3, -3), tip + QPoint(3, -3), tip};
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(arrow, 3);
        painter.setBrush(Qt::NoBrush);
        return;
    }
    if (IsLarge(m_form)) {
        DrawImage(painter, bar, m_largeImage, true, {m_rect.center().x() - metrics.largeImage / 2 + 1, m_rect.top() + 3});
        const QRect text(m_rect.left(), m_rect.top() + metrics.largeImage + 4, m_rect.width(), font.height());
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_text);
        return;
    }
    int x = m_rect.left() + kMargin;
    if (m_smallImage >= 0) {
        DrawImage(painter, bar, m_smallImage, false, {x, m_rect.center().y() - metrics.smallImage / 2 + 1});
        x += metrics.smallImage + kMargin;
    }
    if (m_form != Form::Compact || m_smallImage < 0)
        painter.drawText(QRect(x, m_rect.top(), m_rect.right() - x, m_rect.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
    if (m_menu) {
        const QPoint tip(m_rect.right() - kArrowWidth / 2 - 1, m_rect.center().y() + 2);
        const QPoint arrow[3] = {tip + QPoint(-3, -3), tip + QPoint(3, -3), tip};
        painter.setBrush(painter.pen().color());
        painter.drawPolygon(arrow, 3);
        painter.setBrush(Qt::NoBrush);
    }
}

void KVAppRibbonButton::OnClick(const QPoint& below)
{
    if (m_menu) {
        m_menu->popup(below);
        return;
    }
    SendCommand();
}
