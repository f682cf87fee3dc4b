// Fixed-point sine, cosine and arctangent at the angles the drawing code depends on.
#include "core/geometry/KVFixedTrig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr int32_t kOne = 0x10000;
int32_t Deg(int32_t d) { return FixedDegrees(d, 16); }
} // namespace

TEST(FixedTrig, SineAndCosineAtRightAngles)
{
    struct Case { int32_t degrees; int32_t sine; int32_t cosine; };
    const Case cases[] = {
        {0, 0, kOne}, {90, kOne, 0}, {180, 0, -kOne}, {270, -kOne, 0}, {360, 0, kOne},
        {-90, -kOne, 0}, {-360, 0, kOne}, {450, kOne, 0}, {720, 0, kOne},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedSin(Deg(c.degrees), 16, 16), c.sine) << c.degrees;
        EXPECT_EQ(FixedCos(Deg(c.degrees), 16, 16), c.cosine) << c.degrees;
    }
}

// Between table entries the interpolation covers only a quarter of the gap, so values stay within
// three quarters of one quarter-degree step of the true curve; stored rotations depend on that.
TEST(FixedTrig, SineFollowsTheCurveEverywhere)
{
    for (int32_t tenth = -7200; tenth <= 7200; tenth += 37) {
        const double degrees = tenth / 10.0;
        const int32_t angle = static_cast<int32_t>(std::lround(degrees * 65536.0));
        EXPECT_NEAR(FixedSin(angle, 16, 16) / 65536.0, std::sin(degrees * M_PI / 180.0), 3.5e-3) << degrees;
        EXPECT_NEAR(FixedCos(angle, 16, 16) / 65536.0, std::cos(degrees * M_PI / 180.0), 3.5e-3) << degrees;
    }
}

TEST(FixedTrig, ArctangentAtKnownRatios)
{
    EXPECT_EQ(FixedAtanRatio(kOne, 16, 16), 45 * 65536);
    EXPECT_EQ(FixedAtan2(kOne, -kOne, 16, 16), Deg(135));
    EXPECT_EQ(FixedAtan2(-kOne, -kOne, 16, 16), Deg(-135));
    EXPECT_EQ(FixedAtan2(0, 0, 16, 16), Deg(90));
    EXPECT_EQ(FixedAtan2(-5, 0, 16, 16), Deg(-90));
    EXPECT_EQ(FixedAtan(-kOne, 16, 16), Deg(-45));
}

TEST(FixedTrig, ArctangentFollowsTheCurve)
{
    for (double ratio = -40.0; ratio <= 40.0; ratio += 0.173) {
        const int32_t fixed = static_cast<int32_t>(std::lround(ratio * 65536.0));
        EXPECT_NEAR(FixedAtan(fixed, 16, 16) / 65536.0, std::atan(ratio) * 180.0 / M_PI, 2e-3) << ratio;
    }
    // A steep ratio beyond 32 bits stays in its quadrant.
    EXPECT_NEAR(FixedAtan2(0x7FFF0000, 1, 16, 16) / 65536.0, 90.0, 1e-2);
    EXPECT_NEAR(FixedAtan2(0x7FFF0000, -1, 16, 16) / 65536.0, 90.0, 1e-2);
}
