// Shape drawing: raster styles prepared from fill and line styles (keys, premultiplied colours,
// what hides what lies below), owner overrides, masks, text-field rectangles, and a golden scene.
#include <cstdlib>

#include <gtest/gtest.h>

#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVShapeRasterizer.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/shape/KVLineStyle.h"
#include "player/shape/KVRenderShapeDef.h"
#include "tests/engine/raster/DrawGoldenSupport.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

// One twip is one sub-pixel: four twips a pixel.
class ShapeDrawTest : public ::testing::Test {
protected:
    ShapeDrawTest()
    {
        target.rasterizer = &raster;
        target.deviceMatrix = KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0);
        target.factor = 4;
    }

    static void Square(KVRenderShapeDef& shape, int x0, int y0, int x1, int y1)
    {
        shape.MoveTo(KVPoint(x0, y0));
        shape.LineTo(KVPoint(x1, y0));
        shape.LineTo(KVPoint(x1, y1));
        shape.LineTo(KVPoint(x0, y1));
        shape.LineTo(KVPoint(x0, y0));
    }

    KVRasterWorkerPool pool{1};
    KVRasterizer raster{&pool};
    KVShapeDrawTarget target;
};

TEST_F(ShapeDrawTest, SolidFillRecordsArePremultipliedAndHideOnlyWhenOpaque)
{
    StartPass(raster, 4, 4);
    KVRenderShapeDef shape;
    shape.BeginFill(MakeColor(255, 0, 0, 128));
    shape.BeginFill(MakeColor(0, 0, 255, 255));
    shape.BeginFill(MakeColor(0, 0, 255, 254));
    KVShapeDrawParams params;
    const KVWideMatrix device = KVWideMatrix::Concat(params.matrix, target.deviceMatrix);
    KVRasterFillStyle* r = KVShapeRasterizer::CreateFillRasterStyles(shape, target, params, device, 5);
    EXPECT_EQ(r[0].color[0], 0);
    EXPECT_EQ(r[0].color[1], 0);
    EXPECT_EQ(r[0].color[2], 127);   // (255 × 128) >> 8
    EXPECT_EQ(r[0].color[3], 128);
    EXPECT_FALSE(r[0].HidesBelow());
    EXPECT_TRUE(r[1].HidesBelow());
    EXPECT_FALSE(r[2].HidesBelow());
    EXPECT_EQ(r[1].key >> 16, 5);
}

TEST_F(ShapeDrawTest, LinesOfOneColourBucketShareAKeyAboveOtherBuckets)
{
    StartPass(raster, 4, 4);
    KVRenderShapeDef shape;
    // Three line styles of one group: two red-ish, one blue.
    shape.AddLineStyle(1, std::make_unique<KVLineStyle>(MakeColor(250, 10, 10, 255), 20));
    shape.AddLineStyle(2, std::make_unique<KVLineStyle>(MakeColor(0, 0, 250, 255), 20));
    shape.AddLineStyle(3, std::make_unique<KVLineStyle>(MakeColor(240, 20, 0, 255), 20));
    for (int i = 1; i <= 3; ++i) {
        shape.SetLineStyle(i, true);
        shape.MoveTo(KVPoint(0, 10 * i));
        shape.LineTo(KVPoint(30, 10 * i));
    }
    shape.RefreshStyleState();
    KVShapeDrawParams params;
    const KVWideMatrix device = KVWideMatrix::Concat(params.matrix, target.deviceMatrix);
    KVRasterFillStyle* r = KVShapeRasterizer::CreateLineRasterStyles(shape, target, params, device, 2);
    EXPECT_EQ(r[0].key, r[2].key);
    EXPECT_LT(r[1].key, r[0].key);
    EXPECT_EQ(r[0].strokeWidth, 20);   // (20, 20) has length 28.28; × 46341 >> 16
}

TEST_F(ShapeDrawTest, OwnerOverrideReportsItsOwnerAndDrawsLinesBlack)
{
    StartPass(raster, 8, 8);
    KVRenderShapeDef shape;
    shape.BeginFill(MakeColor(255, 0, 0, 255));
    shape.SetDrawingLineStyle(4, MakeColor(0, 255, 0, 255));
    Square(shape, 6, 6, 26, 26);
    int drawer = 0, other = 0;
    KVRasterFillStyle overrideRecord;
    overrideRecord.owner = &other;
    KVShapeDrawParams params;
    params.owner = &drawer;
    params.ownerOverride = &overrideRecord;
    ASSERT_TRUE(KVShapeRasterizer::Draw(shape, target, params));
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 1, 3), (RasterPixel{0, 0, 0, 255}));   // the border, black
    raster.SetClipRect(KVRect(16, 16, 16, 16));
    EXPECT_EQ(raster.HitTestPoint(), &other);
}

TEST_F(ShapeDrawTest, TextFieldBackgroundOfAlpha250Hides)
{
    StartPass(raster, 8, 8);
    AddRect(raster, SolidStyle(raster, 0, 0, 255, 255), 0, 0, 8, 8);
    ASSERT_TRUE(KVShapeRasterizer::RasterizeWithStyles(target, nullptr, KVRenderMatrix(), nullptr,
                                                       KVRect(8, 8, 24, 24), 0, 0, true,
                                                       MakeColor(255, 255, 255, 250), nullptr));
    raster.Resolve();
    // Hides the blue below it although its lanes are premultiplied: (255 × 250) >> 8 = 249.
    EXPECT_EQ(PixelOf(raster, 3, 3), (RasterPixel{249, 249, 249, 250}));
}

TEST_F(ShapeDrawTest, MaskShapeNeverShowsAndClipsTheObjectsItMasks)
{
    StartPass(raster, 8, 8);
    KVRenderShapeDef maskShape;
    maskShape.BeginFill(MakeColor(0, 255, 0, 255));
    Square(maskShape, 8, 0, 20, 32);
    maskShape.RefreshStyleState();
    int maskOwner = 0;
    KVRasterFillStyle* head = raster.AllocateRasterStyles(1);
    head->Reset();
    head->key = -1;
    int count = 0;
    KVRasterFillStyle* records = KVShapeRasterizer::CreateRasterStyles(maskShape, raster, &maskOwner, &count);
    ASSERT_GT(count, 0);
    KVShapeDrawParams mask;
    mask.maskMode = true;
    mask.clip = head;
    mask.maskRecords = records;
    ASSERT_TRUE(KVShapeRasterizer::Draw(maskShape, target, mask));

    KVRenderShapeDef shape;
    shape.BeginFill(MakeColor(255, 0, 0, 255));
    Square(shape, 0, 8, 32, 16);
    KVShapeDrawParams clipped;
    clipped.clip = head;
    ASSERT_TRUE(KVShapeRasterizer::Draw(shape, target, clipped));
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 3, 2), (RasterPixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(raster, 0, 2), (RasterPixel{0, 0, 0, 0}));
    EXPECT_EQ(PixelOf(raster, 6, 2), (RasterPixel{0, 0, 0, 0}));
    EXPECT_EQ(PixelOf(raster, 3, 6), (RasterPixel{0, 0, 0, 0}));   // no green anywhere
}

TEST_F(ShapeDrawTest, ShapeWithoutPointsDrawsNothing)
{
    StartPass(raster, 4, 4);
    KVRenderShapeDef shape;
    EXPECT_FALSE(KVShapeRasterizer::Draw(shape, target, KVShapeDrawParams()));
}

TEST_F(ShapeDrawTest, ShapeFarBeyondTheSurfaceIsClippedNotWrapped)
{
    StartPass(raster, 8, 8);
    KVRenderShapeDef shape;
    shape.BeginFill(MakeColor(255, 0, 0, 255));
    Square(shape, -2000000000, -2000000000, 2000000000, 2000000000);
    KVShapeDrawParams params;
    params.matrix = KVRenderMatrix(0x7FFFFFFF, 0, 0, 0x7FFFFFFF, 0, 0);   // a huge scale as well
    ASSERT_TRUE(KVShapeRasterizer::Draw(shape, target, params));
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 0, 0), (RasterPixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(raster, 7, 7), (RasterPixel{0, 0, 255, 255}));
}

TEST_F(ShapeDrawTest, SmallSceneMatchesItsGoldenImage)
{
    StartPass(raster, 48, 32);
    KVRenderShapeDef shape;
    KVFillStyleGradient gradient(kFillRadialGradient);
    gradient.AddStop(0, MakeColor(255, 255, 0, 255));
    gradient.AddStop(255, MakeColor(0, 64, 255, 255));
    // The gradient square (32768 units) onto 64 twips, centred at (40, 64).
    gradient.m_matrix = KVRenderMatrix(128, 0, 0, 128, 40, 64);
    shape.BeginGradientFill(gradient);
    shape.SetDrawingLineStyle(3, MakeColor(20, 20, 20, 255));
    shape.MoveTo(KVPoint(8, 64));
    shape.CurveTo(KVPoint(8, 8), KVPoint(60, 16));
    shape.CurveTo(KVPoint(100, 40), KVPoint(72, 112));
    shape.LineTo(KVPoint(8, 64));
    shape.BeginFill(MakeColor(230, 30, 60, 160));
    shape.SetDrawingLineStyle(1, MakeColor(255, 255, 255, 255));
    Square(shape, 96, 24, 180, 100);
    shape.RefreshStyleState();
    ASSERT_TRUE(KVShapeRasterizer::Draw(shape, target, KVShapeDrawParams()));
    raster.Resolve();

    ExpectGolden(raster, "shape_scene.png");
}

} // namespace
