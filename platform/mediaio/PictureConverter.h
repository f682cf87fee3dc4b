// Conversion of packed B, G, R (24-bit) or B, G, R, A (32-bit) pixel rows to planar YCbCr 4:2:0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SwsContext;

namespace kvp {

enum class PackedLayout { BGR24, BGRA32 };

class PictureConverter {
public:
    PictureConverter() = default;
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;
    ~PictureConverter();

    // Converts a width x height picture (first row = top row; width and height even) into the
    // Y plane (width x height) and the Cb and Cr planes (width/2 x height/2), each with its stride.
    // False when the sizes are unusable or the converter cannot be set up.
    bool ToYUV420(const uint8_t* pixels, ptrdiff_t stride, PackedLayout layout, int width, int height,
                  uint8_t* y, int yStride, uint8_t* cb, uint8_t* cr, int chromaStride);

private:
    SwsContext* m_context = nullptr;
    std::vector<uint8_t> m_scratch;
};

} // namespace kvp
