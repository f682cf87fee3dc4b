// Objects with filters, blend modes or cacheAsBitmap drawn on the stage through their cached images.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "core/pixels/KVMemoryDIB.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/filters/KVRenderCachedImage.h"
#include "player/raster/KVRasterizer.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/raster/DrawGoldenSupport.h"

namespace kvtest {
namespace {

constexpr int32_t kPixel = 0x10000;
constexpr int32_t kEighthTurn = 51472; // pi / 4 in 16.16

// The pixel at (x, y) from the top left as B, G, R, A; the surface stores its rows bottom up.
std::vector<int> PixelAt(const KVMemoryDIB& output, int32_t x, int32_t y)
{
    const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> Pixels(KVMemoryDIB& output)
{
    return std::vector<uint8_t>(output.GetBits(), output.GetBits() + output.GetImageSize());
}

// 40 × 30 px stage: a green 12 px square at (2, 2) px with a blue drop shadow; a yellow 14 px square
// at (22, 2) px under a clip holding a lilac 10 px square at (24, 4) px in multiply mode; a black
// 8 px square at (6, 18) px under a 4 px blur; a red 8 px square at (26, 20) px cached as a bitmap.
void BuildFilterScene(TestMovie& movie)
{
    movie.NewSquare(1, 240, 0x00C000FF);
    movie.NewSquare(2, 280, 0xFFFF00FF);
    movie.NewSquare(3, 200, 0x8080FFFF);
    movie.NewSquare(4, 160, 0x000000FF);
    movie.NewSquare(5, 160, 0xFF0000FF);

    KVRenderPlaceObject* shadowed = TestMovie::Place(movie.root, 0, 1, 1, "", 40, 40);
    auto shadow = std::make_unique<KVRenderSurfaceFilterDropShadow>();
    shadow->m_color = 0x0000FFFF;
    shadow->m_angle = kEighthTurn;
    shadow->m_distance = 3 * kPixel;
    shadow->m_blurX = shadow->m_blurY = 2 * kPixel;
    shadow->m_strength = 256;
    shadow->m_flags = 0x21; // composite source, one pass
    shadowed->GetFilters().push_back(std::move(shadow));
    shadowed->m_flags |= KVRenderPlaceObject::kHasFilterList;

    TestMovie::Place(movie.root, 0, 2, 2, "", 440, 40);
    KVRenderSpriteDef* multiplied = movie.NewSprite(6, 1);
    TestMovie::Place(multiplied, 0, 3, 1, "");
    KVRenderPlaceObject* blend = TestMovie::Place(movie.root, 0, 6, 3, "m", 480, 80);
    blend->m_flags |= KVRenderPlaceObject::kHasBlendMode;
    blend->m_blendMode = 3;

    KVRenderPlaceObject* blurred = TestMovie::Place(movie.root, 0, 4, 4, "", 120, 360);
    auto blur = std::make_unique<KVRenderSurfaceFilterBlur>();
    blur->m_blurX = blur->m_blurY = 4 * kPixel;
    blur->m_flags = 1 << 3;
    blurred->GetFilters().push_back(std::move(blur));
    blurred->m_flags |= KVRenderPlaceObject::kHasFilterList;

    KVRenderPlaceObject* cached = TestMovie::Place(movie.root, 0, 5, 5, "c", 520, 400);
    cached->m_flags |= KVRenderPlaceObject::kCacheAsBitmap;
}

TEST(StageCachedImage, FiltersBlendModesAndCachedBitmapsDraw)
{
    TestMovie movie(1);
    BuildFilterScene(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    // Multiply: lilac on yellow keeps red and green at half and drops blue; the yellow around stays.
    EXPECT_EQ(PixelAt(output, 25, 5), (std::vector<int>{0, 127, 127, 255}));
    EXPECT_EQ(PixelAt(output, 33, 13), (std::vector<int>{0, 127, 127, 255}));
    EXPECT_EQ(PixelAt(output, 23, 3), (std::vector<int>{0, 255, 255, 255}));
    // The shadow shows below and right of the green square, not above it.
    EXPECT_EQ(PixelAt(output, 6, 6), (std::vector<int>{0, 192, 0, 255}));
    const std::vector<int> belowRight = PixelAt(output, 15, 10);
    EXPECT_GT(belowRight[0], 200);
    EXPECT_LT(belowRight[1], 100);
    EXPECT_EQ(PixelAt(output, 1, 1), (std::vector<int>{255, 255, 255, 255}));
    // The blur spreads the black square beyond its edges.
    const std::vector<int> spread = PixelAt(output, 5, 20);
    EXPECT_GT(spread[0], 0);
    EXPECT_LT(spread[0], 255);
    // The cached square draws exactly as it would directly.
    EXPECT_EQ(PixelAt(output, 30, 24), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(output, 25, 24), (std::vector<int>{255, 255, 255, 255}));
    ExpectGolden(host.player.GetRasterizer(), "stage_filters.png");
}

TEST(StageCachedImage, MovedFilteredObjectsRepaintWhatTheirFiltersReach)
{
    // The shadow reaches beyond the square: moving it must clear the old shadow and draw the new
    // one, the same pixels as drawing the whole stage again. The blend clip changes mode as well.
    TestMovie movie(1);
    BuildFilterScene(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    KVRenderActionDisplayObject* shadowed = root->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(1));
    // A long shadow reaches well beyond the square's own bounds.
    static_cast<KVRenderSurfaceFilterDropShadow&>(*shadowed->GetPlacement().GetFilters()[0]).m_distance = 9 * kPixel;
    host.player.RedrawAll();
    KVRenderMatrix matrix = shadowed->GetMatrix();
    matrix.tx += 440;
    shadowed->SetMatrix(matrix);
    root->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(3))->SetBlendMode(4);
    host.player.DrawInvalid();
    const std::vector<uint8_t> partial = Pixels(host.player.GetRasterizer().GetOutput());
    host.player.RedrawAll();
    const std::vector<uint8_t> whole = Pixels(host.player.GetRasterizer().GetOutput());
    ASSERT_EQ(partial.size(), whole.size());
    // A missed repaint leaves the old shadow or square behind (differences of a hundred and more);
    // a cached image's anti-aliased edge may differ by one level between its first and later
    // compositions.
    int worst = 0;
    for (size_t i = 0; i < partial.size(); ++i)
        worst = std::max(worst, std::abs(int(partial[i]) - int(whole[i])));
    EXPECT_LE(worst, 1);
}

TEST(StageCachedImage, CachedDrawingMatchesDirectDrawing)
{
    // A square at a fractional position has partly covered edge pixels: the cached image must
    // compose them as the direct drawing does.
    auto render = [](bool cached, uint8_t blendMode) {
        TestMovie movie(1);
        movie.NewSquare(1, 203, 0x3060A0FF);
        KVRenderPlaceObject* place = TestMovie::Place(movie.root, 0, 1, 1, "", 107, 93);
        if (cached)
            place->m_flags |= KVRenderPlaceObject::kCacheAsBitmap;
        if (blendMode) {
            place->m_flags |= KVRenderPlaceObject::kHasBlendMode;
            place->m_blendMode = blendMode;
        }
        RecordingPlayer host;
        host.Load(movie);
        host.Frames(1);
        host.player.RedrawAll();
        return Pixels(host.player.GetRasterizer().GetOutput());
    };
    const std::vector<uint8_t> direct = render(false, 0);
    for (const auto& [cached, blend] : {std::pair<bool, uint8_t>{true, 0}, {false, 2}, {true, 1}}) {
        const std::vector<uint8_t> other = render(cached, blend);
        ASSERT_EQ(other.size(), direct.size());
        int worst = 0;
        for (size_t i = 0; i < direct.size(); ++i)
            worst = std::max(worst, std::abs(int(direct[i]) - int(other[i])));
        EXPECT_LE(worst, 1) << "cached " << cached << " blend " << int(blend);
    }
}

TEST(StageCachedImage, CacheGrowsOnlyPastItsSizeAndMarginFollowsTheFilters)
{
    KVRasterizer outerRaster;
    outerRaster.SetSize(64, 64);
    outerRaster.GrowTo(64, 64);
    KVRenderDrawPass outer;
    outer.target.rasterizer = &outerRaster;
    KVRenderCachedImage cache;
    const KVRect view(0, 0, 64 * 4 - 1, 64 * 4 - 1);
    auto draws = 0;
    auto update = [&](const KVRect& device) {
        const KVRect image = cache.ImageRect(device, view, 4);
        cache.Update(outer, image, KVRenderMatrix(), KVRenderColorTransform(), {}, kPixel, kPixel,
                     [&](KVRenderDrawPass&) { ++draws; });
        return image;
    };

    KVRenderFilterList filters;
    auto blur = std::make_unique<KVRenderSurfaceFilterBlur>();
    blur->m_blurX = blur->m_blurY = 2 * kPixel;
    blur->m_flags = 1 << 3;
    KVRenderSurfaceFilterBlur* blurPtr = blur.get();
    filters.push_back(std::move(blur));
    int32_t reachX = 0, reachY = 0;
    KVRenderCachedImage::FilterReach(filters, reachX, reachY);
    cache.UpdateMargin(filters, kPixel, kPixel);
    const int32_t margin = cache.GetMarginX();
    EXPECT_GE(margin, (reachX + 0xFFFF) / kPixel + KVRenderCachedImage::kMarginSlack);
    // A smaller reach keeps the margin; one past it widens it.
    blurPtr->m_blurX = kPixel;
    cache.UpdateMargin(filters, kPixel, kPixel);
    EXPECT_EQ(cache.GetMarginX(), margin);
    blurPtr->m_blurX = 40 * kPixel;
    cache.UpdateMargin(filters, kPixel, kPixel);
    EXPECT_GT(cache.GetMarginX(), margin + 10);

    const KVRect first = update(KVRect(40, 40, 80, 80));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(cache.GetCacheWidth(), first.Width() + KVRenderCachedImage::kGrowSlack);
    const int32_t size = cache.GetCacheWidth();
    // Unchanged and not stale: not rendered again; stale: rendered in the same surface.
    update(KVRect(40, 40, 80, 80));
    EXPECT_EQ(draws, 1);
    cache.MarkStale();
    update(KVRect(40, 40, 100, 80));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(cache.GetCacheWidth(), size);
    const KVRect wide = update(KVRect(40, 40, 40 + 4 * 60, 80));
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(cache.GetCacheWidth(), wide.Width() + KVRenderCachedImage::kGrowSlack);
    // Nothing visible: no image.
    EXPECT_EQ(cache.ImageRect(KVRect(100000, 100000, 100040, 100040), view, 4).left, kKVRectUnset);
}

} // namespace
} // namespace kvtest
