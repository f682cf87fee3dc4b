// KVRenderDrawPass: shapes drawn under masks and as masks, and objects drawn through cached images.
#include "player/display/KVRenderDrawPass.h"

#include <algorithm>
#include <cmath>

#include "player/display/KVRenderActionDisplayObject.h"
#include "player/filters/KVRenderCachedImage.h"
#include "player/raster/KVBitmapRasterizer.h"
#include "player/raster/KVRasterizer.h"
#include "player/raster/KVTextRasterizer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

bool KVRenderDrawPass::DrawShape(KVRenderShapeDef& shape, KVShapeDrawParams params) const
{
    if (!target.rasterizer)
        return false;
    if (!maskHead) {
        params.clip = clip;
        return KVShapeRasterizer::Draw(shape, target, params);
    }
    // The records count the style groups, which are known once the body is read.
    shape.ParseTagData();
    params.maskMode = true;
    params.clip = maskHead;
    params.maskRecords = KVShapeRasterizer::CreateRasterStyles(shape, *target.rasterizer, params.owner);
    if (!params.maskRecords)
        return false;
    return KVShapeRasterizer::Draw(shape, target, params);
}

bool KVRenderDrawPass::DrawText(KVRenderTextDef& text, KVShapeDrawParams params) const
{
    if (!target.rasterizer)
        return false;
    if (maskHead) {
        // The glyphs cut the mask's shape like any other fill.
        params.maskMode = true;
        params.clip = maskHead;
        params.maskRecords = NewMaskRecord(params.owner);
        return KVTextRasterizer::Draw(text, target, params);
    }
    params.clip = clip;
    return KVTextRasterizer::Draw(text, target, params);
}

KVRasterFillStyle* KVRenderDrawPass::NewMaskRecord(void* owner) const
{
    if (!target.rasterizer || !maskHead)
        return nullptr;
    KVRasterFillStyle* record = target.rasterizer->AllocateRasterStyles(1);
    record->Reset();
    record->owner = owner;
    record->key = -1;
    record->kind = KVRasterFillStyle::kKindMask;
    KVRasterFillStyle* tail = maskHead;
    for (int guard = 0; tail->next && guard < (1 << 16); ++guard)
        tail = tail->next;
    tail->next = record;
    return record;
}

bool KVRenderDrawPass::DrawBitmap(KVRenderBitmapDef& bitmap, KVShapeDrawParams params) const
{
    if (!target.rasterizer)
        return false;
    const KVRenderBitmap* surface = target.bitmapSurface ? target.bitmapSurface(&bitmap) : nullptr;
    if (!maskHead) {
        params.clip = clip;
        return KVBitmapRasterizer::DrawBitmap(surface, target, params);
    }
    // Inside a mask the picture's rectangle is what masks.
    KVRasterFillStyle* record = target.rasterizer->AllocateRasterStyles(1);
    record->Reset();
    record->owner = params.owner;
    record->key = -1;
    record->kind = KVRasterFillStyle::kKindMask;
    params.maskMode = true;
    params.clip = maskHead;
    params.maskRecords = record;
    return KVBitmapRasterizer::DrawBitmap(surface, target, params);
}

KVRasterFillStyle* KVRenderDrawPass::NewMaskHead() const
{
    if (!target.rasterizer)
        return nullptr;
    KVRasterFillStyle* head = target.rasterizer->AllocateRasterStyles(1);
    head->Reset();
    head->key = -1;
    // Inside an outer mask only what both cover shows.
    head->clip = clip;
    return head;
}

bool KVRenderDrawPass::IsOutsideClip(const KVRect& stage) const
{
    // Only bounds of a sane size are trusted; anything else is drawn and clipped by the rasterizer.
    constexpr int32_t kLimit = 1 << 26;
    if (!target.rasterizer || stage.left == kKVRectUnset || stage.left < -kLimit || stage.top < -kLimit ||
        stage.right > kLimit || stage.bottom > kLimit)
        return false;
    KVRect device;
    target.deviceMatrix.TransformRect(device, stage);
    const KVRect& clip = target.rasterizer->GetClip();
    // Anti-aliased edges reach into the next pixel.
    const int32_t pad = 2 * std::max(target.factor, 1);
    return device.right + pad < clip.left || device.left - pad > clip.right || device.bottom + pad < clip.top ||
           device.top - pad > clip.bottom;
}

bool KVRenderDrawPass::UsesCachedImage(const KVRenderActionDisplayObject& object)
{
    return object.GetBlendMode() > 1 || object.GetCacheAsBitmap() || !object.GetPlacement().GetFilters().empty();
}

void KVRenderDrawPass::DrawObject(KVRenderActionDisplayObject& object, const KVRenderMatrix& parentWorld,
                                  const KVRenderColorTransform& parentColor)
{
    constexpr double kTwipsPerPixel = 20;
    if (object.HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading)) {
        object.SetDrawnBounds(KVRect());
        return;
    }
    if (!Shows(object.IsVisible()) || !target.rasterizer) {
        object.SetDrawnBounds(KVRect());
        object.Draw(*this, parentWorld, parentColor);
        return;
    }
    KVRenderMatrix world = object.GetMatrix();
    world.Concat(parentWorld);
    KVRect stage = object.GetBoundsThrough(world);
    if (maskHead || !UsesCachedImage(object)) {
        object.SetDrawnBounds(stage);
        if (!maskHead && IsOutsideClip(stage))
            return;
        object.Draw(*this, parentWorld, parentColor);
        return;
    }
    KVRenderMatrix deviceWorld = world;
    deviceWorld.Concat(target.deviceMatrix);
    // Filter sizes follow the object's size on screen: device pixels per object pixel, 16.16.
    auto scaleOf = [&](int32_t a, int32_t b) {
        const double length = std::sqrt(double(a) * a + double(b) * b) * kTwipsPerPixel /
                               std::max(target.factor, 1);
        return static_cast<int32_t>(std::min(length, 2147483647.0));
    };
    const int32_t scaleX = scaleOf(deviceWorld.a, deviceWorld.b);
    const int32_t scaleY = scaleOf(deviceWorld.c, deviceWorld.d);
    KVRenderCachedImage& cache = object.EnsureCachedImage();
    const KVRenderFilterList& filters = object.GetPlacement().GetFilters();
    cache.UpdateMargin(filters, scaleX, scaleY);
    KVRect device;
    if (stage.left != kKVRectUnset)
        target.deviceMatrix.TransformRect(device, stage);
    const KVRasterizer& rasterizer = *target.rasterizer;
    const KVRect view(0, 0, rasterizer.GetWidth() * target.factor - 1, rasterizer.GetHeight() * target.factor - 1);
    const KVRect image = cache.ImageRect(device, view, target.factor);
    if (image.left == kKVRectUnset) {
        object.SetDrawnBounds(KVRect());
        return;
    }
    const int32_t f = target.factor;
    KVRect imageDevice(image.left * f, image.top * f, image.right * f, image.bottom * f);
    KVRenderMatrix toStage = target.deviceMatrix;
    toStage.Invert();
    KVRect covered;
    toStage.TransformRect(covered, imageDevice);
    object.SetDrawnBounds(covered);
    // Culled: an image outside the pass's clip is neither rendered nor drawn.
    if (IsOutsideClip(covered))
        return;
    KVRenderColorTransform color = parentColor;
    color.Concat(object.GetColorTransform());
    color.UpdateIdentityFlag();
    object.RenderToCache(*this, image, deviceWorld, parentWorld, parentColor, color, scaleX, scaleY);
    cache.Draw(*this, &object, object.GetBlendMode());
}
