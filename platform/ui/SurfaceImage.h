// Engine surfaces on screen: a 32-bit bottom-up KVMemoryDIB seen as a QImage over the same memory
// (B, G, R, A bytes, premultiplied) and painted upright, one rectangle at a time.
#pragma once

#include <QImage>
#include <QRect>

class KVMemoryDIB;
class QPainter;

namespace kvp {

// The surface's pixels as stored (bottom row first); a null image unless the surface is a valid
// 32-bit one. The image refers to the surface's memory: it must not outlive it or a resize.
QImage WrapSurface(const KVMemoryDIB& surface, bool alpha = true);

// Paints the part `area` (top-down surface pixels, clipped to the surface) at the same place on
// the painter, turned upright: blended with per-pixel alpha, or copied opaque.
void PaintSurface(QPainter& painter, const KVMemoryDIB& surface, const QRect& area, bool blend);

// An upright copy (tests and screenshots).
QImage CopySurface(const KVMemoryDIB& surface);

} // namespace kvp
