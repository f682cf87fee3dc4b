// The multibyte text actions, and the plain text actions in their SWF 6 forms next to the older ones.
#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

struct TextActionCase {
    const char* name;
    int version;
    std::vector<PushEntry> operands; // pushed in order, the last on top
    const char* action;
    const char* expected;
};

// s holds a surrogate pair first, so code-unit counting shows.
const char* const kS = "\xF0\x9F\x98\x8B\xE8\x88\xAA\xE7\xA9\xBA\xE6\xAF\x8D\xE8\x89\xA6testing!";

const TextActionCase kScriptMultibyteTextCases[] = {
    {"LengthCountsCodeUnits", 6, {Str("\xF0\x9F\x98\x8B" "a")}, "MBStringLength", "3"},
    {"LengthOfEmpty", 6, {Str("")}, "MBStringLength", "0"},
    {"ExtractByUnits", 6, {Str(kS), Int(3), Int(1)}, "MBStringExtract", "\xE8\x88\xAA"},
    {"ExtractIndexBelowOne", 6, {Str(kS), Int(0), Int(2)}, "MBStringExtract", "\xF0\x9F\x98\x8B"},
    {"ExtractNegativeCountRunsToEnd", 6, {Str(kS), Int(-5), Int(-100)}, "MBStringExtract", kS},
    {"ExtractZeroCount", 6, {Str(kS), Int(2), Int(0)}, "MBStringExtract", ""},
    {"ExtractWrapsTo32Bits", 6, {Str(kS), Num(4294967303.0), Num(-4294967294.0)}, "MBStringExtract", "te"},
    {"ExtractPastEnd", 6, {Str("abc"), Int(9), Int(2)}, "MBStringExtract", ""},
    {"ExtractNaNIndexCountsAsZero", 6, {Str("abc"), Str("x"), Int(2)}, "MBStringExtract", "ab"},
    {"OrdOfLetter", 6, {Str("bar")}, "MBCharToAscii", "98"},
    {"OrdOfPairIsReplacement", 6, {Str("\xF0\x9F\x98\x8B")}, "MBCharToAscii", "65533"},
    {"OrdOfWide", 6, {Str("\xE6\x84\x9B")}, "MBCharToAscii", "24859"},
    {"OrdOfEmpty", 6, {Str("")}, "MBCharToAscii", "0"},
    {"ChrWide", 6, {Int(12345)}, "MBAsciiToChar", "\xE3\x80\xB9"},
    {"ChrWrapsTo16Bits", 6, {Int(65616)}, "MBAsciiToChar", "P"},
    {"ChrNegativeWraps", 6, {Int(-65456)}, "MBAsciiToChar", "P"},
    {"ChrLarge", 6, {Num(2880154539.0)}, "MBAsciiToChar", "\xEA\xAE\xAB"},
    {"ChrZeroIsEmpty", 6, {Null()}, "MBAsciiToChar", ""},
    // The plain chr makes the character of the 16-bit code in every version.
    {"PlainChrWideIn6", 6, {Int(12345)}, "AsciiToChar", "\xE3\x80\xB9"},
    {"PlainChrWideIn5", 5, {Int(12345)}, "AsciiToChar", "\xE3\x80\xB9"},
    {"PlainOrdPairIn6", 6, {Str("\xF0\x9F\x98\x8B")}, "CharToAscii", "65533"},
    {"PlainExtractNegativeCountIn6", 6, {Str("hello"), Int(2), Int(-1)}, "StringExtract", "ello"},
    {"PlainExtractNegativeCountIn5", 5, {Str("hello"), Int(2), Int(-1)}, "StringExtract", "ello"},
};

// Shown in test listings and failures by its name.
void PrintTo(const TextActionCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextActions : public testing::TestWithParam<TextActionCase> {};

TEST_P(TextActions, PushesTheRecordedResult)
{
    const TextActionCase& c = GetParam();
    ScriptRunner runner(c.version);
    ActionAssembler a;
    for (const PushEntry& operand : c.operands)
        a.Push({operand});
    a.Op(c.action).Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{c.expected}));
}

INSTANTIATE_TEST_SUITE_P(Multibyte, TextActions, testing::ValuesIn(kScriptMultibyteTextCases),
                         [](const testing::TestParamInfo<TextActionCase>& info) { return info.param.name; });

} // namespace
} // namespace kvtest
