// Blend modes of raster styles mapped onto the compositing kernels.
#pragma once

#include <cstdint>

#include "core/pixels/KVSpanPixel.h"

// Composes source over destination with the upper style's blend mode; unknown modes compose
// nothing. Spans must leave room for one pixel past count (two-pixel kernels read it).
void BlendRasterSpan(uint8_t mode, const KVSpanPixel* source, KVSpanPixel* destination, int count);
// One pixel (modes 0 and 1 use the one-pixel kernel).
void BlendRasterPixel(uint8_t mode, const KVSpanPixel& source, KVSpanPixel& destination);

// The script names of the blend modes: 0 and 1 "normal", 2 "layer" .. 14 "hardlight".
inline constexpr const char16_t* kBlendModeNames[15] = {
    u"normal", u"normal", u"layer",  u"multiply", u"screen", u"lighten",  u"darken",    u"difference",
    u"add",    u"subtract", u"invert", u"alpha",  u"erase",  u"overlay", u"hardlight",
};
// The name of a mode ("normal" for 0 and for unknown modes).
const char16_t* BlendModeName(uint8_t mode);
// The mode of a name (exact spelling), or -1.
int BlendModeFromName(const char16_t* name, int length);
