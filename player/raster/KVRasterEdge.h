// The edge record handed to the rasterizer: two fill records, the three points of a straight or
// curved edge in 16.16 sub-pixels, cap bytes and flags.
#pragma once

#include <cstdint>

struct KVRasterFillStyle;

struct KVRasterEdge {
    static constexpr uint8_t kFlagCurved = 0x01;
    static constexpr uint8_t kFlagNonZero = 0x02;   // else even-odd

    KVRasterFillStyle* fillA = nullptr;   // the shape's fill style 1
    KVRasterFillStyle* fillB = nullptr;   // the shape's fill style 0
    int32_t spare = 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    uint8_t noStartCap = 0;
    uint8_t noEndCap = 0;
    int8_t direction = 0;   // set on insertion
    uint8_t flags = 0;
};

// The same edge with 64-bit coordinates, for points that may lie beyond the 32-bit 16.16 range
// (shapes far outside the surface); the rasterizer clips them before use.
struct KVRasterEdgeWide {
    KVRasterFillStyle* fillA = nullptr;
    KVRasterFillStyle* fillB = nullptr;
    int64_t x0 = 0;
    int64_t y0 = 0;
    int64_t cx = 0;
    int64_t cy = 0;
    int64_t x1 = 0;
    int64_t y1 = 0;
    uint8_t noStartCap = 0;
    uint8_t noEndCap = 0;
    int8_t direction = 0;
    uint8_t flags = 0;
};
