// What decoding a bitmap character's bytes gave: pixels, or why the surface stays empty.
#pragma once

#include <cstdint>

enum class KVBitmapDecodeStatus : uint8_t {
    ok,
    noData,           // no bytes, or a zero-sized picture: an empty surface, nothing wrong
    unknownFormat,    // a lossless format byte the decoder does not know
    truncated,        // the data ends before the picture it announces
    corrupt,          // the JPEG or zlib data cannot be decoded
    badColorIndex,    // a colour-mapped pixel names an entry beyond the colour table
    tooLarge,         // more pixels than a surface may hold
    outOfMemory,
};

// The message shown or logged for a status.
const char* DescribeBitmapDecodeStatus(KVBitmapDecodeStatus status);

// Every surface decoded from a movie stays below this many pixels (128 MB of 64-bit pixels).
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;
