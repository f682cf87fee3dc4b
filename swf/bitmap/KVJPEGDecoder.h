// JPEG data of the bitmap tags decoded with libjpeg, optionally completed by a movie's JPEGTables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "swf/bitmap/KVBitmapDecodeStatus.h"

class KVRenderBitmap;

class KVJPEGDecoder {
public:
    // Decodes the picture into the surface, rows in order, alpha 255, not marked transparent.
    // With tables (a tables-only stream) they are read first and the data is the image stream.
    // The data may itself hold a tables stream before the image stream. Grey and colour pictures
    // (and CMYK or YCCK ones) all become RGB. Data that ends inside the picture is refused; only a
    // missing end marker is tolerated. On any failure the surface is left empty.
    static KVBitmapDecodeStatus Decode(const uint8_t* data, size_t length, const uint8_t* tables,
                                       size_t tablesLength, KVRenderBitmap& out);
};
