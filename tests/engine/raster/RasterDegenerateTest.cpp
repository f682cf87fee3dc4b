// Degenerate and huge input is drawn or refused, never a crash: coordinates far beyond the
// surface and the 32-bit range, zero-area shapes, thousands of edges in one row, odd sizes;
// and the output conversion of out-of-range lanes.
#include <gtest/gtest.h>

#include "player/raster/KVRasterWorkerPool.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

constexpr RasterPixel kRed{0, 0, 255, 255};
constexpr RasterPixel kClear{0, 0, 0, 0};

class RasterDegenerateTest : public ::testing::Test {
protected:
    KVRasterWorkerPool pool{1};
    KVRasterizer raster{&pool};
};

TEST_F(RasterDegenerateTest, WideCoordinatesBeyondTheFixedPointRangeAreClipped)
{
    StartPass(raster, 8, 8);
    KVRasterFillStyle* s = SolidStyle(raster, 255, 0, 0, 255);
    // A triangle whose corners lie some 2^40 sub-pixels away still covers the whole surface.
    const int64_t far = int64_t(1) << 56;
    const int64_t pts[3][2] = {{-far, -far}, {far, 0}, {-far, far}};
    for (int i = 0; i < 3; ++i) {
        KVRasterEdgeWide e;
        e.fillA = s;
        e.x0 = pts[i][0];
        e.y0 = pts[i][1];
        e.x1 = pts[(i + 1) % 3][0];
        e.y1 = pts[(i + 1) % 3][1];
        raster.AddEdgeWide(e, nullptr);
    }
    raster.Resolve();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(PixelOf(raster, x, y), kRed) << x << "," << y;
}

TEST_F(RasterDegenerateTest, ExtremeEdgesStrokesAndCurvesAreAbsorbed)
{
    StartPass(raster, 16, 16);
    KVRasterFillStyle* s = SolidStyle(raster, 255, 0, 0, 255);
    KVRasterFillStyle* line = SolidStyle(raster, 0, 255, 0, 255);
    line->strokeWidth = INT32_MAX;
    const int32_t lo = INT32_MIN, hi = INT32_MAX;
    KVRasterEdge edges[] = {
        Line(s, nullptr, 0, 0, 0, 0),   // zero length
        Line(s, s, 1, 1, 5, 9),         // equal fills
        Line(s, nullptr, 2, 3, 9, 3),   // horizontal
    };
    for (KVRasterEdge& e : edges)
        raster.AddEdge(e, nullptr, false);
    KVRasterEdge huge = Line(s, nullptr, 0, 0, 0, 0);
    huge.x0 = lo;
    huge.y0 = lo;
    huge.x1 = hi;
    huge.y1 = hi;
    raster.AddEdge(huge, line, false);
    KVRasterEdge curve = huge;
    curve.cx = hi;
    curve.cy = lo;
    curve.flags = KVRasterEdge::kFlagCurved | KVRasterEdge::kFlagNonZero;
    raster.AddEdge(curve, line, false);
    KVRasterEdge dot = Line(nullptr, nullptr, 3, 3, 3, 3);
    line->strokeWidth = 8;
    EXPECT_TRUE(raster.AddEdge(dot, line, false));   // a zero-length stroke draws a dot
    raster.Resolve();
    SUCCEED();
}

TEST_F(RasterDegenerateTest, ZeroAreaShapesDrawNothing)
{
    StartPass(raster, 8, 8);
    KVRasterFillStyle* s = SolidStyle(raster, 255, 0, 0, 255);
    AddPolygon(raster, s, {1, 1, 6, 6, 1, 1});
    AddRect(raster, s, 3, 2, 3, 7);
    raster.Resolve();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelOf(raster, x, y), kClear);
}

TEST_F(RasterDegenerateTest, ThousandsOfEdgesInOneRow)
{
    StartPass(raster, 64, 4);
    KVRasterFillStyle* s = SolidStyle(raster, 255, 0, 0, 255);
    // 4000 thin vertical slivers, pairs of edges within one pixel each.
    for (int i = 0; i < 2000; ++i) {
        const double x = (i % 64) + 0.125 + (i / 64) * 0.0001;
        KVRasterEdge down = Line(s, nullptr, x, 0, x, 4), up = Line(s, nullptr, x + 0.25, 4, x + 0.25, 0);
        down.flags = up.flags = KVRasterEdge::kFlagNonZero;
        raster.AddEdge(down, nullptr, false);
        raster.AddEdge(up, nullptr, false);
    }
    raster.Resolve();
    // One sub-column of sixteen samples' four columns: a quarter of the pixel.
    EXPECT_EQ(PixelOf(raster, 10, 1), (RasterPixel{0, 0, 63, 63}));
}

TEST_F(RasterDegenerateTest, SizesBelowOneBecomeOneAndTheClipStaysInside)
{
    EXPECT_TRUE(raster.SetSize(0, -5) || raster.GetWidth() == 1);
    EXPECT_EQ(raster.GetWidth(), 1);
    EXPECT_EQ(raster.GetHeight(), 1);
    raster.GrowTo(3, 3);
    raster.SetClipRect(KVRect(-100, -100, 1000, 1000));
    EXPECT_EQ(raster.GetClip(), KVRect(0, 0, 11, 11));
    KVRasterFillStyle* s = SolidStyle(raster, 255, 0, 0, 255);
    AddRect(raster, s, -1, -1, 4, 4);
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 2, 2), kRed);
}

TEST_F(RasterDegenerateTest, LanesOutsideAByteConvertToTheNearestEnd)
{
    StartPass(raster, 4, 1);
    KVRasterFillStyle* s = SolidStyle(raster, 0, 0, 0, 255);
    s->SetColor(300, 32767, 32768, 255);   // B 300, G 32767, R 32768 (negative as signed)
    AddRect(raster, s, 0, 0, 4, 1);
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 1, 0), (RasterPixel{255, 255, 0, 255}));
}

TEST_F(RasterDegenerateTest, DirtyRectanglesLimitTheResolvedColumns)
{
    StartPass(raster, 16, 16);
    raster.GetOutput().Fill(0x11223344);
    const KVRect dirty[2] = {KVRect(8, 8, 11, 11), KVRect(48, 48, 51, 51)};
    raster.SetClipRect(KVRect(0, 0, 63, 63), dirty, 2);
    AddRect(raster, SolidStyle(raster, 255, 0, 0, 255), 0, 0, 16, 16);
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 2, 2), kRed);     // inside the first rectangle (grown by a pixel)
    EXPECT_EQ(PixelOf(raster, 12, 12), kRed);   // inside the second
    EXPECT_EQ(PixelOf(raster, 8, 2), (RasterPixel{0x44, 0x33, 0x22, 0x11}));   // left alone
    EXPECT_EQ(PixelOf(raster, 2, 8), (RasterPixel{0x44, 0x33, 0x22, 0x11}));
}

} // namespace
