// Painting a surface widget from the engine's memory.
#include "platform/ui/SurfaceWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "core/pixels/KVMemoryDIB.h"
#include "platform/ui/SurfaceImage.h"

namespace kvp {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted here, so the toolkit need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void SurfaceWidget::SetBlend(bool blend)
{
    m_blend = blend;
    setAttribute(Qt::WA_OpaquePaintEvent, !blend);
    update();
}

void SurfaceWidget::SetSurface(const KVMemoryDIB* surface)
{
    m_surface = surface;
    update();
}

void SurfaceWidget::SetPixelRatio(qreal ratio)
{
    if (ratio <= 0 || ratio == m_pixelRatio)
        return;
    m_pixelRatio = ratio;
    update();
}

void SurfaceWidget::ShowDirty(const QRect& rect)
{
    if (!rect.isEmpty())
        update(QRectF(rect.x() / m_pixelRatio, rect.y() / m_pixelRatio, rect.width() / m_pixelRatio,
                      rect.height() / m_pixelRatio)
                   .toAlignedRect());
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Blended without a background of its own, the surface lies over what the parent painted.
    if ((m_blend && m_background.isValid()) || !m_surface)
        painter.fillRect(area, m_background.isValid() ? m_background : palette().color(QPalette::Window));
    if (m_surface) {
        painter.save();
        painter.scale(1 / m_pixelRatio, 1 / m_pixelRatio);
        const QRectF scaled(area.x() * m_pixelRatio, area.y() * m_pixelRatio, area.width() * m_pixelRatio,
                            area.height() * m_pixelRatio);
        PaintSurface(painter, *m_surface, scaled.toAlignedRect(), m_blend);
        painter.restore();
    }
    // Outside the surface: the background.
    if (m_surface && !m_blend) {
        const QRect inside = QRectF(0, 0, m_surface->GetWidth() / m_pixelRatio, m_surface->GetHeight() / m_pixelRatio)
                                 .toAlignedRect();
        const QRegion outside = QRegion(area).subtracted(inside);
        for (const QRect& part : outside)
            painter.fillRect(part, m_background.isValid() ? m_background : palette().color(QPalette::Window));
    }
}

} // namespace kvp
