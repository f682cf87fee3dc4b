// The interpreter core's rules by version: integer conversion of shifts and character codes,
// number texts, names without regard to case, the texts of older movies, the "this" variable,
// with blocks seen from called functions, and array and object literals short of operands.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/script/CompiledScriptRun.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

struct SourceCase {
    const char* name;
    int version;
    const char* source;
    Lines expected;
};

const SourceCase kSourceCases[] = {
    // The unsigned shift gives the unsigned number, but for versions 8 and 9, which read the
    // 32 bits back as a signed integer.
    {"UnsignedShiftV7", 7, "trace(-1 >>> 0); trace(-2.5 >>> 1); trace(4294967297 >>> 0);",
     {"4294967295", "2147483647", "1"}},
    {"UnsignedShiftV8", 8, "trace(-1 >>> 0); trace(-2.5 >>> 1);", {"-1", "2147483647"}},
    {"UnsignedShiftV9", 9, "trace(-1 >>> 0);", {"-1"}},
    {"UnsignedShiftV10", 10, "trace(-1 >>> 0); trace(-2147483648 >>> 0);", {"4294967295", "2147483648"}},
    // Character codes wrap to 16 bits in every version.
    {"CharacterCodesWrapV5", 5, "trace(ord(chr(-1))); trace(ord(chr(65601))); trace(ord(chr(1e3)));",
     {"65535", "65", "1000"}},
    // Without a radix only a text that is wholly a signed octal integer reads as octal.
    {"ParseIntLeadingZeroV6", 6,
     "trace(parseInt('08')); trace(parseInt('010')); trace(parseInt('-010')); trace(parseInt(' 010'));"
     "trace(parseInt('017a')); trace(parseInt('0x1f')); trace(parseInt('0800000000000'));",
     {"8", "8", "-8", "10", "17", "31", "800000000000"}},
    {"ParseIntLeadingZeroV5", 5, "trace(parseInt('09x')); trace(parseInt('0777'));", {"9", "511"}},
    // From version 6 "-0" reads as the integer 0; before it as the decimal -0.
    {"NegativeZeroTextV6", 6, "trace(1 / Number('-0')); trace(1 / Number('-00')); trace(1 / Number('-0.0'));",
     {"Infinity", "Infinity", "-Infinity"}},
    {"NegativeZeroTextV5", 5, "trace(1 / Number('-0'));", {"-Infinity"}},
    // Hexadecimal after blanks is no number, so such a text is false.
    {"HexadecimalAfterBlanksV6", 6,
     "trace(Number(' 0x10')); trace(Boolean(' 0x10')); trace(Boolean('0x10')); trace(Boolean(' 12'));",
     {"NaN", "false", "true", "true"}},
    // Names fold the case of letters beyond A-Z before version 7.
    {"NamesFoldEveryLetterV6", 6,
     "var o = new Object(); o['\u00c9t\u00e9'] = 1; o['\u0416'] = 2; o['K'] = 3;"
     "trace(o['\u00e9T\u00c9']); trace(o['\u0436']); trace(o['\u212a']); trace('\u00e9' == '\u00c9');",
     {"1", "2", "3", "false"}},
    {"NamesKeepCaseV7", 7, "var o = new Object(); o['\u00c9'] = 1; trace(o['\u00e9']);", {"undefined"}},
    // Without a separator the text is the one element whatever the limit.
    {"SplitWithoutSeparatorV6", 6,
     "var s = 'a,b'; trace(s.split(undefined, 0).length); trace(s.split().length); trace(s.split(',', 0).length);",
     {"1", "1", "0"}},
    {"SplitWithoutSeparatorV8", 8, "trace('a,b'.split(undefined, 0).length);", {"1"}},
    // A called function sees the with blocks around its definition, not those of its caller.
    {"CallerWithBlocksStayWithTheCallerV7", 7,
     "var x = 'frame'; var o = new Object(); o.x = 'with'; o.y = 'only with';"
     "function readX() { return x; } function readY() { return y; }"
     "with (o) { trace(x); trace(readX()); trace(readY()); var inner = function() { return x; }; }"
     "trace(inner());",
     {"with", "frame", "undefined", "with"}},
    // A variable named "this" hides the this object in frame code; in a function it is the call's own.
    {"ThisAsAVariableV6", 6, "this.tv = 'root'; set('this', 5); trace(this); trace(this.tv);", {"5", "undefined"}},
    {"ThisKeepsItsCaseV7", 7, "set('this', 5); trace(eval('THIS')); trace(eval('this'));", {"undefined", "5"}},
};

void PrintTo(const SourceCase& c, std::ostream* out)
{
    *out << c.name;
}

class CoreRuleSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(CoreRuleSourceTest, TracesAsExpected)
{
    const SourceCase& test = GetParam();
    EXPECT_EQ(RunCompiledScript(test.version, test.source), test.expected);
}

INSTANTIATE_TEST_SUITE_P(CoreRules, CoreRuleSourceTest, ::testing::ValuesIn(kSourceCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// Traces the element count and the elements of the array on top, then what lies below it.
void TraceArrayThenBelow(ActionAssembler& a)
{
    a.StoreRegister(1).Op("Trace");
    a.Push({Reg(1), Str("length")}).Op("GetMember").Op("Trace");
    a.Op("Trace");
}

TEST(ScriptCoreRulesTest, ArrayLiteralsShortOfElementsTakeUndefined)
{
    struct Case {
        PushEntry count;
        Lines expected;
    } cases[] = {
        {Int(4), {"b,a,m,undefined", "4", "undefined"}},
        {Num(2.9), {"b,a", "2", "m"}},
        {Int(0), {"", "0", "b"}},
        // A count below 0 or beyond 31 bits makes no array and takes nothing more.
        {Int(-1), {"undefined", "undefined", "b"}},
        {Num(4294967298.0), {"undefined", "undefined", "b"}},
    };
    for (const Case& c : cases) {
        ScriptRunner runner(8);
        ActionAssembler a;
        a.Push({Str("m"), Str("a"), Str("b"), c.count}).Op("InitArray");
        TraceArrayThenBelow(a);
        EXPECT_TRUE(runner.Run(a));
        EXPECT_EQ(runner.host.traces, c.expected) << c.count.number << " " << c.count.integer;
    }
}

TEST(ScriptCoreRulesTest, ObjectLiteralsShortOfPairsStillMakeTheObject)
{
    ScriptRunner runner(8);
    ActionAssembler a;
    a.Push({Str("k"), Str("v"), Int(3)}).Op("InitObject").StoreRegister(1).Op("Trace");
    a.Push({Reg(1), Str("k")}).Op("GetMember").Op("Trace");
    a.Push({Str("m"), Str("k"), Str("v"), Int(-1)}).Op("InitObject").Op("Trace").Op("Trace").Op("Trace");
    EXPECT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.host.traces, (Lines{"[object Object]", "v", "undefined", "v", "k"}));
}

TEST(ScriptCoreRulesTest, ThisStoredInAFunctionIsTheCallsOwnVariable)
{
    ScriptRunner runner(6);
    ActionAssembler body;
    body.Push({Str("this"), Int(9)}).Op("SetVariable").Push({Str("this")}).Op("GetVariable").Op("Return");
    ActionAssembler a;
    a.DefineFunction("f", {}, body);
    a.Push({Str("this"), Int(7)}).Op("SetVariable");
    a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Trace");
    a.Push({Str("this")}).Op("GetVariable").Op("Trace");
    EXPECT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.host.traces, (Lines{"9", "7"}));
}

TEST(ScriptCoreRulesTest, OlderMoviesTextsAreReadInTheAnsiCodePage)
{
    struct Case {
        int version;
        std::string bytes;
        Lines expected;
    } cases[] = {
        // 0xE9 is é and 0x80 the euro sign in the ANSI code page; UTF-8 bytes read as three characters.
        {5, "\xE9\x80", {"2", "233", "8364"}},
        {5, "\xC3\xA9", {"2", "195", "169"}},
        {4, "\xE9", {"1", "233", "0"}},
        {6, "\xC3\xA9\xE2\x82\xAC", {"2", "233", "8364"}},
    };
    for (const Case& c : cases) {
        ScriptRunner runner(c.version);
        ActionAssembler a;
        a.Push({Str(c.bytes)}).StoreRegister(1).Op("MBStringLength").Op("Trace");
        a.Push({Reg(1)}).Op("CharToAscii").Op("Trace");
        a.Push({Reg(1), Int(2), Int(1)}).Op("MBStringExtract").Op("CharToAscii").Op("Trace");
        EXPECT_TRUE(runner.Run(a));
        EXPECT_EQ(runner.host.traces, c.expected) << c.version << " " << c.bytes;
    }
}

} // namespace
} // namespace kvtest
