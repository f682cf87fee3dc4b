// Hit tests draw apart from the stage: the pending dirty region and the stage's pixels stay as they were.
#include <gtest/gtest.h>

#include "tests/engine/raster/CornersScene.h"

namespace kvtest {
namespace {

TEST(HitTestRedraw, HitTestsLeaveThePendingRegionAndTheNextDrawMatchesAFullRedraw)
{
    TestMovie movie(1);
    RecordingPlayer host;
    KVMemoryDIB& output = ShowCorners(movie, host);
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
    EXPECT_TRUE(Pixels(output) == CornersRedrawnWhole(moved));
}

} // namespace
} // namespace kvtest
