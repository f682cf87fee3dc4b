// Ribbon check boxes: size and drawing of the box and its text.
#include "app/ribbon/KVAppRibbonCheckBox.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/ribbon/KVAppRibbonBar.h"

KVAppRibbonCheckBox::KVAppRibbonCheckBox(uint32_t commandId, const QString& text)
    : KVAppRibbonElement(Kind::CheckBox, commandId, text)
{
}

QSize KVAppRibbonCheckBox::GetSize(Form, const QFontMetrics& font, const KVAppRibbonMetrics& metrics) const
{
    return {3 + kBoxSize + 4 + font.horizontalAdvance(m_text) + 3, metrics.RowHeight()};
}

void KVAppRibbonCheckBox::Draw(QPainter& painter, const KVAppRibbonBar& bar) const
{
    if (m_rect.isEmpty())
        return;
    const QColor text = DrawFrame(painter, bar, m_highlighted ? m_rect : QRect());
    const QRect box(m_rect.left() + 3, m_rect.center().y() - kBoxSize / 2, kBoxSize, kBoxSize);
    painter.fillRect(box, IsEnabled() ? QColor(Qt::white) : bar.CategoryColor());
    painter.setPen(IsEnabled() ? bar.FrameColor() : bar.DisabledTextColor());
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (IsChecked()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The mark lies in the white box, whatever the look writes with around it.
        painter.setPen(QPen(IsEnabled() ? QColor(0x20, 0x20, 0x20) : bar.DisabledTextColor(), 2));
        const QPoint mark[3] = {box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)};
        painter.drawPolyline(mark, 3);
        painter.restore();
    }
    painter.setPen(text);
    painter.drawText(QRect(box.right() + 5, m_rect.top(), m_rect.right() - box.right() - 5, m_rect.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}
