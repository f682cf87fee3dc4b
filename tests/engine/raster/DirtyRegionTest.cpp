// The player's dirty region: what is invalidated, and draws that repaint only that.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/raster/CornersScene.h"

namespace kvtest {
namespace {

TEST(DirtyRegion, InvalidatedRectanglesGatherIntoAUnionAndAList)
{
    KVRenderer player;
    struct Case {
        KVRect rect;
        bool counts;
    };
    const Case cases[] = {
        {KVRect(100, 100, 100, 100), false}, // a single point
        {KVRect(), false},                   // unset
        {KVRect(100, 100, 100, 200), true},  // zero width, some height
        {KVRect(5000, 4000, 5200, 4100), true},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        player.InvalidateRect(c.rect);
        expected += c.counts ? 1 : 0;
        EXPECT_EQ(player.GetDirtyRects().size(), expected);
    }
    EXPECT_EQ(player.GetDirtyRect(), KVRect(100, 100, 5200, 4100));
}

TEST(DirtyRegion, PastTheLimitOfPiecesEveryRectangleStaysCovered)
{
    // Many small changes before one pass (a movie redrawing its buttons): none may be dropped.
    KVRenderer player;
    std::vector<KVRect> invalidated;
    for (int32_t i = 0; i < 600; ++i) {
        const KVRect rect(i * 40, (i % 7) * 300, i * 40 + 20, (i % 7) * 300 + 20);
        player.InvalidateRect(rect);
        invalidated.push_back(rect);
    }
    const std::vector<KVRect>& pieces = player.GetDirtyRects();
    EXPECT_LE(pieces.size(), 256u);
    for (const KVRect& rect : invalidated) {
        const bool covered = std::any_of(pieces.begin(), pieces.end(), [&](const KVRect& piece) {
            return piece.left <= rect.left && piece.top <= rect.top && piece.right >= rect.right &&
                   piece.bottom >= rect.bottom;
        });
        EXPECT_TRUE(covered) << rect.left << "," << rect.top;
    }
}

TEST(DirtyRegion, DrawsOnlyWhatIsPendingAndNothingOutsideTheView)
{
    TestMovie movie(1);
    RecordingPlayer host;
    KVMemoryDIB& output = ShowCorners(movie, host);
    // Nothing pending: nothing drawn, the unset rectangle back.
    PixelPtr(output, 20, 15)[0] = 7;
    EXPECT_EQ(host.player.DrawInvalid().left, kKVRectUnset);
    EXPECT_EQ(PixelPtr(output, 20, 15)[0], 7);
    // Wholly outside the view: nothing drawn, the region emptied, an empty rectangle back.
    host.player.InvalidateRect(KVRect(-9000, -9000, -8000, -8000));
    EXPECT_EQ(host.player.DrawInvalid(), KVRect(0, 0, 0, 0));
    EXPECT_FALSE(host.player.IsDirty());
    EXPECT_EQ(PixelPtr(output, 20, 15)[0], 7);
}

TEST(DirtyRegion, ACornerChangeRepaintsThatCornerAndMatchesAFullRedraw)
{
    TestMovie movie(1);
    RecordingPlayer host;
    KVMemoryDIB& output = ShowCorners(movie, host);
    // A mark far from the change must survive the next pass.
    PixelPtr(output, 20, 15)[1] = 7;
    KVRenderActionDisplayObject* blue = AtDepth(host, 2);
    ASSERT_NE(blue, nullptr);
    KVRenderMatrix moved = blue->GetMatrix();
    moved.tx += 40;
    blue->SetMatrix(moved);
    const KVRect drawn = host.player.DrawInvalid();
    EXPECT_GE(drawn.left, 26);
    EXPECT_GE(drawn.top, 16);
    EXPECT_EQ(PixelPtr(output, 20, 15)[1], 7);
    PixelPtr(output, 20, 15)[1] = 255;

    // The same state drawn whole.
    EXPECT_EQ(Pixels(output), CornersRedrawnWhole(moved));

    // Two changes in opposite corners: both repainted, the space between them left alone.
    PixelPtr(output, 20, 15)[1] = 7;
    KVRenderActionDisplayObject* red = AtDepth(host, 1);
    KVRenderMatrix redMoved = red->GetMatrix();
    redMoved.ty += 20;
    red->SetMatrix(redMoved);
    moved.tx -= 40;
    blue->SetMatrix(moved);
    host.player.DrawInvalid();
    EXPECT_EQ(PixelPtr(output, 20, 15)[1], 7);
    EXPECT_EQ(PixelPtr(output, 2, 7)[2], 255);
    EXPECT_EQ(PixelPtr(output, 2, 7)[0], 0);
}

} // namespace
} // namespace kvtest
