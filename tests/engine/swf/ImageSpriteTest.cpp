// A picture added to a dictionary as an exported sprite shows the picture when placed.
#include "core/pixels/KVMemoryDIB.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "tests/engine/player/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

// A picture of 4 x 2 pixels: red on the left half, blue on the right.
void FillTwoColours(KVMemoryDIB& picture)
{
    picture.Create(4, 2, 32);
    for (int32_t y = 0; y < 2; ++y) {
        uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < 4; ++x) {
            uint8_t* p = row + 4 * x;
            p[0] = x < 2 ? 0 : 255;   // blue
            p[1] = 0;
            p[2] = x < 2 ? 255 : 0;   // red
            p[3] = 255;
        }
    }
}

uint32_t PixelAt(const KVMemoryDIB& surface, int32_t x, int32_t y)
{
    const uint8_t* p = surface.GetScanLine(y) + 4 * x;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

TEST(ImageSprite, PlacedSpriteShowsThePictureAtOnePixelATexel)
{
    TestMovie movie(1);
    KVRenderDictionary* dictionary = movie.GetDictionary();
    KVMemoryDIB picture;
    FillTwoColours(picture);
    KVRenderSpriteDef* sprite = dictionary->AddImageSprite(picture, KVString(u"picture"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(dictionary->LookupName(KVString(u"picture")), sprite);
    EXPECT_EQ(dictionary->GetCount(), 4);   // root, bitmap, shape, sprite

    // Placed 10 pixels in, scaled 4 times.
    KVRenderPlaceObject* place = TestMovie::Place(movie.root, 0, sprite->GetCharacterId(), 1, "shown", 200, 200);
    place->m_matrix = KVRenderMatrix(4 << 16, 0, 0, 4 << 16, 200, 200);
    RecordingPlayer recording;
    recording.Load(movie);
    recording.player.SetBackgroundColor(0x00FF00FF, true);
    recording.Frames(1);
    recording.player.RedrawAll();
    const KVMemoryDIB& out = recording.player.GetRasterizer().GetOutput();
    EXPECT_EQ(PixelAt(out, 13, 13), 0xFF0000u);
    EXPECT_EQ(PixelAt(out, 23, 15), 0x0000FFu);
    EXPECT_EQ(PixelAt(out, 5, 5), 0x00FF00u);
    EXPECT_EQ(PixelAt(out, 30, 13), 0x00FF00u);
}

TEST(ImageSprite, PictureWithoutPixelsAddsNothing)
{
    TestMovie movie(1);
    KVMemoryDIB empty;
    EXPECT_EQ(movie.GetDictionary()->AddImageSprite(empty, KVString(u"none")), nullptr);
    EXPECT_EQ(movie.GetDictionary()->GetCount(), 1);
    EXPECT_EQ(movie.GetDictionary()->LookupName(KVString(u"none")), nullptr);
}

} // namespace
} // namespace kvtest
