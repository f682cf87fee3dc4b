// Decoding a bitmap character's kept bytes into the RGBA surface the rasterizer samples.
#pragma once

#include <cstdint>

#include "swf/bitmap/KVBitmapDecodeStatus.h"

class KVRenderBitmap;
class KVRenderBitmapDef;

class KVBitmapDecoder {
public:
    // The definition's bytes by the code it was read with; a DefineBits takes its dictionary's
    // JPEG tables when they exist and are not empty. On failure the surface is left empty.
    static KVBitmapDecodeStatus Decode(const KVRenderBitmapDef& bitmap, KVRenderBitmap& out);
    // The same from the bytes themselves: kind is the tag code, alpha offset the length of the
    // JPEG part of a DefineBitsJPEG3.
    static KVBitmapDecodeStatus Decode(uint16_t kind, const uint8_t* bytes, uint32_t length, uint32_t alphaOffset,
                                       const uint8_t* tables, uint32_t tablesLength, KVRenderBitmap& out);
};
