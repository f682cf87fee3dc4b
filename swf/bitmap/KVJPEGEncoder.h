// JPEG compression into memory of the pictures the program makes itself (imports, previews).
#pragma once

#include <cstdint>
#include <vector>

class KVRenderBitmap;

class KVJPEGEncoder {
public:
    // Red, green and blue of every pixel as a three-component RGB JPEG at the quality (1..100,
    // libjpeg's defaults otherwise); with reverse rows the last row is written first. False (and
    // out empty) for an empty surface or a libjpeg failure.
    static bool Encode(const KVRenderBitmap& surface, int quality, bool reverseRows, std::vector<uint8_t>& out);
    // The alpha lane of every pixel, rows in the same order, deflated; false when zlib fails.
    static bool DeflateAlpha(const KVRenderBitmap& surface, bool reverseRows, std::vector<uint8_t>& out);
};
