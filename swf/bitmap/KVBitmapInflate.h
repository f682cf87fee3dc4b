// Inflating the zlib data of lossless bitmaps and of JPEG alpha into a buffer of known size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "swf/bitmap/KVBitmapDecodeStatus.h"

// Inflates exactly `need` bytes into out (extra data after them is ignored). The buffer is sized
// only after checking that the input could hold that much, so a huge announced size costs nothing.
KVBitmapDecodeStatus InflateBitmapData(const uint8_t* input, size_t length, size_t need, std::vector<uint8_t>& out);
