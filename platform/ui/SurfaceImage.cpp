// Painting bottom-up surfaces without copying their pixels.
#include "platform/ui/SurfaceImage.h"

#include <QPainter>

#include "core/pixels/KVMemoryDIB.h"

namespace kvp {

QImage WrapSurface(const KVMemoryDIB& surface, bool alpha)
{
    if (!surface.IsValid() || surface.GetBitCount() != 32 || surface.GetWidth() <= 0 || surface.GetHeight() <= 0)
        return {};
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return QImage(surface.GetBits(), surface.GetWidth(), surface.GetHeight(),
                  static_cast<qsizetype>(surface.GetStride()), format);
}

void PaintSurface(QPainter& painter, const KVMemoryDIB& surface, const QRect& area, bool blend)
{
    const QImage image = WrapSurface(surface, blend);
    if (image.isNull())
        return;
    const int height = image.height();
    const QRect clipped = area.intersected(QRect(0, 0, image.width(), height));
    if (clipped.isEmpty())
        return;
    // Stored row r is top-down row height-1-r: flip the painter rather than the pixels.
    const QRect stored(clipped.x(), height - clipped.y() - clipped.height(), clipped.width(), clipped.height());
    painter.save();
    painter.setTransform(QTransform(1, 0, 0, -1, 0, height), true);
    if (!blend)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(stored, image, stored);
    painter.restore();
}

QImage CopySurface(const KVMemoryDIB& surface)
{
    const QImage image = WrapSurface(surface);
    if (image.isNull())
        return QImage();
    QImage copy = image.mirrored(false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A single row mirrors to itself without a copy: the result must not live on the surface.
    if (copy.constBits() == surface.GetBits())
        copy = copy.copy();
    return copy;
}

} // namespace kvp
