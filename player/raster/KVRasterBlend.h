// Blend modes of raster styles mapped onto the compositing kernels.
#pragma once

#include <cstdint>

#include "core/pixels/KVSpanPixel.h"

// Composes source over destination with the upper style's blend mode; unknown modes compose
// nothing. Spans must leave room for one pixel past count (two-pixel kernels read it).
void BlendRasterSpan(uint8_t mode, const KVSpanPixel* source, KVSpanPixel* destination, int count);
// One pixel (modes 0 and 1 use the one-pixel kernel).
void BlendRasterPixel(uint8_t mode, const KVSpanPixel& source, KVSpanPixel& destination);
