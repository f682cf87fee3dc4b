// The easing equations against values worked out independently from their definitions, and their
// lookup by name.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "presentation/extensions/KVEasingFunction.h"
#include "script/value/KVRenderActionType.h"

namespace kvtest {
namespace {

constexpr double kNaN = kActionNaN;

struct EasingCase {
    const char* name;
    KVEasingFunction equation;
    double t, b, c, d, a, p;
    double expected;
};

// Shown in test listings and failures by its equation and time.
void PrintTo(const EasingCase& c, std::ostream* out)
{
    *out << c.name << " at t=" << c.t;
}

// One point in each half of every equation (b 10, c 90 and b -5, c 40 over d 1000), without a or p.
const EasingCase kHalves[] = {
    {"EaseLinear", EaseLinear, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 37.0},
    {"EaseLinear", EaseLinear, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 23.0},
    {"EaseInQuad", EaseInQuad, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 18.1},
    {"EaseInQuad", EaseInQuad, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 14.599999999999998},
    {"EaseOutQuad", EaseOutQuad, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 55.9},
    {"EaseOutQuad", EaseOutQuad, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 31.4},
    {"EaseInOutQuad", EaseInOutQuad, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 26.2},
    {"EaseInOutQuad", EaseInOutQuad, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 27.799999999999997},
    {"EaseInCubic", EaseInCubic, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 12.43},
    {"EaseInCubic", EaseInCubic, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 8.719999999999997},
    {"EaseOutCubic", EaseOutCubic, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 69.13},
    {"EaseOutCubic", EaseOutCubic, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 33.92},
    {"EaseInOutCubic", EaseInOutCubic, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 19.72},
    {"EaseInOutCubic", EaseInOutCubic, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 30.679999999999993},
    {"EaseInQuart", EaseInQuart, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 10.729},
    {"EaseInQuart", EaseInQuart, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 4.603999999999997},
    {"EaseOutQuart", EaseOutQuart, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 78.391},
    {"EaseOutQuart", EaseOutQuart, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 34.676},
    {"EaseInOutQuart", EaseInOutQuart, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 15.832},
    {"EaseInOutQuart", EaseInOutQuart, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 32.407999999999994},
    {"EaseInQuint", EaseInQuint, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 10.2187},
    {"EaseInQuint", EaseInQuint, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 1.7227999999999977},
    {"EaseOutQuint", EaseOutQuint, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 84.8737},
    {"EaseOutQuint", EaseOutQuint, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 34.9028},
    {"EaseInOutQuint", EaseInOutQuint, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 13.4992},
    {"EaseInOutQuint", EaseInOutQuint, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 33.4448},
    {"EaseInSine", EaseInSine, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 19.809413358849895},
    {"EaseInSine", EaseInSine, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 16.84038110093788},
    {"EaseOutSine", EaseOutSine, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 50.85914602813182},
    {"EaseOutSine", EaseOutSine, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 30.64026152318226},
    {"EaseInOutSine", EaseInOutSine, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 28.549664601646665},
    {"EaseInOutSine", EaseInOutSine, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 26.755706036020648},
    {"EaseInExpo", EaseInExpo, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 10.703125},
    {"EaseInExpo", EaseInExpo, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, -1.7763568394002505e-15},
    {"EaseOutExpo", EaseOutExpo, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 88.75},
    {"EaseOutExpo", EaseOutExpo, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 34.6875},
    {"EaseInOutExpo", EaseInOutExpo, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 12.8125},
    {"EaseInOutExpo", EaseInOutExpo, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 33.75},
    {"EaseInCirc", EaseInCirc, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 14.145471872474891},
    {"EaseInCirc", EaseInCirc, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 6.434286285828602},
    {"EaseOutCirc", EaseOutCirc, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 74.27285585688564},
    {"EaseOutCirc", EaseOutCirc, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 33.157568056677825},
    {"EaseInOutCirc", EaseInOutCirc, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 19.0},
    {"EaseInOutCirc", EaseInOutCirc, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 31.0},
    {"EaseInElastic", EaseInElastic, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 10.703125},
    {"EaseInElastic", EaseInElastic, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, -7.105427357601002e-15},
    {"EaseOutElastic", EaseOutElastic, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 88.75000000000001},
    {"EaseOutElastic", EaseOutElastic, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 34.6875},
    {"EaseInOutElastic", EaseInOutElastic, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 12.812499999999996},
    {"EaseInOutElastic", EaseInOutElastic, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 33.75},
    {"EaseInBack", EaseInBack, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 2.782041399999999},
    {"EaseInBack", EaseInBack, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, -1.2852904000000076},
    {"EaseOutBack", EaseOutBack, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 91.64190340000002},
    {"EaseOutBack", EaseOutBack, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 38.2079816},
    {"EaseInOutBack", EaseInOutBack, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 4.897000000000001},
    {"EaseInOutBack", EaseInOutBack, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 37.268},
    {"EaseInBounce", EaseInBounce, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 16.24374999999999},
    {"EaseInBounce", EaseInBounce, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 7.775000000000002},
    {"EaseOutBounce", EaseOutBounce, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 71.25625},
    {"EaseOutBounce", EaseOutBounce, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 32.225},
    {"EaseInOutBounce", EaseInOutBounce, 300.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 14.050000000000004},
    {"EaseInOutBounce", EaseInOutBounce, 700.0, -5.0, 40.0, 1000.0, kNaN, kNaN, 33.2},
};

// The elastic defaults (a and p of 0) and given values, the back overshoot passed in a, each
// branch of the bounce, the exact ends of expo and in-out elastic, and in-out bounce at d/2.
const EasingCase kSpecialPoints[] = {
    {"EaseInElastic", EaseInElastic, 400.0, 0.0, 100.0, 1000.0, 0.0, 0.0, 1.562499999999879},
    {"EaseInElastic", EaseInElastic, 400.0, 0.0, 100.0, 1000.0, 150.0, 200.0, 1.5625009163276489},
    {"EaseOutElastic", EaseOutElastic, 400.0, 0.0, 100.0, 1000.0, 0.0, 0.0, 103.12500102524425},
    {"EaseInOutElastic", EaseInOutElastic, 400.0, 0.0, 100.0, 1000.0, 0.0, 0.0, -11.746158278927098},
    {"EaseInOutElastic", EaseInOutElastic, 1000.0, 3.0, 100.0, 1000.0, kNaN, kNaN, 103.0},
    {"EaseInBack", EaseInBack, 400.0, 0.0, 100.0, 1000.0, 3.0, kNaN, -22.400000000000002},
    {"EaseOutBack", EaseOutBack, 400.0, 0.0, 100.0, 1000.0, 3.0, kNaN, 121.6},
    {"EaseInOutBack", EaseInOutBack, 400.0, 0.0, 100.0, 1000.0, 3.0, kNaN, -3.6799999999999793},
    {"EaseOutBounce", EaseOutBounce, 300.0, 0.0, 100.0, 1000.0, kNaN, kNaN, 68.06249999999999},
    {"EaseOutBounce", EaseOutBounce, 600.0, 0.0, 100.0, 1000.0, kNaN, kNaN, 77.25},
    {"EaseOutBounce", EaseOutBounce, 850.0, 0.0, 100.0, 1000.0, kNaN, kNaN, 94.51562499999999},
    {"EaseOutBounce", EaseOutBounce, 950.0, 0.0, 100.0, 1000.0, kNaN, kNaN, 98.453125},
    {"EaseInOutBounce", EaseInOutBounce, 500.0, 10.0, 90.0, 1000.0, kNaN, kNaN, 55.0},
    {"EaseInExpo", EaseInExpo, 0.0, 7.0, 90.0, 1000.0, kNaN, kNaN, 7.0},
    {"EaseOutExpo", EaseOutExpo, 1000.0, 7.0, 90.0, 1000.0, kNaN, kNaN, 97.0},
    {"EaseInOutExpo", EaseInOutExpo, 1000.0, 7.0, 90.0, 1000.0, kNaN, kNaN, 97.0},
};

class EasingValues : public testing::TestWithParam<EasingCase> {};

TEST_P(EasingValues, GiveTheExactDouble)
{
    const EasingCase& c = GetParam();
    EXPECT_EQ(c.equation(c.t, c.b, c.c, c.d, c.a, c.p), c.expected)
        << c.name << "(" << c.t << ", " << c.b << ", " << c.c << ", " << c.d << ")";
}

// Each equation appears more than once: its name and the point's number name a case.
std::string EasingCaseName(const testing::TestParamInfo<EasingCase>& info)
{
    return std::string(info.param.name) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Halves, EasingValues, testing::ValuesIn(kHalves), EasingCaseName);
INSTANTIATE_TEST_SUITE_P(SpecialPoints, EasingValues, testing::ValuesIn(kSpecialPoints), EasingCaseName);

struct NamedEquation {
    const char* equation;
    const char* ease;
    KVEasingFunction expected;
};

const NamedEquation kAllEquations[] = {
    {"Linear", "", EaseLinear},
    {"Quad", "In", EaseInQuad},          {"Quad", "Out", EaseOutQuad},          {"Quad", "InOut", EaseInOutQuad},
    {"Cubic", "In", EaseInCubic},        {"Cubic", "Out", EaseOutCubic},        {"Cubic", "InOut", EaseInOutCubic},
    {"Quart", "In", EaseInQuart},        {"Quart", "Out", EaseOutQuart},        {"Quart", "InOut", EaseInOutQuart},
    {"Quint", "In", EaseInQuint},        {"Quint", "Out", EaseOutQuint},        {"Quint", "InOut", EaseInOutQuint},
    {"Sine", "In", EaseInSine},          {"Sine", "Out", EaseOutSine},          {"Sine", "InOut", EaseInOutSine},
    {"Expo", "In", EaseInExpo},          {"Expo", "Out", EaseOutExpo},          {"Expo", "InOut", EaseInOutExpo},
    {"Circ", "In", EaseInCirc},          {"Circ", "Out", EaseOutCirc},          {"Circ", "InOut", EaseInOutCirc},
    {"Elastic", "In", EaseInElastic},    {"Elastic", "Out", EaseOutElastic},    {"Elastic", "InOut", EaseInOutElastic},
    {"Back", "In", EaseInBack},          {"Back", "Out", EaseOutBack},          {"Back", "InOut", EaseInOutBack},
    {"Bounce", "In", EaseInBounce},      {"Bounce", "Out", EaseOutBounce},      {"Bounce", "InOut", EaseInOutBounce},
};

// Up to rounding: the sine family works with single-precision pi and misses by a few millionths.
TEST(EasingFunctions, EveryEquationStartsAtBAndEndsAtBPlusC)
{
    for (const NamedEquation& e : kAllEquations) {
        KVEasingFunction f = e.expected;
        EXPECT_NEAR(f(0, 10, 90, 1000, kNaN, kNaN), 10, 1e-5) << e.equation << " " << e.ease;
        EXPECT_NEAR(f(1000, 10, 90, 1000, kNaN, kNaN), 100, 1e-5) << e.equation << " " << e.ease;
    }
}

TEST(EasingFunctions, LookupFindsEachEquationByItsNames)
{
    for (const NamedEquation& e : kAllEquations)
        EXPECT_EQ(LookupEasingFunction(KVString::FromUtf8(e.equation), KVString::FromUtf8(e.ease)), e.expected)
            << e.equation << " " << e.ease;
}

TEST(EasingFunctions, LookupIgnoresCaseAndFallsBackToLinear)
{
    const NamedEquation cases[] = {
        {"bounce", "inout", EaseInOutBounce},
        {"ELASTIC", "oUt", EaseOutElastic},
        {"Linear", "InOut", EaseLinear},
        {"Bounce", "Sideways", EaseLinear},
        {"Bounce", "", EaseLinear},
        {"Wobble", "In", EaseLinear},
        {"", "", EaseLinear},
        {"Quad ", "In", EaseLinear},
    };
    for (const NamedEquation& e : cases)
        EXPECT_EQ(LookupEasingFunction(KVString::FromUtf8(e.equation), KVString::FromUtf8(e.ease)), e.expected)
            << "'" << e.equation << "' '" << e.ease << "'";
}

TEST(EasingFunctions, MissingParametersTakeTheirDefaults)
{
    // Back: NaN (a missing s) is the usual overshoot, in-out its own 1.5 * 1.525.
    EXPECT_EQ(EaseInBack(400, 0, 100, 1000, kNaN, kNaN), EaseInBack(400, 0, 100, 1000, 1.70158, kNaN));
    EXPECT_EQ(EaseOutBack(400, 0, 100, 1000, kNaN, kNaN), EaseOutBack(400, 0, 100, 1000, 1.70158, kNaN));
    EXPECT_EQ(EaseInOutBack(400, 0, 100, 1000, kNaN, kNaN), EaseInOutBack(400, 0, 100, 1000, 1.5, kNaN));
    // Elastic: a period of 0 is 0.3 d, an amplitude below |c| is c.
    EXPECT_EQ(EaseInElastic(400, 0, 100, 1000, 0, 0), EaseInElastic(400, 0, 100, 1000, 50, 300));
    EXPECT_EQ(EaseInElastic(400, 0, 100, 1000, kNaN, 0), EaseInElastic(400, 0, 100, 1000, 50, 300));
    EXPECT_NE(EaseInElastic(400, 0, 100, 1000, 150, 0), EaseInElastic(400, 0, 100, 1000, 50, 300));
    // A NaN period is used as it is, not replaced.
    EXPECT_NE(EaseInElastic(400, 0, 100, 1000, 0, kNaN), EaseInElastic(400, 0, 100, 1000, 0, 0));
}

TEST(EasingFunctions, AZeroDurationGivesWhatDivisionGives)
{
    EXPECT_TRUE(std::isnan(EaseLinear(0, 10, 90, 0, kNaN, kNaN)));
    EXPECT_EQ(EaseLinear(5, 10, 90, 0, kNaN, kNaN), std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace kvtest
