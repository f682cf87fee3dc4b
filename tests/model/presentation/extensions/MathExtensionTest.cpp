// The easing natives of Math and the "__KVMath" class, called from a movie's script.
#include <string>

#include <gtest/gtest.h>

#include "presentation/extensions/KVEasingFunction.h"
#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"
#include "tests/model/presentation/extensions/ScriptExtensionCase.h"

namespace kvtest {
namespace {

constexpr double kNaN = kActionNaN;

struct NativeCase {
    const char* name;
    KVEasingFunction equation;
    int arguments; // how many of t, b, c, d, a, p the native reads
};

const NativeCase kNatives[] = {
    {"KVLinearTween", EaseLinear, 4},
    {"KVEaseInQuad", EaseInQuad, 4},           {"KVEaseOutQuad", EaseOutQuad, 4},
    {"KVEaseInOutQuad", EaseInOutQuad, 4},     {"KVEaseInCubic", EaseInCubic, 4},
    {"KVEaseOutCubic", EaseOutCubic, 4},       {"KVEaseInOutCubic", EaseInOutCubic, 4},
    {"KVEaseInQuart", EaseInQuart, 4},         {"KVEaseOutQuart", EaseOutQuart, 4},
    {"KVEaseInOutQuart", EaseInOutQuart, 4},   {"KVEaseInSine", EaseInSine, 4},
    {"KVEaseOutSine", EaseOutSine, 4},         {"KVEaseInOutSine", EaseInOutSine, 4},
    {"KVEaseInExpo", EaseInExpo, 4},           {"KVEaseOutExpo", EaseOutExpo, 4},
    {"KVEaseInOutExpo", EaseInOutExpo, 4},     {"KVEaseInCirc", EaseInCirc, 4},
    {"KVEaseOutCirc", EaseOutCirc, 4},         {"KVEaseInOutCirc", EaseInOutCirc, 4},
    {"KVEaseInElastic", EaseInElastic, 6},     {"KVEaseOutElastic", EaseOutElastic, 6},
    {"KVEaseInOutElastic", EaseInOutElastic, 6}, {"KVEaseInBack", EaseInBack, 5},
    {"KVEaseOutBack", EaseOutBack, 5},         {"KVEaseInOutBack", EaseInOutBack, 5},
    {"KVEaseInBounce", EaseInBounce, 4},       {"KVEaseOutBounce", EaseOutBounce, 4},
    {"KVEaseInOutBounce", EaseInOutBounce, 4},
};

// Every native computes its own equation from the arguments it reads: called with six arguments
// (a 150, p 400) and with four, each result is the equation's exact double.
TEST(MathExtension, EachNativeComputesItsEquationWithItsArguments)
{
    std::string script;
    for (size_t i = 0; i < std::size(kNatives); ++i) {
        std::string n = std::to_string(i);
        script += "_global.full" + n + " = Math." + kNatives[i].name + "(300, 10, 90, 1000, 150, 400);";
        script += "_global.four" + n + " = Math." + kNatives[i].name + "(700, -5, 40, 1000);";
    }
    ExtensionTestPlayer runner(script);
    for (size_t i = 0; i < std::size(kNatives); ++i) {
        const NativeCase& c = kNatives[i];
        std::string n = std::to_string(i);
        double a = c.arguments >= 5 ? 150 : kNaN;
        double p = c.arguments >= 6 ? 400 : kNaN;
        EXPECT_EQ(runner.Number(("full" + n).c_str()), c.equation(300, 10, 90, 1000, a, p)) << c.name;
        EXPECT_EQ(runner.Number(("four" + n).c_str()), c.equation(700, -5, 40, 1000, kNaN, kNaN)) << c.name;
    }
}

const ScriptExtensionCase kMathCases[] = {
    {"EndsOfTheTween",
     "trace(Math.KVEaseOutQuad(0, 10, 90, 1000)); trace(Math.KVEaseOutQuad(1000, 10, 90, 1000));"
     "trace(Math.KVEaseInExpo(0, 3, 90, 1000)); trace(Math.KVEaseOutExpo(1000, 3, 90, 1000));"
     "trace(Math.KVEaseInOutElastic(1000, 3, 90, 1000)); trace(Math.KVEaseInOutBounce(500, 10, 90, 1000));",
     {"10", "100", "3", "93", "93", "55"}},
    // Arguments are numbers by the runtime's ToNumber: texts that read as numbers, booleans as 0 and 1.
    {"ArgumentsConvertToNumbers",
     "trace(Math.KVLinearTween('500', false, '100', 1000)); trace(Math.KVLinearTween(1, true, 0, 1));", {"50", "1"}},
    // Surplus arguments are dropped and the operand stack stays balanced around the call.
    {"SurplusArgumentsAreDropped",
     "trace([1, Math.KVLinearTween(500, 0, 100, 1000, 1, 2, 3, 4, 5), 3]);", {"1,50,3"}},
    {"TheNativesAreHiddenMembersOfMath",
     "var n = 0; for (var k in Math) n++; trace(n); trace(typeof Math.KVEaseInBounce);",
     {"0", "function"}},
    {"KVMathHasTheEasingsAndTheMathFunctions",
     "var m = new __KVMath(); trace(typeof m); trace(m.KVEaseOutQuad(1000, 10, 90, 1000));"
     "trace(m.max(3, 7)); trace(m.PI == Math.PI); trace(m instanceof __KVMath);",
     {"object", "100", "7", "true", "true"}},
};

class MathExtension : public testing::TestWithParam<ScriptExtensionCase> {};

TEST_P(MathExtension, TracesAsExpected)
{
    EXPECT_EQ(RunExtensionScript(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MathExtension, testing::ValuesIn(kMathCases),
                         [](const testing::TestParamInfo<ScriptExtensionCase>& info) { return CaseName(info.param); });

// Missing arguments are NaN: the elastic equation then takes the default amplitude but keeps the
// NaN value as its period.
TEST(MathExtension, MissingArgumentsAreNaN)
{
    ExtensionTestPlayer runner("_global.e = Math.KVEaseInElastic(400, 0, 100, 1000);"
                               "_global.b = Math.KVEaseInOutBack(400, 0, 100, 1000);"
                               "_global.q = Math.KVEaseInQuad(400, 0, 100);");
    EXPECT_EQ(runner.Number("e"), EaseInElastic(400, 0, 100, 1000, kNaN, kNaN));
    EXPECT_EQ(runner.Number("b"), EaseInOutBack(400, 0, 100, 1000, 1.5, kNaN));
    EXPECT_EQ(runner.Number("q"), EaseInQuad(400, 0, 100, kNaN, kNaN, kNaN));
}

} // namespace
} // namespace kvtest
