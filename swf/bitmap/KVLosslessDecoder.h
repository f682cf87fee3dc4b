// DefineBitsLossless and DefineBitsLossless2: colour-mapped, 15-bit and 32-bit pixels in zlib data.
#pragma once

#include <cstdint>

#include "swf/bitmap/KVBitmapDecodeStatus.h"

class KVRenderBitmap;

class KVLosslessDecoder {
public:
    static constexpr uint8_t kFormatColorMapped = 3;
    static constexpr uint8_t kFormat15Bit = 4;
    static constexpr uint8_t kFormat32Bit = 5;

    // bytes: format, width, height, (colour count - 1 for format 3), then the zlib data. With alpha
    // (Lossless2) colours are RGBA entries and ARGB pixels, already premultiplied, taken as they
    // are, and the surface is marked transparent. On any failure the surface is left empty.
    static KVBitmapDecodeStatus Decode(bool withAlpha, const uint8_t* bytes, uint32_t length, KVRenderBitmap& out);
};
