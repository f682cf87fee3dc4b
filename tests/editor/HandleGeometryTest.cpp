// The stage handles as tables: points to handle codes, codes to cursors and gestures, rotation
// snapping, and resize gestures to scales and offsets.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/KVStageHandleGeometry.h"

namespace {

using G = KVStageHandleGeometry;

// An unrotated 200 x 100 actor whose top-left corner is at (100, 100) in window pixels.
const G::Points kWindow = G::HandlePoints(100, 100, 300, 200);

TEST(HandleGeometryTest, PointsHitTheirCodes)
{
    struct Case {
        KVPoint point;
        bool inside;
        int code;
    };
    const Case cases[] = {
        {{100, 200}, false, 1},   // bottom-left corner
        {{200, 200}, false, 2},   // bottom middle
        {{300, 200}, false, 3},   // bottom-right
        {{300, 150}, false, 4},   // right middle
        {{300, 100}, false, 5},   // top-right
        {{200, 100}, false, 6},   // top middle
        {{100, 100}, false, 7},   // top-left
        {{100, 150}, false, 8},   // left middle
        {{102, 202}, false, 1},   // right and bottom edges of a box are exclusive...
        {{103, 203}, false, 9},   // ...so this lies outside the corner box, in its rotation zone
        {{91, 190}, false, 9},    // rotation zone of the bottom-left corner: outward in x, up in y
        {{91, 96}, false, 12},    // top-left: outward in x, down in y
        {{309, 190}, false, 10},  // bottom-right
        {{309, 96}, false, 11},   // top-right
        {{93, 150}, false, 16},   // 7 pixels left of the left middle: outside the actor
        {{307, 150}, false, 14},  // beside the right middle
        {{200, 107}, true, 15},   // 7 pixels below the top middle: inside, yet an edge zone
        {{200, 193}, true, 13},   // above the bottom middle
        {{150, 150}, true, -1},   // inside the actor: move
        {{150, 150}, false, 0},   // the same point outside any clip: nothing
        {{400, 400}, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::HitTest(kWindow, c.point, [&] { return c.inside; }), c.code)
            << "at " << c.point.x << "," << c.point.y;
}

TEST(HandleGeometryTest, CodesGiveCursorsAndGestures)
{
    struct Case {
        int code;
        uint32_t cursor;
        uint32_t gesture;
    };
    const Case cases[] = {
        {1, 329, G::kResizeBit}, {5, 329, G::kResizeBit}, {2, 330, G::kResizeBit}, {6, 330, G::kResizeBit},
        {3, 331, G::kResizeBit}, {7, 331, G::kResizeBit}, {4, 336, G::kResizeBit}, {8, 336, G::kResizeBit},
        {9, 332, G::kRotateBit}, {12, 332, G::kRotateBit}, {13, 0, G::kEdgeBit},   {16, 0, G::kEdgeBit},
        {-1, 387, G::kMoveBit},  {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(G::CursorId(c.code), c.cursor) << c.code;
        EXPECT_EQ(G::GestureBit(c.code), c.gesture) << c.code;
    }
}

TEST(HandleGeometryTest, RotationSnapsTheTotalAngle)
{
    struct Case {
        double angle, step, snapped;
    };
    const Case cases[] = {
        {30.0, 22.5, 22.5}, {30.0, 5.0, 30.0}, {-7.4, 5.0, -5.0}, {-7.6, 5.0, -10.0},
        {2.4, 5.0, 0.0},    {2.5, 5.0, 5.0},   {33.8, 22.5, 45.0}, {0.0, 22.5, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(G::SnapAngle(c.angle, c.step), c.snapped) << c.angle << " by " << c.step;
}

TEST(HandleGeometryTest, DragAngleAddsToTheRotationAtPressAndIgnoresDegenerateVectors)
{
    const KVFloatPoint centre{0, 0};
    // A quarter turn clockwise on the screen (y grows downwards).
    const std::optional<double> quarter = G::DragAngle({10, 0}, {0, 10}, centre, 15.0);
    ASSERT_TRUE(quarter);
    EXPECT_NEAR(*quarter, 105.0, 1e-4);
    const std::optional<double> back = G::DragAngle({0, 10}, {10, 0}, centre, 0.0);
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, -90.0, 1e-4);
    EXPECT_FALSE(G::DragAngle({0, 0}, {10, 0}, centre, 0.0)) << "press on the centre";
    EXPECT_FALSE(G::DragAngle({10, 0}, {20, 0}, centre, 0.0)) << "no turn";
}

TEST(HandleGeometryTest, ResizeGesturesGiveScalesAndOffsets)
{
    // Local bounds 200 x 100 around the registration point at the centre.
    const G::Points local = G::HandlePoints(-100, -50, 100, 50);
    const KVFloatPoint origin{0, 0};
    struct Case {
        const char* name;
        int code;
        int32_t dx, dy;
        bool shift, ctrl;
        double sx, sy, offsetX, offsetY;
    };
    const Case cases[] = {
        {"right middle widens", 4, 40, 0, false, false, 1.2, 1.0, 20, 0},
        {"right middle with Shift keeps the aspect", 4, 40, 0, true, false, 1.2, 1.2, 20, 0},
        {"right middle with Ctrl grows both sides", 4, 40, 0, false, true, 1.4, 1.0, 0, 0},
        {"left middle past the right side mirrors", 8, 300, 0, false, false, -0.5, 1.0, 150, 0},
        {"left middle past the right side with Shift mirrors along x only", 8, 300, 0, true, false, -0.5, 0.5, 150, 0},
        {"top middle", 6, 5, -20, false, false, 1.0, 1.2, 0, -10},
        {"bottom-right corner", 3, 20, 10, false, false, 1.1, 1.1, 10, 5},
        {"bottom-right corner with Shift follows x", 3, 40, 0, true, false, 1.2, 1.2, 20, 10},
        {"top-left corner with Ctrl", 7, -10, -10, false, true, 1.1, 1.2, 0, 0},
        {"move", -1, 13, -7, false, false, 1.0, 1.0, 13, -7},
        {"move ignores Ctrl", -1, 13, -7, false, true, 1.0, 1.0, 13, -7},
    };
    for (const Case& c : cases) {
        const std::optional<KVStageResize> r = G::Resize(c.code, local, c.dx, c.dy, c.shift, c.ctrl, origin);
        ASSERT_TRUE(r) << c.name;
        EXPECT_NEAR(r->sx, c.sx, 1e-9) << c.name;
        EXPECT_NEAR(r->sy, c.sy, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(r->offsetX, c.offsetX) << c.name;
        EXPECT_DOUBLE_EQ(r->offsetY, c.offsetY) << c.name;
    }
}

TEST(HandleGeometryTest, ScalingKeepsTheOppositeSideAroundAnOffCentreRegistration)
{
    // Bounds from (0, 0) to (200, 100) with the registration point at the top-left corner.
    const G::Points local = G::HandlePoints(0, 0, 200, 100);
    const std::optional<KVStageResize> r = G::Resize(4, local, 40, 0, false, false, {0, 0});
    ASSERT_TRUE(r);
    // New left edge: offset + sx * 0 stays at 0; new right edge at 240.
    EXPECT_DOUBLE_EQ(r->offsetX + r->sx * 0, 0);
    EXPECT_DOUBLE_EQ(r->offsetX + r->sx * 200, 240);
}

TEST(HandleGeometryTest, ZeroSizeRefusesResizeButNotMove)
{
    const G::Points flat = G::HandlePoints(0, 10, 200, 10);
    const G::Points thin = G::HandlePoints(5, 0, 5, 100);
    for (int code = 1; code <= 8; ++code) {
        EXPECT_FALSE(G::Resize(code, flat, 10, 10, false, false, {0, 0})) << code;
        EXPECT_FALSE(G::Resize(code, thin, 10, 10, true, true, {0, 0})) << code;
    }
    EXPECT_TRUE(G::Resize(G::kMove, flat, 10, 10, false, false, {0, 0}));
    for (int code : {0, 9, 12, 13, 16})
        EXPECT_FALSE(G::Resize(code, G::HandlePoints(0, 0, 10, 10), 5, 5, false, false, {0, 0})) << code;
}

} // namespace
