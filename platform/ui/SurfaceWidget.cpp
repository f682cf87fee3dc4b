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

void SurfaceWidget::ShowDirty(const QRect& rect)
{
    if (!rect.isEmpty())
        update(rect);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Blended without a background of its own, the surface lies over what the parent painted.
    if ((m_blend && m_background.isValid()) || !m_surface)
        painter.fillRect(area, m_background.isValid() ? m_background : palette().color(QPalette::Window));
    if (m_surface)
        PaintSurface(painter, *m_surface, area, m_blend);
    // Outside the surface: the background.
    if (m_surface && !m_blend) {
        const QRect inside(0, 0, m_surface->GetWidth(), m_surface->GetHeight());
        const QRegion outside = QRegion(area).subtracted(inside);
        for (const QRect& part : outside)
            painter.fillRect(part, m_background.isValid() ? m_background : palette().color(QPalette::Window));
    }
}

} // namespace kvp
