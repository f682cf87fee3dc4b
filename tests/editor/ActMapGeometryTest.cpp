// The act map's geometry as tables: pan limits, zoom steps and the zones beside an act.
#include <gtest/gtest.h>

#include "editor/KVActMapGeometry.h"

namespace {

using namespace kvactmap;

TEST(ActMapGeometry, PanLimits)
{
    struct Case {
        int w, h, mapRight;
        int minX, maxX, maxY;
    };
    const Case cases[] = {
        {800, 600, 500, -420, 720, 540},
        {805, 607, 0, 80, 724, 546},  // integer divisions
        {100, 100, 2000, -1990, 90, 90},
    };
    for (const Case& c : cases) {
        const PanLimits limits = ComputePanLimits(c.w, c.h, c.mapRight);
        EXPECT_EQ(limits.minX, c.minX);
        EXPECT_EQ(limits.maxX, c.maxX);
        EXPECT_EQ(limits.minY, 0) << "never above the top of the view";
        EXPECT_EQ(limits.maxY, c.maxY);
    }
    const PanLimits limits = ComputePanLimits(800, 600, 500);
    struct Clamp {
        KVPoint in, out;
    };
    const Clamp clamps[] = {
        {{0, 0}, {0, 0}}, {{-1000, -5}, {-420, 0}}, {{900, 900}, {720, 540}}, {{100, 200}, {100, 200}},
    };
    for (const Clamp& c : clamps) {
        const KVPoint out = ClampOrigin(c.in, limits);
        EXPECT_EQ(out.x, c.out.x);
        EXPECT_EQ(out.y, c.out.y);
    }
}

TEST(ActMapGeometry, ZoomStepsEaseInTenAndOutInNine)
{
    const auto in = ZoomFrames(true);
    ASSERT_EQ(in.size(), 10u);
    EXPECT_DOUBLE_EQ(in.front().scale, 1.0);
    EXPECT_DOUBLE_EQ(in.front().opacity, 0.0);
    EXPECT_DOUBLE_EQ(in[5].opacity, 0.5);
    EXPECT_DOUBLE_EQ(in.back().scale, 0.05);
    EXPECT_DOUBLE_EQ(in.back().opacity, 1.0);
    for (size_t i = 1; i < in.size(); ++i) {
        EXPECT_LE(in[i].scale, in[i - 1].scale);
        EXPECT_GE(in[i].opacity, in[i - 1].opacity);
    }
    const auto out = ZoomFrames(false);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_DOUBLE_EQ(out.front().scale, 0.05);
    EXPECT_DOUBLE_EQ(out.front().opacity, 1.0);
    EXPECT_GT(out.back().scale, 0.9);
}

TEST(ActMapGeometry, ZonesBesideAnAct)
{
    const KVRect act(100, 50, 180, 110);  // height 60
    struct Case {
        KVRect zone;
        KVRect expected;
    };
    const Case cases[] = {
        {NextActZone(act), KVRect(180, 50, 210, 110)},
        {InsertBeforeZone(act), KVRect(70, 50, 100, 110)},
        {BesideBand(act), KVRect(100, 38, 180, 50)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.zone.left, c.expected.left);
        EXPECT_EQ(c.zone.top, c.expected.top);
        EXPECT_EQ(c.zone.right, c.expected.right);
        EXPECT_EQ(c.zone.bottom, c.expected.bottom);
    }
    EXPECT_TRUE(Contains(act, KVPoint(100, 50)));
    EXPECT_FALSE(Contains(act, KVPoint(180, 50)));
}

} // namespace
