// WaitForFrame and WaitForFrame2: which frames count as loaded and how many actions a miss skips.
#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

struct WaitCase {
    const char* name;
    PushEntry frame; // WaitForFrame2's operand; a number below 65536 also runs through WaitForFrame
    bool loaded;
};

const WaitCase kScriptFrameLoadingCases[] = {
    {"FirstFrame", Int(1), true},
    {"PastTheMovieButWithinTheLimit", Int(16001), true},
    {"PastTheLimit", Int(16002), false},
    {"NegativeFrame", Int(-43), true},
    {"FractionNamesNoFrame", Num(16002.5), true},
    {"LabelNamesNoFrame", Str("abc"), true},
    {"NumericText", Str("16002"), false},
    {"Undefined", Undef(), true},
    {"WrapsToTheTop", Num(2147483648.0), false},
    {"WrapsBelowZero", Num(2147483649.0), true},
};

// Shown in test listings and failures by its name.
void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameLoading : public testing::TestWithParam<WaitCase> {};

// The wait guards a Push and a Trace; the trace after them always runs.
TEST_P(FrameLoading, SkipsTheGuardedActionsOnlyWhenNotLoaded)
{
    const WaitCase& c = GetParam();
    std::vector<std::string> expected;
    if (c.loaded)
        expected.push_back("guarded");
    expected.push_back("after");

    ScriptRunner viaStack(6);
    ActionAssembler a;
    a.Push({c.frame}).Raw("WaitForFrame2", {2}).Trace(Str("guarded")).Trace(Str("after"));
    ASSERT_TRUE(viaStack.Run(a));
    EXPECT_EQ(viaStack.host.traces, expected);

    if (c.frame.kind == PushEntry::kInteger && c.frame.integer >= 1 && c.frame.integer <= 65536) {
        auto index = static_cast<uint16_t>(c.frame.integer - 1);
        ScriptRunner viaRecord(6);
        ActionAssembler b;
        b.Raw("WaitForFrame", {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>(index >> 8), 2});
        b.Trace(Str("guarded")).Trace(Str("after"));
        ASSERT_TRUE(viaRecord.Run(b));
        EXPECT_EQ(viaRecord.host.traces, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Script, FrameLoading, testing::ValuesIn(kScriptFrameLoadingCases),
                         [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST(FrameLoading, SkipStopsAtTheEndOfTheBlock)
{
    ScriptRunner runner(6);
    ActionAssembler a;
    a.Trace(Str("before")).Push({Int(20000)}).Raw("WaitForFrame2", {200}).Trace(Str("skipped"));
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{"before"}));
}

} // namespace
} // namespace kvtest
