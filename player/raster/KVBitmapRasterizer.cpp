// Drawing a picture as a bitmap fill over a rectangle: bitmap characters and decoded video frames.
#include "player/raster/KVBitmapRasterizer.h"

#include <algorithm>

#include "player/raster/KVDrawMaskLink.h"
#include "player/raster/KVRasterizer.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

namespace {

constexpr uint16_t kVideoSmoothing = 0x01;

// 16.16 scale that maps `pixels` onto `twips`, computed wide and kept in range.
int32_t FitScale(int32_t twips, int32_t pixels)
{
    const int64_t scale = (int64_t{twips} << 16) / std::max(pixels, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(scale, INT32_MIN, INT32_MAX));
}

} // namespace

KVRect KVBitmapRasterizer::BitmapBounds(int32_t width, int32_t height)
{
    const int32_t halfW = width * (kTwipsPerPixel / 2);
    const int32_t halfH = height * (kTwipsPerPixel / 2);
    return KVRect(-halfW, -halfH, halfW, halfH);
}

bool KVBitmapRasterizer::DrawSurface(const KVRenderBitmap& surface, const KVRect& bounds,
                                     const KVRenderMatrix& bitmapMatrix, uint16_t kind,
                                     const KVShapeDrawTarget& target, const KVShapeDrawParams& params)
{
    if (!target.rasterizer)
        return false;
    KVRasterizer& rasterizer = *target.rasterizer;
    const uint32_t layer = rasterizer.NextLayer();
    KVRasterFillStyle* record = nullptr;
    if (params.maskMode) {
        record = LinkMaskRecords(params);
        if (!record)
            return true;
    } else {
        record = rasterizer.AllocateRasterStyles(1);
        record->Reset();
        record->owner = params.ownerOverride ? params.ownerOverride->owner : params.owner;
        record->key = static_cast<int32_t>(layer << 16);
        record->clip = params.clip;
        record->blendMode = params.blendMode;
        bool showsBelow = false;
        if (params.ownerOverride) {
            record->kind = KVRasterFillStyle::kKindSolid;
        } else {
            const KVWideMatrix device = KVWideMatrix::Concat(params.matrix, target.deviceMatrix);
            showsBelow = KVShapeRasterizer::PrepareBitmapRecord(*record, target, &surface, kind, bitmapMatrix, device,
                                                                params.colorTransform);
        }
        const uint8_t blend = params.blendMode;
        record->SetFlag4(showsBelow || blend == 10 || blend == 11 || blend == 12);
    }
    return KVShapeRasterizer::RasterizeOutline(bounds, target, params.matrix, record, nullptr, false);
}

bool KVBitmapRasterizer::DrawBitmap(const KVRenderBitmap* surface, const KVShapeDrawTarget& target,
                                    const KVShapeDrawParams& params)
{
    if (!surface || surface->GetPixelCount() == 0)
        return true;
    const KVRect bounds = BitmapBounds(surface->GetWidth(), surface->GetHeight());
    const KVRenderMatrix matrix(kTwipsPerPixel << 16, 0, 0, kTwipsPerPixel << 16, bounds.left, bounds.top);
    return DrawSurface(*surface, bounds, matrix, KVRasterFillStyle::kKindBitmapClip, target, params);
}

bool KVBitmapRasterizer::DrawVideoFrame(const KVRenderBitmap* picture, const KVRenderVideoStreamDef& stream,
                                        const KVShapeDrawTarget& target, const KVShapeDrawParams& params)
{
    if (!picture || picture->GetPixelCount() == 0)
        return true;
    KVRect bounds = stream.GetBoundsRect();
    bounds.NormalizeRect();
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        bounds = KVRect(0, 0, picture->GetWidth() * kTwipsPerPixel, picture->GetHeight() * kTwipsPerPixel);
    const KVRenderMatrix matrix(FitScale(bounds.Width(), picture->GetWidth()), 0, 0,
                                FitScale(bounds.Height(), picture->GetHeight()), bounds.left, bounds.top);
    const uint16_t kind = (stream.m_videoFlags & kVideoSmoothing) ? KVRasterFillStyle::kKindBitmapClip
                                                                  : KVRasterFillStyle::kKindBitmapClipHard;
    DrawSurface(*picture, bounds, matrix, kind, target, params);
    return true;
}
