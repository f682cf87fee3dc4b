// Drawing morphs at a ratio, static text from embedded glyphs, bitmap fills, bitmap characters
// and video pictures: golden images of small scenes and exact pixels where they are known.
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "player/raster/KVBitmapRasterizer.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVShapeRasterizer.h"
#include "player/raster/KVTextRasterizer.h"
#include "player/shape/KVRenderMorphDef.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapDecoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/tags/KVRenderTextDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"
#include "tests/engine/raster/DrawGoldenSupport.h"
#include "tests/engine/raster/RasterTestScene.h"
#include "tests/engine/swf/SWFTestSupport.h"

using namespace kvtest;

namespace {

// Bitmap characters decoded once for the whole test program, as the player keeps them.
const KVRenderBitmap* DecodedSurface(KVRenderBitmapDef* bitmap)
{
    static std::map<KVRenderBitmapDef*, std::unique_ptr<KVRenderBitmap>> surfaces;
    auto& surface = surfaces[bitmap];
    if (!surface) {
        surface = std::make_unique<KVRenderBitmap>();
        KVBitmapDecoder::Decode(*bitmap, *surface);
    }
    return surface.get();
}

// Twenty twips a pixel (20 twips are 4 sub-pixels). 0.2 in 16.16 is 13107.2; 13108 keeps edges that
// lie on whole pixels on them (13107 would end them a hair short of the last sample column).
class PictureTextMorphDrawTest : public ::testing::Test {
protected:
    PictureTextMorphDrawTest()
    {
        target.rasterizer = &raster;
        target.deviceMatrix = KVRenderMatrix(13108, 0, 0, 13108, 0, 0);
        target.factor = 4;
        target.bitmapSurface = DecodedSurface;
    }

    template <class T>
    static T* Character(LoadedMovie& movie, int id)
    {
        KVRenderDefinition* definition = movie.dictionary ? movie.dictionary->Lookup(id) : nullptr;
        return definition && definition->IsKindOf(KV_RUNTIME_CLASS(T)) ? static_cast<T*>(definition) : nullptr;
    }

    KVRasterWorkerPool pool{1};
    KVRasterizer raster{&pool};
    KVShapeDrawTarget target;
};

TEST_F(PictureTextMorphDrawTest, MorphAtRatiosZeroHalfAndOne)
{
    LoadedMovie movie = LoadMovie(FixtureMovie("morph_shape"));
    auto* morph = Character<KVRenderMorphDef>(movie, 1);
    ASSERT_NE(morph, nullptr);
    const struct {
        int32_t ratio;
        const char* golden;
        int x, y;              // a pixel inside the fill
        RasterPixel expected;  // red at the start; blue of alpha 128 (premultiplied) at the end
    } cases[] = {
        {0, "morph_0.png", 11, 11, {0, 0, 255, 255}},
        {32768, "morph_half.png", 18, 11, {}},
        {65535, "morph_1.png", 32, 14, {127, 0, 0, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        StartPass(raster, 48, 32);
        KVShapeDrawParams params;
        params.ratio = c.ratio;
        ASSERT_TRUE(KVShapeRasterizer::Draw(*morph, target, params));
        raster.Resolve();
        ExpectGolden(raster, c.golden);
        if (c.expected.a != 0) {
            EXPECT_EQ(PixelOf(raster, c.x, c.y), c.expected);
        }
    }
    // Opaque red to half-transparent blue: transparent from the first step on.
    morph->InterpolateStyles(1);
    StartPass(raster, 4, 4);
    KVShapeDrawParams params;
    const KVWideMatrix device = KVWideMatrix::Concat(params.matrix, target.deviceMatrix);
    KVRasterFillStyle* fills = KVShapeRasterizer::CreateFillRasterStyles(*morph, target, params, device, 1);
    EXPECT_EQ(fills[0].color[3], 254);
    EXPECT_FALSE(fills[0].HidesBelow());
}

TEST_F(PictureTextMorphDrawTest, StaticTextLineOfEmbeddedGlyphs)
{
    LoadedMovie movie = LoadMovie(FixtureMovie("block_text"));
    auto* text = Character<KVRenderTextDef>(movie, 11);
    ASSERT_NE(text, nullptr);
    text->AttachInstance();
    StartPass(raster, 64, 24);
    ASSERT_TRUE(KVTextRasterizer::Draw(*text, target, KVShapeDrawParams()));
    raster.Resolve();
    ExpectGolden(raster, "text_line.png");
    // The H's left stem (em 100..280 at 400 twips: pixels 7..10 from x = 5), the O's hole, and the
    // second record (blue of alpha 160) following the first one's advances.
    EXPECT_EQ(PixelOf(raster, 8, 10), (RasterPixel{20, 20, 200, 255}));
    EXPECT_EQ(PixelOf(raster, 5 + 13 + 8, 12), (RasterPixel{0, 0, 0, 0}));
    EXPECT_EQ(PixelOf(raster, 5 + 27 + 3, 19), (RasterPixel{137, 37, 12, 160}));

    // In a hit test the glyphs carry the override's owner.
    int drawer = 0, other = 0;
    KVRasterFillStyle hit;
    hit.owner = &other;
    KVShapeDrawParams params;
    params.owner = &drawer;
    params.ownerOverride = &hit;
    StartPass(raster, 64, 24);
    ASSERT_TRUE(KVTextRasterizer::Draw(*text, target, params));
    raster.SetClipRect(KVRect(8 * 4 + 2, 10 * 4 + 2, 8 * 4 + 2, 10 * 4 + 2));
    EXPECT_EQ(raster.HitTestPoint(), &other);
    raster.SetClipRect(KVRect(26 * 4 + 2, 12 * 4 + 2, 26 * 4 + 2, 12 * 4 + 2));   // the O's hole
    EXPECT_EQ(raster.HitTestPoint(), nullptr);
    text->DetachInstance();
}

TEST_F(PictureTextMorphDrawTest, TextWhoseFontIsMissingDrawsNothing)
{
    KVRenderTextDef text;
    auto record = std::make_unique<KVRenderTextRecord>();
    record->m_fontId = 99;
    record->m_height = 400;
    record->m_y = 400;
    record->m_glyphs = {0, 1};
    record->m_advances = {200, 200};
    text.GetRecords().push_back(std::move(record));
    StartPass(raster, 64, 24);
    ASSERT_TRUE(KVTextRasterizer::Draw(text, target, KVShapeDrawParams()));
    raster.Resolve();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(PixelOf(raster, x, y), RasterPixel{}) << x << "," << y;
}

TEST_F(PictureTextMorphDrawTest, ClippedAndRepeatingBitmapFills)
{
    LoadedMovie movie = LoadMovie(FixtureMovie("bitmap_fill"));
    StartPass(raster, 60, 28);
    for (int id : {2, 3}) {
        auto* shape = Character<KVRenderShapeDef>(movie, id);
        ASSERT_NE(shape, nullptr);
        shape->AttachInstance();
        EXPECT_TRUE(KVShapeRasterizer::Draw(*shape, target, KVShapeDrawParams()));
    }
    raster.Resolve();
    for (int id : {2, 3})
        Character<KVRenderShapeDef>(movie, id)->DetachInstance();
    ExpectGolden(raster, "bitmap_fill.png");
    // The repeating fill at 1:1 shows the checker's pixels exactly, tiled.
    EXPECT_EQ(PixelOf(raster, 35, 2), (RasterPixel{40, 40, 230, 255}));
    EXPECT_EQ(PixelOf(raster, 35 + 4, 2 + 4), (RasterPixel{40, 40, 230, 255}));
    EXPECT_EQ(PixelOf(raster, 36, 3), (RasterPixel{80, 170, 30, 255}));
}

TEST_F(PictureTextMorphDrawTest, BitmapCharacterOneToOneReproducesItsPixels)
{
    LoadedMovie movie = LoadMovie(FixtureMovie("bitmap_records"));
    auto* bitmap = Character<KVRenderBitmapDef>(movie, 10);
    ASSERT_NE(bitmap, nullptr);
    StartPass(raster, 8, 8);
    KVShapeDrawParams params;
    params.matrix = KVRenderMatrix(0x10000, 0, 0, 0x10000, 60, 80);   // centre at pixel (3, 4)
    ASSERT_TRUE(KVBitmapRasterizer::DrawBitmap(DecodedSurface(bitmap), target, params));
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 2, 3), (RasterPixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(raster, 3, 3), (RasterPixel{0, 255, 0, 255}));
    EXPECT_EQ(PixelOf(raster, 2, 4), (RasterPixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(raster, 3, 4), (RasterPixel{30, 20, 10, 255}));
    EXPECT_EQ(PixelOf(raster, 0, 3), RasterPixel{});
    EXPECT_EQ(PixelOf(raster, 5, 4), RasterPixel{});
    // An empty surface draws nothing.
    KVRenderBitmap empty;
    EXPECT_TRUE(KVBitmapRasterizer::DrawBitmap(&empty, target, params));

    // Under a colour transform that halves alpha the pixels go through the channel tables and the
    // white below shows through.
    KVRenderColorTransform half;
    half.alphaMul = 128;
    half.UpdateIdentityFlag();
    params.colorTransform = &half;
    StartPass(raster, 8, 8);
    AddRect(raster, SolidStyle(raster, 255, 255, 255, 255), 0, 0, 8, 8);
    ASSERT_TRUE(KVBitmapRasterizer::DrawBitmap(DecodedSurface(bitmap), target, params));
    raster.Resolve();
    const RasterPixel red = PixelOf(raster, 2, 3);
    EXPECT_EQ(red.a, 255);
    EXPECT_NEAR(red.r, 255, 1);
    EXPECT_NEAR(red.g, 127, 2);
    EXPECT_EQ(red.g, red.b);
}

TEST_F(PictureTextMorphDrawTest, VideoPictureCoversTheStreamBounds)
{
    KVRenderVideoStreamDef stream(7, nullptr, 1, 8, 4);   // 160 x 80 twips
    KVRenderBitmap picture;
    picture.SetSize(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.GetRow(y)[x] = x < 2 ? MakeSpanPixel(0, 0, 255, 255) : MakeSpanPixel(255, 0, 0, 255);
    StartPass(raster, 10, 6);
    EXPECT_TRUE(KVBitmapRasterizer::DrawVideoFrame(nullptr, stream, target, KVShapeDrawParams()));
    ASSERT_TRUE(KVBitmapRasterizer::DrawVideoFrame(&picture, stream, target, KVShapeDrawParams()));
    raster.Resolve();
    EXPECT_EQ(PixelOf(raster, 0, 0), (RasterPixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(raster, 2, 3), (RasterPixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(raster, 7, 3), (RasterPixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(raster, 8, 0), RasterPixel{});
    EXPECT_EQ(PixelOf(raster, 0, 4), RasterPixel{});
}

} // namespace
