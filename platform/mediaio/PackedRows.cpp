// Scaling into padded rows, then copying them out packed.
#include "platform/mediaio/PackedRows.h"

#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace kvp {

int PaddedRowStride(int rowBytes)
{
    return (rowBytes + kScalerRowAlignment - 1) / kScalerRowAlignment * kScalerRowAlignment;
}

bool ScaleToPackedRows(SwsContext* scaler, const uint8_t* const source[4], const int sourceStride[4],
                       int sourceHeight, int width, int height, int bytesPerPixel, std::vector<uint8_t>& scratch,
                       uint8_t* packed)
{
    if (!scaler || !packed || width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return false;
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    const int stride = PaddedRowStride(static_cast<int>(rowBytes));
    // One more padded row of room past the last row, and the start aligned for the vector stores.
    scratch.resize(size_t(stride) * (size_t(height) + 1) + kScalerRowAlignment);
    const auto offset = static_cast<size_t>(-reinterpret_cast<uintptr_t>(scratch.data()) % kScalerRowAlignment);
    uint8_t* rows = scratch.data() + offset;
    uint8_t* out[4] = {rows, nullptr, nullptr, nullptr};
    const int outStride[4] = {stride, 0, 0, 0};
    if (sws_scale(scaler, source, sourceStride, 0, sourceHeight, out, outStride) != height)
        return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(packed + size_t(row) * rowBytes, rows + size_t(row) * size_t(stride), rowBytes);
    return true;
}

} // namespace kvp
