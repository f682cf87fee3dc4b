// Exact-colour tests of the scan-conversion rules on tiny surfaces: coverage, fill rules, shared
// edges, strokes, clipping, masks and hit tests.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterWorkerPool.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/surface/KVRenderBitmap.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

struct Expect {
    int x;
    int y;
    RasterPixel pixel;
};

struct EdgeRuleCase {
    std::string name;
    std::function<void(KVRasterizer&)> draw;
    std::vector<Expect> expect;
};

constexpr RasterPixel kClear{0, 0, 0, 0};
constexpr RasterPixel kRed{0, 0, 255, 255};
constexpr RasterPixel kWhite{255, 255, 255, 255};

// Shown in test listings and failures by its name.
void PrintTo(const EdgeRuleCase& c, std::ostream* out)
{
    *out << c.name;
}

class RasterEdgeRuleTest : public ::testing::TestWithParam<EdgeRuleCase> {};

TEST_P(RasterEdgeRuleTest, ResolvesToExactColours)
{
    KVRasterWorkerPool pool(1);
    KVRasterizer raster(&pool);
    StartPass(raster, 8, 8);
    GetParam().draw(raster);
    raster.Resolve();
    for (const Expect& e : GetParam().expect) {
        const RasterPixel got = PixelOf(raster, e.x, e.y);
        EXPECT_EQ(got, e.pixel) << "pixel " << e.x << "," << e.y << " is b" << int(got.b) << " g" << int(got.g)
                                << " r" << int(got.r) << " a" << int(got.a);
    }
}

const EdgeRuleCase kRasterEdgeRuleCases[] = {
    {"HalfCoveredPixelAveragesTwoColours",
     [](KVRasterizer& r) {
         AddRect(r, SolidStyle(r, 255, 255, 255, 255), 0, 0, 8, 8);
         AddRect(r, SolidStyle(r, 255, 0, 0, 255), 0, 0, 2.5, 8);
     },
     // 8 of 16 samples red, 8 white: (255·8 + 255·8) >> 4 and (0·8 + 255·8) >> 4.
     {{1, 3, kRed}, {2, 3, {127, 127, 255, 255}}, {3, 3, kWhite}}},
    {"WholePixelRectangleIsExact",
     [](KVRasterizer& r) { AddRect(r, SolidStyle(r, 255, 0, 0, 255), 2, 2, 4, 4); },
     {{1, 1, kClear}, {2, 2, kRed}, {3, 3, kRed}, {4, 4, kClear}, {2, 4, kClear}}},
    {"TranslucentFillIsPremultiplied",
     [](KVRasterizer& r) { AddRect(r, SolidStyle(r, 255, 0, 0, 128), 0, 0, 8, 8); },
     {{3, 3, {0, 0, 127, 128}}}},
    {"LeftPartOutsideTheClipStillFills",
     [](KVRasterizer& r) { AddRect(r, SolidStyle(r, 255, 0, 0, 255), -50, 1, 2, 3); },
     {{0, 1, kRed}, {1, 2, kRed}, {2, 2, kClear}, {0, 3, kClear}}},
    {"EvenOddLeavesTheOverlapEmpty",
     [](KVRasterizer& r) {
         KVRasterFillStyle* s = SolidStyle(r, 255, 0, 0, 255);
         AddRect(r, s, 0, 0, 6, 6);
         AddRect(r, s, 2, 2, 4, 4);
     },
     {{1, 1, kRed}, {3, 3, kClear}}},
    {"NonZeroFillsTheOverlap",
     [](KVRasterizer& r) {
         KVRasterFillStyle* s = SolidStyle(r, 255, 0, 0, 255);
         for (double inset : {0.0, 2.0}) {
             const double a = inset, b = 6 - inset;
             for (KVRasterEdge e : {Line(s, nullptr, a, a, b, a), Line(s, nullptr, b, a, b, b),
                                    Line(s, nullptr, b, b, a, b), Line(s, nullptr, a, b, a, a)}) {
                 e.flags = KVRasterEdge::kFlagNonZero;
                 r.AddEdge(e, nullptr, false);
             }
         }
     },
     {{1, 1, kRed}, {3, 3, kRed}, {6, 6, kClear}}},
    {"SharedEdgeOfTwoFillsHasNoSeam",
     [](KVRasterizer& r) {
         const uint32_t layer = r.NextLayer();
         KVRasterFillStyle* left = SolidStyle(r, 255, 0, 0, 255);
         KVRasterFillStyle* right = SolidStyle(r, 0, 0, 255, 255);
         left->key = right->key = static_cast<int32_t>(layer << 16);
         // One shape: the outline edges have one fill, the shared diagonal has both.
         r.AddEdge(Line(left, nullptr, 0, 0, 0, 8), nullptr, false);
         r.AddEdge(Line(left, right, 0, 0, 8, 8), nullptr, false);
         r.AddEdge(Line(right, nullptr, 0, 0, 8, 0), nullptr, false);
         r.AddEdge(Line(right, nullptr, 8, 0, 8, 8), nullptr, false);
         r.AddEdge(Line(left, nullptr, 0, 8, 8, 8), nullptr, false);
     },
     // On the diagonal every sample is covered exactly once: full alpha, colours shared.
     // Sub-row j of a diagonal pixel has j red samples: 6 red, 10 blue in all.
     {{3, 3, {159, 0, 95, 255}}, {1, 6, kRed}, {6, 1, {255, 0, 0, 255}}}},
    {"HorizontalSharedEdgeInsideAPixelRowHasNoSeam",
     [](KVRasterizer& r) {
         const uint32_t layer = r.NextLayer();
         KVRasterFillStyle* top = SolidStyle(r, 255, 0, 0, 255);
         KVRasterFillStyle* bottom = SolidStyle(r, 0, 0, 255, 255);
         top->key = bottom->key = static_cast<int32_t>(layer << 16);
         r.AddEdge(Line(top, nullptr, 0, 0, 0, 3.25), nullptr, false);
         r.AddEdge(Line(top, nullptr, 8, 0, 8, 3.25), nullptr, false);
         r.AddEdge(Line(top, bottom, 0, 3.25, 8, 3.25), nullptr, false);
         r.AddEdge(Line(bottom, nullptr, 0, 3.25, 0, 8), nullptr, false);
         r.AddEdge(Line(bottom, nullptr, 8, 3.25, 8, 8), nullptr, false);
     },
     // Row 3: one sub-row red, three blue across the whole row. The sum is averaged once, so
     // the two opaque fills make full alpha (averaging each fill's part apart gave 63 + 191).
     {{1, 3, {191, 0, 63, 255}}, {6, 3, {191, 0, 63, 255}}, {3, 2, kRed}, {3, 4, {255, 0, 0, 255}}}},
    {"HorizontalEdgeAddsNoFillButItsStroke",
     [](KVRasterizer& r) {
         KVRasterFillStyle* fill = SolidStyle(r, 255, 0, 0, 255);
         KVRasterFillStyle* line = SolidStyle(r, 255, 255, 255, 255);
         line->strokeWidth = 4;
         EXPECT_FALSE(r.AddEdge(Line(fill, nullptr, 0, 4, 8, 4), nullptr, false));
         EXPECT_TRUE(r.AddEdge(Line(nullptr, nullptr, 2, 4.5, 6, 4.5), line, false));
     },
     {{3, 4, kWhite}, {3, 3, kClear}, {3, 5, kClear}}},
    {"ThinStrokeIsOnePixelWideAndZeroWidthDrawsNothing",
     [](KVRasterizer& r) {
         KVRasterFillStyle* thin = SolidStyle(r, 255, 255, 255, 255);
         thin->strokeWidth = 1;
         KVRasterFillStyle* none = SolidStyle(r, 255, 0, 0, 255);
         none->strokeWidth = 0;
         r.AddEdge(Line(nullptr, nullptr, 2.5, 0, 2.5, 8), thin, false);
         r.AddEdge(Line(nullptr, nullptr, 5.5, 0, 5.5, 8), none, false);
     },
     {{2, 4, kWhite}, {1, 4, kClear}, {3, 4, kClear}, {5, 4, kClear}}},
    {"OverlappingStrokesOfOneStyleCountOnce",
     [](KVRasterizer& r) {
         KVRasterFillStyle* line = SolidStyle(r, 255, 0, 0, 128);
         line->strokeWidth = 8;
         r.AddEdge(Line(nullptr, nullptr, 0, 4, 8, 4), line, false);
         r.AddEdge(Line(nullptr, nullptr, 4, 0, 4, 8), line, false);
     },
     {{4, 4, {0, 0, 127, 128}}, {1, 4, {0, 0, 127, 128}}, {4, 1, {0, 0, 127, 128}}, {1, 1, kClear}}},
    {"CurveBulgeFillsToItsExtremum",
     [](KVRasterizer& r) {
         KVRasterFillStyle* s = SolidStyle(r, 255, 0, 0, 255);
         r.AddEdge(Curve(s, nullptr, 1, 0, 9, 4, 1, 8), nullptr, false);
         r.AddEdge(Line(s, nullptr, 1, 8, 1, 0), nullptr, false);
     },
     // The bulge reaches x = 5 at y = 4.
     {{3, 3, kRed}, {3, 4, kRed}, {0, 4, kClear}, {6, 4, kClear}}},
};

INSTANTIATE_TEST_SUITE_P(Rules, RasterEdgeRuleTest, ::testing::ValuesIn(kRasterEdgeRuleCases),
                         [](const auto& info) { return info.param.name; });

TEST(RasterCurveTest, CurveWithAYExtremumFillsBothSidesOfIt)
{
    KVRasterWorkerPool pool(1);
    KVRasterizer r(&pool);
    StartPass(r, 8, 8);
    KVRasterFillStyle* s = SolidStyle(r, 255, 0, 0, 255);
    // Its top lies at (4, 2); the two halves mirror each other about x = 4.
    r.AddEdge(Curve(s, nullptr, 0, 6, 4, -2, 8, 6), nullptr, false);
    r.AddEdge(Line(s, nullptr, 8, 6, 0, 6), nullptr, false);
    r.Resolve();
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(PixelOf(r, x, 4), kRed) << x;
    // Around the top both sides are partly covered, above it nothing, below the base nothing.
    EXPECT_GT(PixelOf(r, 3, 2).a, 127);
    EXPECT_GT(PixelOf(r, 4, 2).a, 127);
    EXPECT_EQ(PixelOf(r, 3, 1), kClear);
    EXPECT_EQ(PixelOf(r, 4, 6), kClear);
    // Samples count from the crossing's sub-pixel on, so the two sides differ by at most one
    // sample per sub-row.
    for (int y = 2; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_LE(std::abs(PixelOf(r, x, y).a - PixelOf(r, 7 - x, y).a), 4 * 16) << x << "," << y;
}

// A row whose sets are all one colour everywhere and a row with a sampled style take different
// ways to their pixels: a gradient whose ramp is one colour must give exactly the solid's pixels,
// in edge pixels and in runs where the sub-rows show different fills, at every sample grid and
// into either surface.
// Turns a solid style into a one-colour gradient of its own lanes: sampled per pixel, so rows that
// show it are resolved the sampled way, with the pixels the solid style gives the packed way.
void SampleAsGradient(KVRasterizer& r, KVRasterFillStyle* style, KVColorRamp& ramp)
{
    ramp.fill(KVRampEntry{style->color[0], style->color[1], style->color[2], style->color[3]});
    style->kind = KVRasterFillStyle::kKindLinear;
    style->flags |= KVRasterFillStyle::kFlagPerPixel | KVRasterFillStyle::kFlagShowsBelow;
    style->ramp = ramp.data();
    KVRasterData* data = r.AddFillRecord();
    const int32_t fixed[6] = {65536, 0, 0, 65536, 0, 0};
    std::copy(std::begin(fixed), std::end(fixed), data->fixed);
    style->data = data;
}

// The output's bytes, four a pixel, or eight (the lanes) from the 64-bit surface.
std::vector<uint8_t> OutputBytes(KVRasterizer& r, int width, int height, bool to64)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = to64 ? reinterpret_cast<const uint8_t*>(r.GetSurface64().GetRow(y))
                                  : r.GetOutput().GetScanLine(y);
        bytes.insert(bytes.end(), row, row + width * (to64 ? sizeof(KVSpanPixel) : 4));
    }
    return bytes;
}

// Rows of pixels 0..width on a white ground, with strips of one translucent colour from row 0.5
// to 3.25 over the given column ranges (in pixels), solid or through the sampled way.
constexpr int kStripRowHeight = 4;
std::vector<uint8_t> DrawStrips(int factor, bool to64, int width, const std::vector<std::pair<double, double>>& strips,
                                bool sampled)
{
    KVRasterWorkerPool pool(1);
    KVRasterizer r(&pool);
    r.SetSupersampling(factor);
    r.SetRenderTo64(to64);
    StartPass(r, width, kStripRowHeight);
    const double g = factor / 4.0;
    AddRect(r, SolidStyle(r, 255, 255, 255, 255), 0, 0, width * g, kStripRowHeight * g);
    KVRasterFillStyle* strip = SolidStyle(r, 0, 90, 255, 160);
    KVColorRamp ramp;
    if (sampled)
        SampleAsGradient(r, strip, ramp);
    for (const auto& [from, to] : strips)
        AddRect(r, strip, from * g, 0.5 * g, to * g, 3.25 * g);
    r.Resolve();
    return OutputBytes(r, width, kStripRowHeight, to64);
}

TEST(RasterRowAverageTest, SampledStyleAveragesAsTheSameSolidColour)
{
    struct Case {
        int factor;
        bool to64;
    };
    auto draw = [](bool sampled, const Case& c) {
        KVRasterWorkerPool pool(1);
        KVRasterizer r(&pool);
        r.SetSupersampling(c.factor);
        r.SetRenderTo64(c.to64);
        StartPass(r, 16, 8);
        // Pixel coordinates at the pass's own sample grid (Line takes a grid of 4).
        const double g = c.factor / 4.0;
        AddRect(r, SolidStyle(r, 255, 255, 255, 255), 0, 0, 16 * g, 8 * g);
        const uint32_t layer = r.NextLayer();
        KVRasterFillStyle* top = SolidStyle(r, 200, 40, 0, 255);
        KVRasterFillStyle* bottom = SolidStyle(r, 0, 90, 255, 160);
        top->key = bottom->key = static_cast<int32_t>(layer << 16);
        static KVColorRamp ramp;
        if (sampled)
            SampleAsGradient(r, bottom, ramp);
        // A slanted shared edge from (2, 1.25) to (14, 6.5), and level ones inside pixel rows.
        r.AddEdge(Line(top, nullptr, 2 * g, 0, 2 * g, 1.25 * g), nullptr, false);
        r.AddEdge(Line(top, bottom, 2 * g, 1.25 * g, 14 * g, 6.5 * g), nullptr, false);
        r.AddEdge(Line(top, nullptr, 14 * g, 0, 14 * g, 6.5 * g), nullptr, false);
        r.AddEdge(Line(bottom, nullptr, 2 * g, 1.25 * g, 2 * g, 7.75 * g), nullptr, false);
        r.AddEdge(Line(bottom, nullptr, 14 * g, 6.5 * g, 14 * g, 7.75 * g), nullptr, false);
        r.Resolve();
        return OutputBytes(r, 16, 8, c.to64);
    };
    for (const Case& c : {Case{4, false}, Case{2, false}, Case{1, false}, Case{4, true}, Case{2, true}}) {
        const std::vector<uint8_t> solid = draw(false, c);
        const std::vector<uint8_t> sampled = draw(true, c);
        ASSERT_EQ(solid.size(), sampled.size());
        const size_t bytesPerPixel = solid.size() / (16 * 8);
        // Something other than the ground shows.
        EXPECT_NE(std::memcmp(&solid[0], &solid[bytesPerPixel * (16 * 5 + 3)], bytesPerPixel), 0)
            << "factor " << c.factor;
        for (size_t i = 0; i < solid.size(); i += bytesPerPixel)
            EXPECT_EQ(std::memcmp(&solid[i], &sampled[i], bytesPerPixel), 0)
                << "factor " << c.factor << (c.to64 ? ", 64-bit" : "") << ", pixel " << (i / bytesPerPixel) % 16
                << "," << (i / bytesPerPixel) / 16 << ": " << int(solid[i]) << " " << int(solid[i + 1]) << " "
                << int(solid[i + 2]) << " " << int(solid[i + 3]) << " against " << int(sampled[i]) << " "
                << int(sampled[i + 1]) << " " << int(sampled[i + 2]) << " " << int(sampled[i + 3]);
    }
}

// Thin strips in most columns of a row of 80 pixels: changed pixels side by side, in runs that
// go on across the 64-pixel blocks the resolve reads its marks in and end at the row's last
// pixel, with a few gaps. They resolve to the pixels a sampled style gives the same colour.
TEST(RasterRowAverageTest, RunsOfChangedPixelsResolveAsTheSampledWayDoes)
{
    constexpr int kWidth = 80, kHeight = kStripRowHeight;
    for (const int factor : {4, 2, 1}) {
        for (const bool to64 : {false, true}) {
            // At a grid of 1 every strip would fall between samples: those cover whole pixels.
            const double from = factor == 1 ? 0 : 0.25, to = factor == 1 ? 1 : 0.75;
            std::vector<std::pair<double, double>> strips;
            for (int k = 30; k < kWidth; ++k)
                if (k % 11 != 5)
                    strips.emplace_back(k + from, k + to);
            const std::vector<uint8_t> solid = DrawStrips(factor, to64, kWidth, strips, false);
            const std::vector<uint8_t> sampled = DrawStrips(factor, to64, kWidth, strips, true);
            ASSERT_EQ(solid.size(), sampled.size());
            const size_t bytesPerPixel = solid.size() / (kWidth * kHeight);
            // The strips show.
            EXPECT_NE(std::memcmp(&solid[bytesPerPixel * (kWidth + 10)], &solid[bytesPerPixel * (kWidth + 40)], bytesPerPixel), 0)
                << "factor " << factor;
            for (size_t i = 0; i < solid.size(); i += bytesPerPixel)
                ASSERT_EQ(std::memcmp(&solid[i], &sampled[i], bytesPerPixel), 0)
                    << "factor " << factor << (to64 ? ", 64-bit" : "") << ", pixel " << (i / bytesPerPixel) % kWidth
                    << "," << (i / bytesPerPixel) / kWidth;
        }
    }
}

// Thin strips with gaps of many lengths between them: the stretches between changed pixels are
// filled with the stores for their length (short, 16-byte turns, 32-byte turns and their ends),
// and every pixel of each gap shows the ground, as the sampled way gives it.
TEST(RasterRowAverageTest, GapsOfEveryLengthBetweenChangedPixelsShowTheGround)
{
    const int gaps[] = {1, 2, 3, 8, 9, 10, 16, 17, 24, 25, 26, 27, 32, 33, 34, 40, 41, 42, 47, 48, 49, 50, 57, 58, 64, 65, 66, 72, 73, 74, 75};
    int width = 4;
    for (const int gap : gaps)
        width += gap + 1;
    // A strip inside one pixel, then the gap up to the next.
    std::vector<std::pair<double, double>> strips;
    int x = 2;
    for (const int gap : gaps) {
        strips.emplace_back(x + 0.25, x + 0.75);
        x += gap + 1;
    }
    for (const int factor : {4, 2}) {
        const std::vector<uint8_t> solid = DrawStrips(factor, false, width, strips, false);
        const std::vector<uint8_t> sampled = DrawStrips(factor, false, width, strips, true);
        ASSERT_EQ(solid.size(), sampled.size());
        // A strip shows against the ground.
        EXPECT_NE(std::memcmp(&solid[4 * (width + 2)], &solid[4 * (width + 3)], 4), 0) << "factor " << factor;
        for (size_t i = 0; i < solid.size(); i += 4)
            ASSERT_EQ(std::memcmp(&solid[i], &sampled[i], 4), 0)
                << "factor " << factor << ", pixel " << (i / 4) % width << "," << (i / 4) / width;
    }
}

TEST(RasterHitTest, ReportsTheTopmostOwnerAndEveryOwnerBelow)
{
    KVRasterWorkerPool pool(1);
    KVRasterizer r(&pool);
    StartPass(r, 8, 8);
    int below = 0, above = 0, elsewhere = 0;
    AddRect(r, SolidStyle(r, 255, 0, 0, 255, &below), 0, 0, 8, 8);
    AddRect(r, SolidStyle(r, 0, 255, 0, 128, &above), 2, 2, 6, 6);
    AddRect(r, SolidStyle(r, 0, 0, 255, 255, &elsewhere), 6, 6, 8, 8);
    r.SetClipRect(KVRect(12, 12, 12, 12));
    EXPECT_EQ(r.HitTestPoint(), &above);
    std::vector<void*> owners;
    EXPECT_EQ(r.HitTestObjectPoint(owners), 3);   // the background's owner is null
    ASSERT_EQ(owners.size(), 3u);
    EXPECT_EQ(owners[0], &above);
    EXPECT_EQ(owners[1], &below);
    r.SetClipRect(KVRect(4, 4, 4, 4));
    EXPECT_EQ(r.HitTestPoint(), &below);
}

// Sub-rows with many crossings, added in an order unlike their x and with counts that change from
// sub-row to sub-row, are ordered as exactly as short ones: each strip shows its own coverage.
TEST(RasterCrowdedRowTest, EveryStripKeepsItsOwnCoverage)
{
    constexpr int kStrips = 120;
    for (int workers : {1, 3}) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer r(&pool);
        StartPass(r, 2 * kStrips, 4);
        for (int n = 0; n < kStrips; ++n) {
            const int i = (n * 37) % kStrips;
            KVRasterFillStyle* s = SolidStyle(r, static_cast<uint8_t>(40 + i), static_cast<uint8_t>(2 * i),
                                              static_cast<uint8_t>(255 - i), 255);
            // Strip i starts (i % 4) sub-rows down, so the first pixel row's sub-rows differ.
            AddRect(r, s, 2 * i, (i % 4) * 0.25, 2 * i + 1, 4);
        }
        r.Resolve();
        for (int i = 0; i < kStrips; ++i) {
            const int samples = 16 - 4 * (i % 4);
            auto part = [samples](int v) { return static_cast<uint8_t>(v * samples >> 4); };
            const RasterPixel top{part(255 - i), part(2 * i), part(40 + i), part(255)};
            const RasterPixel full{static_cast<uint8_t>(255 - i), static_cast<uint8_t>(2 * i),
                                   static_cast<uint8_t>(40 + i), 255};
            EXPECT_EQ(PixelOf(r, 2 * i, 0), top) << "strip " << i << ", " << workers << " workers";
            EXPECT_EQ(PixelOf(r, 2 * i, 2), full) << "strip " << i << ", " << workers << " workers";
            EXPECT_EQ(PixelOf(r, 2 * i + 1, 1), kClear) << "gap after strip " << i << ", " << workers << " workers";
        }
    }
}

// Stacks of opaque whole-pixel rectangles, some drawn twice as non-zero outlines (their counters
// reach 2), few and many (long active lists; the most pass the bounds of the walk's kept states
// within a row): every pixel shows the topmost rectangle over it, however the walk reaches its
// state, with one worker and with several. The wider stage has runs long enough for the resolve's
// long stores.
TEST(RasterStackTest, EveryPixelShowsTheTopmostRectangleOverIt)
{
    for (const auto& [kSize, count] : {std::pair{48, 12}, {48, 400}, {48, 1500}, {160, 12}, {160, 400}}) {
        for (int workers : {1, 3}) {
            KVRasterWorkerPool pool(workers);
            KVRasterizer r(&pool);
            StartPass(r, kSize, kSize);
            std::vector<RasterPixel> expected(kSize * kSize, kClear);
            uint32_t seed = 12345;
            auto next = [&seed](int n) {
                seed = seed * 1103515245u + 12345u;
                return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
            };
            for (int i = 0; i < count; ++i) {
                const int x0 = next(kSize - 1), y0 = next(kSize - 1);
                const int x1 = x0 + 1 + next(kSize - x0), y1 = y0 + 1 + next(kSize - y0);
                const RasterPixel color{static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256)),
                                        static_cast<uint8_t>(next(256)), 255};
                KVRasterFillStyle* s = SolidStyle(r, color.r, color.g, color.b, 255);
                const int copies = i % 3 == 0 ? 2 : 1;
                for (int c = 0; c < copies; ++c) {
                    for (KVRasterEdge e : {Line(s, nullptr, x0, y0, x1, y0), Line(s, nullptr, x1, y0, x1, y1),
                                           Line(s, nullptr, x1, y1, x0, y1), Line(s, nullptr, x0, y1, x0, y0)}) {
                        if (copies == 2)
                            e.flags = KVRasterEdge::kFlagNonZero;
                        r.AddEdge(e, nullptr, false);
                    }
                }
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        expected[static_cast<size_t>(y * kSize + x)] = color;
            }
            r.Resolve();
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    wrong += PixelOf(r, x, y) == expected[static_cast<size_t>(y * kSize + x)] ? 0 : 1;
            EXPECT_EQ(wrong, 0) << count << " rectangles on " << kSize << " pixels, " << workers << " workers";
        }
    }
}

// Stacks of whole-pixel rectangles, translucent and opaque, some drawn twice as non-zero
// outlines: every pixel shows what its own stack alone shows (the rectangles over it drawn over
// a one-pixel surface), however far down the walk's steps changed the stack, with one worker and
// with several.
TEST(RasterStackTest, EveryPixelBlendsItsStackAsItsStackAloneDoes)
{
    constexpr int kSize = 32;
    struct Rect {
        int x0, y0, x1, y1;
        RasterPixel color;
        bool twice;
    };
    auto addRect = [](KVRasterizer& r, const Rect& q, int x0, int y0, int x1, int y1) {
        KVRasterFillStyle* s = SolidStyle(r, q.color.r, q.color.g, q.color.b, q.color.a);
        for (int c = 0; c < (q.twice ? 2 : 1); ++c) {
            for (KVRasterEdge e : {Line(s, nullptr, x0, y0, x1, y0), Line(s, nullptr, x1, y0, x1, y1),
                                   Line(s, nullptr, x1, y1, x0, y1), Line(s, nullptr, x0, y1, x0, y0)}) {
                if (q.twice)
                    e.flags = KVRasterEdge::kFlagNonZero;
                r.AddEdge(e, nullptr, false);
            }
        }
    };
    for (int count : {12, 200}) {
        std::vector<Rect> rects;
        uint32_t seed = 777;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
        };
        const uint8_t alphas[] = {255, 200, 128, 60};
        for (int i = 0; i < count; ++i) {
            const int x0 = next(kSize - 1), y0 = next(kSize - 1);
            const RasterPixel color{static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256)),
                                    static_cast<uint8_t>(next(256)), alphas[next(4)]};
            rects.push_back({x0, y0, x0 + 1 + next(kSize - x0), y0 + 1 + next(kSize - y0), color, i % 3 == 0});
        }
        KVRasterWorkerPool single(1);
        KVRasterizer alone(&single);
        std::vector<RasterPixel> expected;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                StartPass(alone, 1, 1);
                for (const Rect& q : rects)
                    if (x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1)
                        addRect(alone, q, 0, 0, 1, 1);
                alone.Resolve();
                expected.push_back(PixelOf(alone, 0, 0));
            }
        }
        for (int workers : {1, 3}) {
            KVRasterWorkerPool pool(workers);
            KVRasterizer r(&pool);
            StartPass(r, kSize, kSize);
            for (const Rect& q : rects)
                addRect(r, q, q.x0, q.y0, q.x1, q.y1);
            r.Resolve();
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    wrong += PixelOf(r, x, y) == expected[static_cast<size_t>(y * kSize + x)] ? 0 : 1;
            EXPECT_EQ(wrong, 0) << count << " rectangles on " << kSize << " pixels, " << workers << " workers";
        }
    }
}

TEST(RasterMaskTest, MaskedObjectShowsOnlyInsideItsClippingShape)
{
    KVRasterWorkerPool pool(1);
    KVRasterizer r(&pool);
    StartPass(r, 8, 8);
    // The clip head that the display list passes, and the mask shape's record linked behind it.
    KVRasterFillStyle* head = r.AllocateRasterStyles(2);
    KVRasterFillStyle* mask = head + 1;
    head->Reset();
    mask->Reset();
    head->key = mask->key = -1;
    head->next = mask;
    r.NextLayer();
    AddRect(r, mask, 2, 0, 5, 8);
    KVRasterFillStyle* red = SolidStyle(r, 255, 0, 0, 255);
    red->clip = head;
    AddRect(r, red, 0, 2, 8, 4);
    r.Resolve();
    EXPECT_EQ(PixelOf(r, 3, 3), kRed);
    EXPECT_EQ(PixelOf(r, 1, 3), kClear);
    EXPECT_EQ(PixelOf(r, 6, 3), kClear);
    EXPECT_EQ(PixelOf(r, 3, 6), kClear);   // the mask itself never shows
}

} // namespace
