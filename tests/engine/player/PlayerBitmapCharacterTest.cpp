// Bitmap characters on the stage: placed by the timeline or attached by id, a picture draws
// centred on its placement, is found under the pointer, and masks what it covers.
#include <vector>

#include <zlib.h>

#include <gtest/gtest.h>

#include "core/pixels/KVMemoryDIB.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "tests/engine/player/PlayerGolden.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

constexpr int32_t kBitmapId = 9;

// A lossless bitmap of 4 x 2 pixels: red on the left half, blue on the right.
void AddTwoColourBitmap(TestMovie& movie)
{
    std::vector<uint8_t> argb;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            argb.insert(argb.end(), {0xFF, uint8_t(x < 2 ? 0xFF : 0), 0, uint8_t(x < 2 ? 0 : 0xFF)});
    uLongf packed = compressBound(uLong(argb.size()));
    std::vector<uint8_t> data(5 + packed);
    data[0] = 5;  // 32-bit pixels
    data[1] = 4;
    data[3] = 2;
    ASSERT_EQ(compress(data.data() + 5, &packed, argb.data(), uLong(argb.size())), Z_OK);
    data.resize(5 + packed);
    auto* bitmap = new KVRenderBitmapDef(kBitmapId, movie.GetDictionary(), kTagDefineBitsLossless, 0);
    bitmap->SetTagData(data.data(), uint32_t(data.size()));
    bitmap->EnableUndo();
    movie.GetDictionary()->SetAt(kBitmapId, bitmap);
}

// The pixel at (x, y) from the top left as 0xRRGGBB.
uint32_t PixelAt(const KVMemoryDIB& surface, int32_t x, int32_t y)
{
    const uint8_t* p = surface.GetScanLine(y) + 4 * x;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// Twice its size with its centre at (10, 10) px: the picture covers x 6..13 and y 8..11.
const KVRenderMatrix kShown(2 << 16, 0, 0, 2 << 16, 200, 200);

TEST(PlayerBitmapCharacter, DrawsCentredOnItsPlacementAndIsHitWhetherPlacedOrAttached)
{
    for (const bool attached : {false, true}) {
        TestMovie movie(1);
        AddTwoColourBitmap(movie);
        if (!attached)
            TestMovie::Place(movie.root, 0, kBitmapId, 1, "")->m_matrix = kShown;
        RecordingPlayer host;
        host.Load(movie);
        host.player.SetBackgroundColor(0x00FF00FF, true);
        host.Frames(1);
        if (attached) {
            KVRenderActionDisplayObject* made = host.player.GetLevelClip(0)->AttachCharacterById(kBitmapId, 10);
            ASSERT_NE(made, nullptr);
            made->SetMatrix(kShown);
        }
        host.player.RedrawAll();
        const KVMemoryDIB& out = host.player.GetRasterizer().GetOutput();
        EXPECT_EQ(PixelAt(out, 7, 9), 0xFF0000u) << attached;
        EXPECT_EQ(PixelAt(out, 12, 10), 0x0000FFu) << attached;
        // A pixel clear of the picture's edges (which the view's rounding may touch by a sample).
        for (auto [x, y] : {std::pair{4, 9}, {15, 9}, {10, 6}, {10, 13}})
            EXPECT_EQ(PixelAt(out, x, y), 0x00FF00u) << attached << " " << x << "," << y;

        KVRenderActionDisplayObject* hit = host.player.HitTest(7 * 20 + 10, 9 * 20 + 10);
        ASSERT_NE(hit, nullptr) << attached;
        EXPECT_EQ(hit->GetDefinition(), movie.GetDictionary()->Lookup(kBitmapId));
        EXPECT_TRUE(host.player.HitTestObjectAtPoint(hit, 13 * 20 + 10, 11 * 20 + 10)) << attached;
        EXPECT_FALSE(host.player.HitTestObjectAtPoint(hit, 15 * 20, 9 * 20)) << attached;
        EXPECT_EQ(host.player.HitTest(15 * 20, 9 * 20), nullptr) << attached;
    }
}

// A bitmap as a timeline mask: a yellow stage-wide square shows only inside the picture's rectangle.
TEST(PlayerBitmapCharacter, MasksWithItsRectangle)
{
    TestMovie movie(1);
    AddTwoColourBitmap(movie);
    movie.NewSquare(1, 800, 0xFFFF00FF);
    KVRenderPlaceObject* mask = TestMovie::Place(movie.root, 0, kBitmapId, 1, "");
    mask->m_matrix = kShown;
    mask->m_flags |= KVRenderPlaceObject::kHasClipDepth;
    mask->m_clipDepth = 2;
    TestMovie::Place(movie.root, 0, 1, 2, "", 0, 0);
    RecordingPlayer host;
    host.Load(movie);
    host.player.SetBackgroundColor(0xFFFFFFFF, true);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& out = host.player.GetRasterizer().GetOutput();
    EXPECT_EQ(PixelAt(out, 7, 9), 0xFFFF00u);
    EXPECT_EQ(PixelAt(out, 12, 10), 0xFFFF00u);
    EXPECT_EQ(PixelAt(out, 4, 9), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(out, 10, 13), 0xFFFFFFu);
    ExpectMatchesPlayerGolden(out, "bitmap_mask.png");
}

} // namespace
} // namespace kvtest
