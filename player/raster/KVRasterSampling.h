// Colours of raster styles at device pixels: solid colours, gradient ramps, bitmaps (with their
// colour-transform tables), one pixel at a time or stepped along a run.
#pragma once

#include <array>
#include <cstdint>

#include "core/pixels/KVSpanPixel.h"

struct KVRasterFillStyle;
struct KVRasterData;
struct KVRenderColorTransform;

// The two process-wide tables: floor(sqrt(i)) for 16-bit i, and the bilinear weights (64 entries
// of four weights that sum to 8, index = x fraction × 8 + y fraction in eighths).
struct KVRasterTables {
    std::array<uint8_t, 65536> squareRoot{};
    std::array<std::array<uint32_t, 4>, 64> bilinear{};
};
// Built once on first use (thread-safe) and never changed.
const KVRasterTables& GetRasterTables();
// Makes the tables before the first pass, so no worker builds them.
void BuildRasterTables();

// The record flag that asks for filtered bitmap sampling; kept with each style's record, since
// one bitmap can be drawn 1:1 and scaled in the same pass.
inline constexpr int kRasterDataResampleOffset = 1024 + 4;

// Colour-transform tables in a record's area: red, green, blue, alpha (256 bytes each), then
// the alpha-can-change byte. Returns whether alpha can change.
bool BuildChannelTables(const KVRenderColorTransform& transform, bool forceAlpha, uint8_t* area);
void BuildChannelTable(int32_t multiplier, int32_t adder, uint8_t* table);
KVSpanPixel ApplyChannelTables(const uint8_t* area, KVSpanPixel pixel);

// One device pixel (x, y) of a style.
KVSpanPixel SampleRasterStyle(const KVRasterFillStyle& style, int32_t x, int32_t y);
// Pixels x .. x + count - 1 of row y into out.
void SampleRasterSpan(const KVRasterFillStyle& style, int32_t x, int32_t y, int count, KVSpanPixel* out);

// Bitmap styles (separate file).
KVSpanPixel SampleBitmapPixel(const KVRasterFillStyle& style, int32_t x, int32_t y);
void SampleBitmapSpan(const KVRasterFillStyle& style, int32_t x, int32_t y, int count, KVSpanPixel* out);
