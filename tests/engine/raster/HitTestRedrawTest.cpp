// Hit tests draw apart from the stage: the pending dirty region and the stage's pixels stay as they were.
#include <gtest/gtest.h>

#include "core/pixels/KVMemoryDIB.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

std::vector<uint8_t> Pixels(KVMemoryDIB& output)
{
    return std::vector<uint8_t>(output.GetBits(), output.GetBits() + output.GetImageSize());
}

uint8_t* PixelPtr(KVMemoryDIB& output, int32_t x, int32_t y)
{
    return output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
}

// 40 × 30 px stage: a red 6 px square at (1, 1) px (depth 1) and a blue one at (30, 20) px (depth 2).
void BuildCorners(TestMovie& movie)
{
    movie.NewSquare(1, 120, 0xFF0000FF);
    movie.NewSquare(2, 120, 0x0000FFFF);
    TestMovie::Place(movie.root, 0, 1, 1, "", 20, 20);
    TestMovie::Place(movie.root, 0, 2, 2, "", 600, 400);
}

KVRenderActionDisplayObject* AtDepth(RecordingPlayer& host, int32_t swfDepth)
{
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    return root ? root->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(swfDepth)) : nullptr;
}

TEST(HitTestRedraw, HitTestsLeaveThePendingRegionAndTheNextDrawMatchesAFullRedraw)
{
    TestMovie movie(1);
    BuildCorners(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    KVRenderActionDisplayObject* red = AtDepth(host, 1);
    KVRenderActionDisplayObject* blue = AtDepth(host, 2);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // A mark far from the change shows whether a pass repainted everything.
    PixelPtr(output, 20, 15)[1] = 7;
    KVRenderMatrix moved = blue->GetMatrix();
    moved.tx += 40;
    blue->SetMatrix(moved);
    const KVRect dirty = host.player.GetDirtyRect();
    const std::vector<KVRect> dirtyRects = host.player.GetDirtyRects();
    const KVRect redDrawn = red->GetDrawnBounds(), blueDrawn = blue->GetDrawnBounds();
    const std::vector<uint8_t> before = Pixels(output);

    // The root answers through its children; a child only for its own shape.
    KVRenderActionDisplayObject* root = host.player.GetLevelClip(0);
    struct Case {
        KVRenderActionDisplayObject* object;
        int32_t x, y;
        bool hit;
    };
    const Case cases[] = {
        {root, 700, 460, true},  // the blue square where it moved to
        {root, 400, 300, false}, // the empty middle
        {red, 80, 80, true},
        {red, 700, 460, false},
        {blue, 610, 410, false}, // where it was drawn last, no longer there
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.player.HitTestObjectAtPoint(c.object, c.x, c.y), c.hit) << c.x << "," << c.y;

    EXPECT_EQ(host.player.GetDirtyRect(), dirty);
    EXPECT_TRUE(host.player.GetDirtyRects() == dirtyRects);
    // Where each object was last drawn still names the area the next pass repaints for it.
    EXPECT_EQ(red->GetDrawnBounds(), redDrawn);
    EXPECT_EQ(blue->GetDrawnBounds(), blueDrawn);
    EXPECT_TRUE(Pixels(output) == before);

    host.player.DrawInvalid();
    EXPECT_EQ(PixelPtr(output, 20, 15)[1], 7);
    PixelPtr(output, 20, 15)[1] = 255;
    TestMovie fresh(1);
    BuildCorners(fresh);
    RecordingPlayer full;
    full.Load(fresh);
    full.Frames(1);
    AtDepth(full, 2)->SetMatrix(moved);
    full.player.RedrawAll();
    EXPECT_TRUE(Pixels(output) == Pixels(full.player.GetRasterizer().GetOutput()));
}

} // namespace
} // namespace kvtest
