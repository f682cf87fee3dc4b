// Shape drawing: the raster styles prepared from a shape's fill and line styles for one pass, its
// edges handed to the rasterizer, mask records, and the plain rectangles of text fields and video.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"
#include "player/raster/KVRasterFillStyle.h"
#include "swf/model/KVRenderMatrix.h"

class KVRasterizer;
class KVRenderBitmap;
class KVRenderBitmapDef;
class KVRenderShapeDef;
struct KVRenderColorTransform;

// The decoded pixels of a bitmap character (decoded on first use and kept by the definition).
const KVRenderBitmap* KVDecodedBitmapSurface(KVRenderBitmapDef* bitmap);

// What the player lends shape drawing: its current rasterizer and the device matrix (twips to
// sub-pixels: a..d in 16.16, tx and ty in sub-pixels), and where bitmap characters get pixels.
struct KVShapeDrawTarget {
    KVRasterizer* rasterizer = nullptr;
    KVRenderMatrix deviceMatrix;
    int factor = 4;
    // The RGBA surface of a bitmap character, or null (the fill then has no surface).
    const KVRenderBitmap* (*bitmapSurface)(KVRenderBitmapDef* bitmap) = &KVDecodedBitmapSurface;
};

// One draw of a shape: the owner (what hit tests report), its matrix, colour transform, blend
// mode, the clip chain, mask mode with the owner's cached mask records, an owner override, and
// the morph ratio.
struct KVShapeDrawParams {
    void* owner = nullptr;
    KVRenderMatrix matrix;
    const KVRenderColorTransform* colorTransform = nullptr;
    uint8_t blendMode = 0;
    KVRasterFillStyle* clip = nullptr;
    bool maskMode = false;
    KVRasterFillStyle* maskRecords = nullptr;
    KVRasterFillStyle* ownerOverride = nullptr;
    int32_t ratio = 0;
};

// The device matrix of a draw with 64-bit fields: points far outside the surface are computed
// without wrapping and clipped by the rasterizer.
struct KVWideMatrix {
    int64_t a = 0x10000, b = 0, c = 0, d = 0x10000, tx = 0, ty = 0;

    // matrix first, then device (each product shifted before it is summed).
    static KVWideMatrix Concat(const KVRenderMatrix& matrix, const KVRenderMatrix& device);
    // Twips to 16.16 sub-pixels.
    void Transform(int64_t x, int64_t y, int64_t& outX, int64_t& outY) const;
};

class KVShapeRasterizer {
public:
    // Draws the shape (a morph at params.ratio) into the target's rasterizer; false without points.
    static bool Draw(KVRenderShapeDef& shape, const KVShapeDrawTarget& target, const KVShapeDrawParams& params);

    // The mask records of a shape drawn as a mask: one per style group, chained, never shown.
    static KVRasterFillStyle* CreateRasterStyles(const KVRenderShapeDef& shape, KVRasterizer& rasterizer, void* owner,
                                                 int* count = nullptr);
    // Cuts the chain after the last of count records.
    static void UnlinkRasterStyles(KVRasterFillStyle* records, int count);

    static KVRasterFillStyle* CreateFillRasterStyles(const KVRenderShapeDef& shape, const KVShapeDrawTarget& target,
                                                     const KVShapeDrawParams& params, const KVWideMatrix& device,
                                                     uint32_t layer);
    static KVRasterFillStyle* CreateLineRasterStyles(const KVRenderShapeDef& shape, const KVShapeDrawTarget& target,
                                                     const KVShapeDrawParams& params, const KVWideMatrix& device,
                                                     uint32_t layer);
    // A bitmap fill record over a surface (null: none) whose matrix maps bitmap pixels to twips:
    // inverse mapping, channel tables under a colour transform, resampling. True when the record
    // shows what lies below.
    static bool PrepareBitmapRecord(KVRasterFillStyle& record, const KVShapeDrawTarget& target,
                                    const KVRenderBitmap* surface, uint16_t kind, const KVRenderMatrix& bitmapMatrix,
                                    const KVWideMatrix& device, const KVRenderColorTransform* colorTransform);
    // Every edge as a rasterizer edge (morphs interpolate their two edge lists at the ratio).
    static bool RasterizeEdges(const KVRenderShapeDef& shape, KVRasterizer& rasterizer, const KVWideMatrix& device,
                               KVRasterFillStyle* fills, int fillCount, KVRasterFillStyle* lines, int lineCount,
                               bool nonZero, bool singleStyle, bool maskMode, int32_t ratio);

    // A plain rectangle (text-field background and border) in a new layer.
    static bool RasterizeWithStyles(const KVShapeDrawTarget& target, void* owner, const KVRenderMatrix& matrix,
                                    const KVRenderColorTransform* colorTransform, const KVRect& rect,
                                    int32_t lineWidth, uint32_t lineColor, bool fill, uint32_t fillColor,
                                    KVRasterFillStyle* clip);
    // The four sides of a rectangle with records the caller prepared.
    static bool RasterizeOutline(const KVRect& rect, const KVShapeDrawTarget& target, const KVRenderMatrix& matrix,
                                 KVRasterFillStyle* fillRecord, KVRasterFillStyle* lineRecord, bool nonZero);

    // Lanes of a colour word 0xRRGGBBAA, premultiplied when alpha < 255; returns the alpha.
    static uint8_t SetSolidColor(KVRasterFillStyle& record, uint32_t color);
};
