// JPEG bitmap characters encoded from pixels, and compressed again smaller for the upload.
#include <vector>

#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVJPEGDecoder.h"
#include "swf/bitmap/KVJPEGEncoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

bool KVRenderBitmapDef::ReencodeJPEG(int quality)
{
    const uint16_t kind = GetKind();
    if (kind != kTagDefineBits && kind != kTagDefineBitsJPEG2 && kind != kTagDefineBitsJPEG3)
        return false;
    const uint8_t* bytes = GetTagData();
    const uint32_t jpegLength = kind == kTagDefineBitsJPEG3 ? GetJPEGLength() : GetTagLength();
    const KVRenderDefinition* tables =
        kind == kTagDefineBits && GetDictionary() ? GetDictionary()->GetJPEGTables() : nullptr;
    const uint32_t tablesLength = tables ? tables->GetTagLength() : 0;

    // Only the colour part is decoded: the alpha bytes of a JPEG3 are kept, not decoded and redone.
    KVRenderBitmap pixels;
    if (KVJPEGDecoder::Decode(bytes, jpegLength, tablesLength ? tables->GetTagData() : nullptr, tablesLength,
                              pixels) != KVBitmapDecodeStatus::ok)
        return false;
    std::vector<uint8_t> jpeg;
    if (!KVJPEGEncoder::Encode(pixels, quality, false, jpeg))
        return false;
    if (jpeg.size() > size_t{jpegLength} + tablesLength)
        return false;

    const uint32_t newJPEGLength = static_cast<uint32_t>(jpeg.size());
    if (kind == kTagDefineBitsJPEG3)
        jpeg.insert(jpeg.end(), bytes + jpegLength, bytes + GetTagLength());
    SetTagData(jpeg.data(), static_cast<uint32_t>(jpeg.size()));
    DropPixels();
    if (kind == kTagDefineBits)
        SetKind(kTagDefineBitsJPEG2);
    m_alphaOffset = newJPEGLength;
    return true;
}

bool KVRenderBitmapDef::EncodeJPEG(const KVRenderBitmap& surface, int quality, bool reverseRows)
{
    std::vector<uint8_t> jpeg;
    if (!KVJPEGEncoder::Encode(surface, quality, reverseRows, jpeg))
        return false;
    SetTagData(jpeg.data(), static_cast<uint32_t>(jpeg.size()));
    SetKind(kTagDefineBitsJPEG2);
    m_alphaOffset = GetTagLength();
    DropPixels();
    return true;
}

bool KVRenderBitmapDef::EncodeJPEGWithAlpha(const KVRenderBitmap& surface, int quality, bool reverseRows)
{
    std::vector<uint8_t> jpeg;
    if (!KVJPEGEncoder::Encode(surface, quality, reverseRows, jpeg))
        return false;
    std::vector<uint8_t> alpha;
    if (!KVJPEGEncoder::DeflateAlpha(surface, reverseRows, alpha))
        return EncodeJPEG(surface, quality, reverseRows);
    const auto jpegLength = static_cast<uint32_t>(jpeg.size());
    jpeg.insert(jpeg.end(), alpha.begin(), alpha.end());
    SetTagData(jpeg.data(), static_cast<uint32_t>(jpeg.size()));
    SetKind(kTagDefineBitsJPEG3);
    m_alphaOffset = jpegLength;
    DropPixels();
    return true;
}
