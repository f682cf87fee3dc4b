// DefineBitsLossless and DefineBitsLossless2: colour-mapped, 15-bit and 32-bit pixels in zlib data.
#include "swf/bitmap/KVLosslessDecoder.h"

#include <vector>

#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapInflate.h"

namespace {

size_t PaddedRow(size_t bytes)
{
    return (bytes + 3) & ~size_t{3};
}

// Five bits spread over a byte so that 31 becomes 255.
uint16_t Expand5(uint32_t v)
{
    return static_cast<uint16_t>((v << 3) | (v >> 2));
}

} // namespace

KVBitmapDecodeStatus KVLosslessDecoder::Decode(bool withAlpha, const uint8_t* bytes, uint32_t length,
                                               KVRenderBitmap& out)
{
    out.FreePixels();
    out.SetFlags(withAlpha ? KVRenderBitmap::kFlagTransparent : 0);
    if (!bytes || length < 5)
        return length == 0 ? KVBitmapDecodeStatus::noData : KVBitmapDecodeStatus::truncated;
    const uint8_t format = bytes[0];
    const int32_t width = bytes[1] | (bytes[2] << 8);
    const int32_t height = bytes[3] | (bytes[4] << 8);
    uint32_t header = 5;
    size_t colors = 0;
    if (format == kFormatColorMapped) {
        if (length < 6)
            return KVBitmapDecodeStatus::truncated;
        colors = size_t{bytes[5]} + 1;
        header = 6;
    } else if (format != kFormat15Bit && format != kFormat32Bit) {
        return KVBitmapDecodeStatus::unknownFormat;
    }
    if (width == 0 || height == 0)
        return KVBitmapDecodeStatus::noData;
    if (int64_t{width} * height > kMaxBitmapPixels)
        return KVBitmapDecodeStatus::tooLarge;

    // Lossless2 has no 15-bit form; its format 4 is read as 32-bit pixels.
    const bool fifteen = format == kFormat15Bit && !withAlpha;
    const size_t entry = withAlpha ? 4 : 3;
    const size_t table = colors * entry;
    const size_t rowBytes = format == kFormatColorMapped ? PaddedRow(size_t(width))
                            : fifteen                     ? PaddedRow(size_t(width) * 2)
                                                          : size_t(width) * 4;
    // The last row's padding is not needed to draw it.
    const size_t used = format == kFormatColorMapped ? size_t(width) : fifteen ? size_t(width) * 2 : rowBytes;
    const size_t need = table + rowBytes * size_t(height - 1) + used;
    std::vector<uint8_t> data;
    const KVBitmapDecodeStatus inflated = InflateBitmapData(bytes + header, length - header, need, data);
    if (inflated != KVBitmapDecodeStatus::ok)
        return inflated;

    out.SetSize(width, height);
    if (!out.GetPixels()) {
        out.FreePixels();
        return KVBitmapDecodeStatus::outOfMemory;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + table + rowBytes * size_t(y);
        KVSpanPixel* pixel = out.GetRow(y);
        for (int32_t x = 0; x < width; ++x, ++pixel) {
            if (format == kFormatColorMapped) {
                const size_t index = row[x];
                if (index >= colors) {
                    out.FreePixels();
                    return KVBitmapDecodeStatus::badColorIndex;
                }
                const uint8_t* c = data.data() + index * entry;
                *pixel = MakeSpanPixel(c[2], c[1], c[0], withAlpha ? c[3] : 255);
            } else if (fifteen) {
                // One word, high byte first: a pad bit, then five bits each of red, green, blue.
                const uint32_t word = (uint32_t{row[x * 2]} << 8) | row[x * 2 + 1];
                *pixel = MakeSpanPixel(Expand5(word & 0x1F), Expand5((word >> 5) & 0x1F), Expand5((word >> 10) & 0x1F),
                                       255);
            } else {
                const uint8_t* p = row + size_t(x) * 4;
                *pixel = MakeSpanPixel(p[3], p[2], p[1], withAlpha ? p[0] : 255);
            }
        }
    }
    return KVBitmapDecodeStatus::ok;
}
