// The split test for curves that bulge too far: the whole-number roots give what hypot gives, at
// random and where a length lies at or just beside a whole number (there hypot decides).
#include <gtest/gtest.h>

#include <random>

#include "player/raster/KVRasterCurveBulge.h"

namespace {

KVRasterEdgeWide WideCurve(int64_t x0, int64_t y0, int64_t cx, int64_t cy, int64_t x1, int64_t y1)
{
    KVRasterEdgeWide e;
    e.x0 = x0;
    e.y0 = y0;
    e.cx = cx;
    e.cy = cy;
    e.x1 = x1;
    e.y1 = y1;
    e.flags = KVRasterEdge::kFlagCurved;
    return e;
}

TEST(RasterCurveBulgeTest, WholeNumberRootsAgreeWithHypotAtRandom)
{
    std::mt19937_64 random(17);
    int split = 0;
    // Sides around the threshold (bulge 7 sub-pixels, chord eight bulges), within the whole-number
    // range and past it.
    for (const int64_t spread : {int64_t(0x40000), int64_t(0x100000), int64_t(0x800000), int64_t(0x2000000)}) {
        std::uniform_int_distribution<int64_t> at(-spread, spread);
        for (int i = 0; i < 200000; ++i) {
            const int64_t x0 = at(random), y0 = at(random), x1 = at(random), y1 = at(random);
            const KVRasterEdgeWide e = WideCurve(x0, y0, (x0 + x1) / 2 + at(random) / 4, (y0 + y1) / 2 + at(random) / 4, x1, y1);
            const bool expected = KVRasterBulgesTooFarByRoots(e);
            ASSERT_EQ(KVRasterBulgesTooFar(e), expected) << x0 << " " << y0 << " " << e.cx << " " << e.cy << " " << x1 << " " << y1;
            split += expected ? 1 : 0;
        }
    }
    // Both answers were met often.
    EXPECT_GT(split, 100000);
    EXPECT_LT(split, 700000);
}

TEST(RasterCurveBulgeTest, LengthsAtAndBesideWholeNumbers)
{
    // Bulges and chords whose lengths are whole numbers (straight sides, 3-4-5 triangles) or lie
    // just beside one, around the least bulge that splits (n) and the chord of eight bulges.
    constexpr int64_t n = 0x70000, m = 0x18000;   // 5 m = 0x78000
    struct Sides {
        int64_t x, y;
    };
    // Doubled: the control point lies at the chord's midpoint less half of these.
    const Sides bulges[] = {{6 * m, 8 * m}, {6 * m, 8 * m + 1}, {6 * m + 1, 8 * m}, {6 * m, 8 * m - 2},
                            {2 * n, 0},     {2 * n - 1, 0},     {2 * n, 1},         {2 * n - 2, 1}};
    const Sides chords[] = {{24 * m, 32 * m}, {24 * m, 32 * m + 1}, {24 * m - 1, 32 * m}, {40 * m - 1, 0},
                            {40 * m, 0},      {40 * m + 1, 0},      {8 * n - 1, 0},       {8 * n, 1},
                            {8 * n, 0},       {0, 8 * n + 1}};
    int checked = 0;
    for (const Sides& b : bulges) {
        for (const Sides& c : chords) {
            // x0 + x1 - 2 cx has the chord's parity.
            if (((b.x ^ c.x) & 1) != 0 || ((b.y ^ c.y) & 1) != 0)
                continue;
            for (const int64_t at : {int64_t(0), int64_t(0x12345), int64_t(-0x3000000)}) {
                const KVRasterEdgeWide e =
                    WideCurve(at, -at, at + (c.x - b.x) / 2, -at + (c.y - b.y) / 2, at + c.x, -at + c.y);
                ASSERT_EQ(e.x0 + e.x1 - 2 * e.cx, b.x);
                ASSERT_EQ(e.y0 + e.y1 - 2 * e.cy, b.y);
                EXPECT_EQ(KVRasterBulgesTooFar(e), KVRasterBulgesTooFarByRoots(e))
                    << b.x << " " << b.y << " " << c.x << " " << c.y;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 60);
}

} // namespace
