// Scaling a picture into rows packed end to end, for any width.
#pragma once

#include <cstdint>
#include <vector>

struct SwsContext;

namespace kvp {

// Row stride and trailing room the scaler may write into beyond a row's last pixel: it stores
// whole vector blocks, so a narrow row (2 pixels, say) gets up to a block more than it holds.
constexpr int kScalerRowAlignment = 64;
int PaddedRowStride(int rowBytes);

// Scales the source through `scaler` (already set up for width x height output of
// bytesPerPixel-byte pixels) into `packed`: height rows of exactly width * bytesPerPixel bytes,
// nothing written after them. The scaler draws into `scratch` (padded rows) first. False when the
// scaler does not deliver every row.
bool ScaleToPackedRows(SwsContext* scaler, const uint8_t* const source[4], const int sourceStride[4],
                       int sourceHeight, int width, int height, int bytesPerPixel, std::vector<uint8_t>& scratch,
                       uint8_t* packed);

} // namespace kvp
