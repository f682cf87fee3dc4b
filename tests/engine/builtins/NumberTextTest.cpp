// Number.prototype.toString in other radices and the text of numbers at the ends of the double range.
#include "tests/engine/builtins/BuiltinTestSupport.h"

namespace kvtest {
namespace {

// Pushes Number.<name>.
std::function<void(ActionAssembler&)> Constant(const char* name)
{
    return [name](ActionAssembler& a) { a.Push({Str("Number")}).Op("GetVariable").Push({Str(name)}).Op("GetMember"); };
}

std::function<void(ActionAssembler&)> Literal(double value)
{
    return [value](ActionAssembler& a) { a.Push({Num(value)}); };
}

struct RadixCase {
    const char* name;
    std::function<void(ActionAssembler&)> value;
    int radix; // 0: no argument
    const char* expected;
};

const RadixCase kRadixCases[] = {
    {"PositiveBinary", Literal(4123), 2, "1000000011011"},
    {"PositiveBase36", Literal(4123), 36, "36j"},
    {"NegativeBinary", Literal(-123.1), 2, "-1111011"},
    {"NegativeHex", Literal(-123.1), 16, "-7b"},
    {"NegativeNearLimit", Literal(-2147483647.9), 36, "-zik0zj"},
    {"RadixTenKeepsFraction", Literal(-123.1), 10, "-123.1"},
    {"RadixOutOfRangeIsDecimal", Literal(-123.1), 37, "-123.1"},
    {"RadixOneIsDecimal", Literal(-123.1), 1, "-123.1"},
    // NaN reads as the lowest 32-bit integer, whose negation stays negative: its digits fall below '0'.
    {"NaNBinary", Constant("NaN"), 2, "-/0000000000000000000000000000000"},
    {"NaNHex", Constant("NaN"), 16, "-(0000000"},
    {"NaNDecimal", Constant("NaN"), 10, "NaN"},
    {"MaxValueIsCutNotRounded", Constant("MAX_VALUE"), 0, "1.79769313486231e+308"},
    {"MinValueIsRounded", Constant("MIN_VALUE"), 0, "4.94065645841247e-324"},
    {"NegativeMaxValue", Literal(-1.7976931348623157e308), 0, "-1.79769313486231e+308"},
};

// Shown in test listings and failures by its name.
void PrintTo(const RadixCase& c, std::ostream* out)
{
    *out << c.name;
}

class NumberText : public testing::TestWithParam<RadixCase> {};

TEST_P(NumberText, MatchesThePlayer)
{
    const RadixCase& c = GetParam();
    ServicesRunner runner;
    ActionAssembler a;
    if (c.radix != 0)
        a.Push({Int(c.radix), Int(1)});
    else
        a.Push({Int(0)});
    c.value(a);
    a.Push({Str("toString")}).Op("CallMethod").Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{c.expected}));
}

INSTANTIATE_TEST_SUITE_P(Builtins, NumberText, testing::ValuesIn(kRadixCases),
                         [](const testing::TestParamInfo<RadixCase>& info) { return info.param.name; });

} // namespace
} // namespace kvtest
