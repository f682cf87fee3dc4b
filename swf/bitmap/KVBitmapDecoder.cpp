// Decoding a bitmap character's kept bytes into the RGBA surface the rasterizer samples.
#include "swf/bitmap/KVBitmapDecoder.h"

#include <algorithm>
#include <vector>

#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapInflate.h"
#include "swf/bitmap/KVJPEGDecoder.h"
#include "swf/bitmap/KVLosslessDecoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// Alpha below this shows what lies below; from it on the pixel counts as opaque.
constexpr uint8_t kOpaqueAlpha = 250;

// The JPEG of a DefineBitsJPEG3 takes its alpha bytes. When they do not inflate the picture stays
// opaque (though flagged as possibly transparent) rather than being lost.
void ApplyAlpha(const uint8_t* alpha, size_t length, KVRenderBitmap& out)
{
    out.SetFlags(out.GetFlags() | KVRenderBitmap::kFlagTransparent);
    std::vector<uint8_t> values;
    if (InflateBitmapData(alpha, length, size_t(out.GetPixelCount()), values) != KVBitmapDecodeStatus::ok)
        return;
    bool transparent = false;
    KVSpanPixel* pixel = out.GetPixels();
    for (uint8_t a : values) {
        pixel->lane[kLaneA] = a;
        if (a < kOpaqueAlpha) {
            transparent = true;
            for (int lane = kLaneB; lane <= kLaneR; ++lane)
                pixel->lane[lane] = std::min<uint16_t>(pixel->lane[lane], a);
        }
        ++pixel;
    }
    out.SetFlags(transparent ? (out.GetFlags() | KVRenderBitmap::kFlagTransparent)
                             : (out.GetFlags() & ~KVRenderBitmap::kFlagTransparent));
}

} // namespace

const char* DescribeBitmapDecodeStatus(KVBitmapDecodeStatus status)
{
    switch (status) {
    case KVBitmapDecodeStatus::ok:
        return "decoded";
    case KVBitmapDecodeStatus::noData:
        return "the bitmap holds no picture";
    case KVBitmapDecodeStatus::unknownFormat:
        return "the bitmap's pixel format is unknown";
    case KVBitmapDecodeStatus::truncated:
        return "the bitmap's data ends before its picture does";
    case KVBitmapDecodeStatus::corrupt:
        return "the bitmap's data is damaged";
    case KVBitmapDecodeStatus::badColorIndex:
        return "a pixel names a colour beyond the bitmap's colour table";
    case KVBitmapDecodeStatus::tooLarge:
        return "the bitmap is too large";
    case KVBitmapDecodeStatus::outOfMemory:
        return "there is not enough memory for the bitmap";
    }
    return "unknown";
}

KVBitmapDecodeStatus KVBitmapDecoder::Decode(const KVRenderBitmapDef& bitmap, KVRenderBitmap& out)
{
    const KVRenderDefinition* tables = nullptr;
    if (bitmap.GetKind() == kTagDefineBits && bitmap.GetDictionary())
        tables = bitmap.GetDictionary()->GetJPEGTables();
    return Decode(bitmap.GetKind(), bitmap.GetTagData(), bitmap.GetTagLength(), bitmap.GetAlphaOffset(),
                  tables ? tables->GetTagData() : nullptr, tables ? tables->GetTagLength() : 0, out);
}

KVBitmapDecodeStatus KVBitmapDecoder::Decode(uint16_t kind, const uint8_t* bytes, uint32_t length,
                                             uint32_t alphaOffset, const uint8_t* tables, uint32_t tablesLength,
                                             KVRenderBitmap& out)
{
    switch (kind) {
    case kTagDefineBits:
        return KVJPEGDecoder::Decode(bytes, length, tables, tablesLength, out);
    case kTagDefineBitsJPEG2:
        return KVJPEGDecoder::Decode(bytes, length, nullptr, 0, out);
    case kTagDefineBitsJPEG3: {
        const uint32_t jpegLength = std::min(alphaOffset, length);
        const KVBitmapDecodeStatus status = KVJPEGDecoder::Decode(bytes, jpegLength, nullptr, 0, out);
        if (status == KVBitmapDecodeStatus::ok)
            ApplyAlpha(bytes + jpegLength, length - jpegLength, out);
        return status;
    }
    case kTagDefineBitsLossless:
        return KVLosslessDecoder::Decode(false, bytes, length, out);
    case kTagDefineBitsLossless2:
        return KVLosslessDecoder::Decode(true, bytes, length, out);
    default:
        out.FreePixels();
        return KVBitmapDecodeStatus::noData;
    }
}
