// Bitmap characters made from decoded pictures: JPEG, with the alpha lane deflated beside it.
#include "swf/bitmap/KVRenderBitmapFromDIB.h"

#include <algorithm>
#include <memory>

#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVBitmapRasterizer.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderTagCode.h"

bool PictureToSurface(const KVMemoryDIB& picture, bool premultiplied, KVRenderBitmap& out)
{
    out.FreePixels();
    out.SetFlags(0);
    if (!picture.IsValid() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return false;
    const int depth = picture.GetBitCount();
    if (depth != 24 && depth != 32)
        return false;
    const size_t step = depth / 8;
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    out.SetSize(width, height);
    if (!out.GetPixels())
        return false;
    bool transparent = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = picture.GetScanLine(y);
        KVSpanPixel* pixel = out.GetRow(y);
        for (int32_t x = 0; x < width; ++x, ++pixel) {
            const uint8_t* p = row + size_t(x) * step;
            const uint32_t a = step == 4 ? p[3] : 255;
            transparent = transparent || a < 255;
            auto lane = [&](uint8_t value) {
                return static_cast<uint16_t>(premultiplied ? std::min<uint32_t>(value, a) : (value * a + 127) / 255);
            };
            pixel->lane[kLaneB] = lane(p[0]);
            pixel->lane[kLaneG] = lane(p[1]);
            pixel->lane[kLaneR] = lane(p[2]);
            pixel->lane[kLaneA] = static_cast<uint16_t>(a);
        }
    }
    out.SetFlags(transparent ? KVRenderBitmap::kFlagTransparent : 0);
    return true;
}

KVRenderBitmapDef* CreateBitmapDefinition(int32_t id, KVRenderDictionary* dictionary, const KVMemoryDIB& picture,
                                          bool premultiplied)
{
    // A JPEG holds at most 65,500 pixels a side.
    constexpr int32_t kLargestSide = 65500;
    if (picture.GetWidth() > kLargestSide || picture.GetHeight() > kLargestSide)
        return nullptr;
    KVRenderBitmap surface;
    if (!PictureToSurface(picture, premultiplied, surface))
        return nullptr;
    auto definition = std::make_unique<KVRenderBitmapDef>(id, dictionary, kTagDefineBitsJPEG2, 0);
    const bool encoded = surface.HasTransparency()
                             ? definition->EncodeJPEGWithAlpha(surface, KVRenderBitmapDef::kMadeQuality, false)
                             : definition->EncodeJPEG(surface, KVRenderBitmapDef::kMadeQuality, false);
    if (!encoded)
        return nullptr;
    definition->SetBounds(KVBitmapRasterizer::BitmapBounds(surface.GetWidth(), surface.GetHeight()));
    return definition.release();
}
