// What one draw pass lends the display objects: the rasterizer target and the view matrix, the
// mask that clips what is drawn now, and whether a mask itself is being drawn.
#pragma once

#include "player/raster/KVShapeRasterizer.h"

class KVRenderActionDisplayObject;
class KVRenderBitmapDef;
class KVRenderTextDef;
struct KVRenderColorTransform;

struct KVRenderDrawPass {
    // The rasterizer and the view matrix (stage twips to device sub-pixels).
    KVShapeDrawTarget target;
    // The head record of the innermost mask around what is drawn now, or null.
    KVRasterFillStyle* clip = nullptr;
    // While a mask is drawn: its head record, which its shapes' records join; they never show.
    KVRasterFillStyle* maskHead = nullptr;
    // A script's shape hit test draws what "_visible" hides as well.
    bool drawsHidden = false;

    bool Shows(bool visible) const { return visible || drawsHidden; }

    // Draws the shape under the current mask, or into the mask being drawn.
    bool DrawShape(KVRenderShapeDef& shape, KVShapeDrawParams params) const;
    // Draws static text under the current mask, or its glyphs into the mask being drawn.
    bool DrawText(KVRenderTextDef& text, KVShapeDrawParams params) const;
    // While a mask is drawn: one more record of it for an object's own edges (text glyphs), linked
    // behind the mask's head; null outside a mask.
    KVRasterFillStyle* NewMaskRecord(void* owner) const;
    // A new mask inside the current one: its head record, for drawing the mask object with and for
    // clipping what it masks.
    KVRasterFillStyle* NewMaskHead() const;
    // Draws a bitmap character's picture under the current mask, or its rectangle into the mask
    // being drawn.
    bool DrawBitmap(KVRenderBitmapDef& bitmap, KVShapeDrawParams params) const;

    // Draws an object of a display list: through its cached image when it has filters,
    // cacheAsBitmap or a blend mode (never inside a mask), else directly. Records the stage
    // rectangle it covers for the dirty region.
    void DrawObject(KVRenderActionDisplayObject& object, const KVRenderMatrix& parentWorld,
                    const KVRenderColorTransform& parentColor);
    // Whether a stage rectangle lies wholly outside the rasterizer's clip (what is drawn there
    // cannot show).
    bool IsOutsideClip(const KVRect& stage) const;
    // Whether the object draws through a cached image.
    static bool UsesCachedImage(const KVRenderActionDisplayObject& object);
};
