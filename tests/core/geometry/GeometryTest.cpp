// Rectangles, points and the table-driven vector length.
#include "core/geometry/KVRect.h"

#include <gtest/gtest.h>

TEST(Rect, DefaultIsUnsetAndEmpty)
{
    KVRect r;
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(KVRect(0, 0, 0, 0).IsEmpty());
    EXPECT_TRUE(KVRect(0, 0, kKVRectUnset, 0).IsEmpty());
}

TEST(Rect, IntersectDisjointClearsAndEmptyOperandUnsets)
{
    KVRect r;
    EXPECT_FALSE(r.IntersectRect(KVRect(0, 0, 10, 10), KVRect(20, 20, 30, 30)));
    EXPECT_EQ(r, KVRect(0, 0, 0, 0));
    EXPECT_FALSE(r.IntersectRect(KVRect(), KVRect(0, 0, 10, 10)));
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_TRUE(r.IntersectRect(KVRect(0, 0, 10, 10), KVRect(5, -5, 20, 8)));
    EXPECT_EQ(r, KVRect(5, 0, 10, 8));
}

TEST(Rect, UnionIgnoresEmptyOperands)
{
    KVRect r;
    EXPECT_FALSE(r.UnionWith(KVRect(1, 2, 3, 4)));
    EXPECT_EQ(r, KVRect(1, 2, 3, 4));
    r.UnionWith(KVRect());
    EXPECT_EQ(r, KVRect(1, 2, 3, 4));
    r.UnionWith(KVRect(-5, 3, 2, 10));
    EXPECT_EQ(r, KVRect(-5, 2, 3, 10));

    KVRect both(7, 7, 8, 8);
    both.UnionRect(KVRect(), KVRect());
    EXPECT_EQ(both, KVRect(7, 7, 8, 8));
    EXPECT_TRUE(both.UnionRect(KVRect(), KVRect(4, 4, 4, 4)));
}

TEST(Rect, IncludePointGrowsTowardThePoint)
{
    KVRect r;
    EXPECT_TRUE(r.IncludePoint({5, 5}));
    EXPECT_FALSE(r.IncludePoint({-1, 9}));
    EXPECT_EQ(r, KVRect(-1, 5, 5, 9));
}

TEST(Rect, HandlePointsAndValidation)
{
    const KVRect r(0, 0, 10, 20);
    const KVPoint expected[] = {{0, 20}, {10, 20}, {10, 0}, {0, 0}, {5, 20}, {10, 10}, {5, 0}, {0, 10}, {5, 10}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r.GetHandlePoint(i), expected[i]) << i;

    KVRect inverted(10, 0, 0, 5);
    EXPECT_FALSE(inverted.ValidateOrClear());
    EXPECT_EQ(inverted, KVRect(0, 0, 0, 0));
    KVRect normal(10, 8, 0, 5);
    normal.NormalizeRect();
    EXPECT_EQ(normal, KVRect(0, 5, 10, 8));
    EXPECT_EQ(normal.ClampPoint({20, -3}), KVPoint(10, 5));
    EXPECT_TRUE(normal.PtInRect({10, 8}));
    EXPECT_FALSE(normal.PtInRect({11, 8}));
}

TEST(Rect, DivisionTruncatesTowardZero)
{
    struct Case {
        KVRect rect;
        int32_t divisor;
        KVRect expected;
    };
    const Case cases[] = {
        {KVRect(-3, 3, 5, -5), 2, KVRect(-1, 1, 2, -2)},
        {KVRect(-7, 7, 20, -20), -3, KVRect(2, -2, -6, 6)},
        {KVRect(INT32_MIN, 0, INT32_MAX, 1), -1, KVRect(INT32_MIN, 0, -INT32_MAX, -1)},
        {KVRect(10, 20, 30, 40), 0, KVRect(10, 20, 30, 40)},
    };
    for (const Case& c : cases) {
        KVRect rect = c.rect;
        rect /= c.divisor;
        EXPECT_EQ(rect, c.expected) << c.divisor;
    }
}

TEST(Point, LengthFromTheTable)
{
    struct Case { KVPoint p; int32_t length; };
    const Case cases[] = {{{3, 4}, 5}, {{1000, 0}, 1000}, {{0, -1000}, 1000}, {{0, 0}, 0}, {{-300, -400}, 500}};
    for (const Case& c : cases)
        EXPECT_EQ(c.p.GetLength(), c.length) << c.p.x << "," << c.p.y;
    EXPECT_EQ(KVPoint(0, 0).DistanceTo({6, 8}), 10);
}

TEST(Point, FixedPointOperations)
{
    KVPoint p(100, -50);
    p.Scale(0x8000);
    EXPECT_EQ(p, KVPoint(50, -25));
    KVPoint q(200, 0);
    q.Interpolate(KVPoint(0, 100), 0x4000);
    EXPECT_EQ(q, KVPoint(50, 75));
    KVPoint r(3, 4);
    r.ScaleToLength(10);
    EXPECT_EQ(r, KVPoint(6, 8));
    KVPoint tiny(0, 0);
    tiny.ScaleToLength(10);
    EXPECT_EQ(tiny, KVPoint(0, 0));
    EXPECT_EQ(ApproxVectorLength(-4, 3), 6);
    EXPECT_EQ(ApproxHalfDistance({0, 0}, {-9, 4}), 4);
}
