// The timeline's geometry as tables: bars, ruler ticks, hit zones, splitter limits, retiming.
#include <gtest/gtest.h>

#include "editor/KVTimelineGeometry.h"

namespace {

using namespace kvtimeline;

TEST(TimelineGeometry, BarsAtOneHundredPixelsASecond)
{
    struct Case {
        uint32_t start, duration;
        int x1, x2;
    };
    const Case cases[] = {
        {0, 1000, 0, 100},
        {1500, 500, 150, 200},
        {1234, 1000, 123, 223},  // truncated, not rounded
        {2000, 0, 200, 350},     // zero duration: 150 pixels
        {0, 0, 0, 150},
        {5, 4, 0, 0},            // 0.9 pixels: not zero duration, so no 150-pixel bar
    };
    for (const Case& c : cases) {
        const BarSpan span = ActionBarSpan(c.start, c.duration);
        EXPECT_EQ(span.x1, c.x1) << c.start << "+" << c.duration;
        EXPECT_EQ(span.x2, c.x2) << c.start << "+" << c.duration;
    }
    EXPECT_EQ(ContentWidth(0.0), 150);
    EXPECT_EQ(ContentWidth(2.519), 401);
}

TEST(TimelineGeometry, RulerTicksStopAtTheLengthAndTheRightEdge)
{
    struct Case {
        int barLeft, scroll;
        double length;
        int right;
        std::vector<int> xs;
        std::vector<bool> labelled;
    };
    const Case cases[] = {
        {155, 0, 1.0, 1000, {155, 205, 255}, {true, false, true}},
        {155, 0, 3.0, 260, {155, 205, 255}, {true, false, true}},
        {155, 60, 2.0, 1000, {195, 245, 295}, {true, false, true}},  // none left of the bar area
        {155, 0, 0.0, 1000, {155}, {true}},
    };
    for (const Case& c : cases) {
        const auto ticks = RulerTicks(c.barLeft, c.scroll, c.length, c.right);
        ASSERT_EQ(ticks.size(), c.xs.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].x, c.xs[i]);
            EXPECT_EQ(ticks[i].labelled, c.labelled[i]);
        }
    }
    const auto ticks = RulerTicks(155, 60, 2.0, 1000);
    EXPECT_DOUBLE_EQ(ticks[0].seconds, 1.0);
    EXPECT_DOUBLE_EQ(ticks[1].seconds, 1.5);
}

TEST(TimelineGeometry, ActorRowZones)
{
    struct Case {
        int x;
        RowZone zone;
    };
    const int w = 150;
    const Case cases[] = {
        {0, RowZone::Name},     {79, RowZone::Name},     {80, RowZone::Hide},     {99, RowZone::Hide},
        {100, RowZone::Lock},   {119, RowZone::Lock},    {120, RowZone::Master},  {141, RowZone::Master},
        {142, RowZone::Splitter}, {150, RowZone::Splitter}, {151, RowZone::Name},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActorRowZone(c.x, w), c.zone) << c.x;
}

TEST(TimelineGeometry, SplitterLimitsAndRetiming)
{
    // Zone 144..150 in a 600-pixel client.
    EXPECT_TRUE(SplitterMoveAllowed(144, 150, -62, 600));
    EXPECT_FALSE(SplitterMoveAllowed(144, 150, -63, 600)) << "the column keeps 88 pixels";
    EXPECT_TRUE(SplitterMoveAllowed(144, 150, 350, 600));
    EXPECT_FALSE(SplitterMoveAllowed(144, 150, 351, 600)) << "100 pixels stay right of it";

    struct Retime {
        uint32_t start;
        int dx;
        uint32_t ms;
    };
    const Retime cases[] = {{1000, 50, 1500}, {1000, -150, 0}, {500, -49, 10}, {333, 1, 343}, {0, -10, 0}, {1000, 14, 1140}};
    for (const Retime& c : cases)
        EXPECT_EQ(RetimedStart(c.start, c.dx), c.ms) << c.start << " " << c.dx;

    EXPECT_DOUBLE_EQ(PointerTime(100, 155, 0), 0.0);
    EXPECT_DOUBLE_EQ(PointerTime(305, 155, 50), 2.0);
    EXPECT_EQ(ClampScroll(-5, 400, 300), 0);
    EXPECT_EQ(ClampScroll(500, 400, 300), 101);
    EXPECT_EQ(ClampScroll(10, 100, 300), 0);
}

TEST(TimelineGeometry, ColoursByKind)
{
    EXPECT_EQ(ColoursOfKind(1).dark, 0x006000);
    EXPECT_EQ(ColoursOfKind(1).light, 0xA0E0A0);
    EXPECT_EQ(ColoursOfKind(6).labelId, 806u);
    EXPECT_EQ(ColoursOfKind(22).dark, kDarkShadow);
    EXPECT_EQ(ColoursOfKind(1000).light, 0xE0A0A0);
    EXPECT_EQ(ColoursOfKind(99).dark, kButtonShadow) << "unknown kinds: button shadow and face";
}

} // namespace
