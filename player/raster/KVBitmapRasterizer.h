// Drawing a picture as a bitmap fill over a rectangle: bitmap characters and decoded video frames.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"
#include "player/raster/KVShapeRasterizer.h"

class KVRenderBitmap;
class KVRenderVideoStreamDef;

class KVBitmapRasterizer {
public:
    static constexpr int32_t kTwipsPerPixel = 20;

    // The bounds of a bitmap character of that size: centred on the origin, 20 twips a pixel.
    static KVRect BitmapBounds(int32_t width, int32_t height);

    // A bitmap character in a new layer over its bounds. An empty or missing surface draws
    // nothing; with an owner override the rectangle carries the override's owner (hit tests).
    static bool DrawBitmap(const KVRenderBitmap* surface, const KVShapeDrawTarget& target,
                           const KVShapeDrawParams& params);
    // A decoded video picture over the stream's bounds, scaled to them when the picture's size
    // differs from the stream's; smoothed when the stream's flags ask for it. Without a picture
    // nothing is drawn. True in every case.
    static bool DrawVideoFrame(const KVRenderBitmap* picture, const KVRenderVideoStreamDef& stream,
                               const KVShapeDrawTarget& target, const KVShapeDrawParams& params);

    // One bitmap fill record of a new layer over the rectangle, its matrix mapping picture pixels
    // to twips.
    static bool DrawSurface(const KVRenderBitmap& surface, const KVRect& bounds, const KVRenderMatrix& bitmapMatrix,
                            uint16_t kind, const KVShapeDrawTarget& target, const KVShapeDrawParams& params);
};
