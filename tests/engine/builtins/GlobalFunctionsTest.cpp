// The global functions through the interpreter, and the number parser behind parseInt and parseFloat.
#include <cmath>
#include <limits>

#include "script/library/KVActionNumberParser.h"
#include "script/library/KVRenderActionGlobal.h"
#include "script/value/KVRenderActionType.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"

namespace kvtest {
namespace {

void Traced(ActionAssembler& a, const char* function, std::initializer_list<PushEntry> arguments)
{
    CallGlobal(a, function, arguments);
    a.Op("Trace");
}

const ScriptCase kGlobalFunctionsCases[] = {
    {"ParseInt", [](ActionAssembler& a) {
         Traced(a, "parseInt", {Str("0x1A")});
         Traced(a, "parseInt", {Str("0x1A"), Int(16)});
         Traced(a, "parseInt", {Str("1A"), Str("16")});
         Traced(a, "parseInt", {Str("12abc")});
         Traced(a, "parseInt", {Str("abc")});
         Traced(a, "parseInt", {Num(3.9)});
         Traced(a, "parseInt", {Num(-3.9)});
         Traced(a, "parseInt", {Str("  -42 ")});
         Traced(a, "parseInt", {Str("077"), Int(0)});
         Traced(a, "parseInt", {Str("99999999999")});
         Traced(a, "parseInt", {Str("z"), Int(36)});
         Traced(a, "parseInt", {Str("12"), Int(1)});
         Traced(a, "parseInt", {Bool(true)});
         Traced(a, "parseInt", {});
     }, {"26", "26", "26", "12", "NaN", "3", "-3", "-42", "NaN", "99999999999", "35", "NaN", "NaN", "undefined"}},
    // A "0x" opening the text is skipped whatever the radix; blanks or a sign in front keep it.
    {"ParseIntHexPrefix", [](ActionAssembler& a) {
         Traced(a, "parseInt", {Str("0x1A"), Int(12)});
         Traced(a, "parseInt", {Str("0x1Ag"), Int(26)});
         Traced(a, "parseInt", {Str("0x")});
         Traced(a, "parseInt", {Str("0x-1A")});
         Traced(a, "parseInt", {Str("-0x1A")});
         Traced(a, "parseInt", {Str(" 0x1A")});
         Traced(a, "parseInt", {Str("\t-0x10")});
     }, {"22", "952", "NaN", "-26", "NaN", "0", "0"}},
    {"ParseFloat", [](ActionAssembler& a) {
         Traced(a, "parseFloat", {Str("  3.5e2xyz")});
         Traced(a, "parseFloat", {Str("")});
         Traced(a, "parseFloat", {Bool(true)});
         Traced(a, "parseFloat", {Num(1.25)});
         Traced(a, "parseFloat", {Str(".5")});
         Traced(a, "parseFloat", {Str("-.5e-1")});
         Traced(a, "parseFloat", {Str("9e99999")});
         Traced(a, "parseFloat", {Str("1e-99999")});
         Traced(a, "parseFloat", {Str("10e")});
         Traced(a, "parseFloat", {Str("Infinity")});
         Traced(a, "parseFloat", {Str("0xff")});
         Traced(a, "parseFloat", {});
     }, {"350", "NaN", "NaN", "1.25", "0.5", "-0.05", "Infinity", "0", "10", "NaN", "0", "undefined"}},
    {"NaNAndFiniteness", [](ActionAssembler& a) {
         Traced(a, "isNaN", {Num(kActionNaN)});
         Traced(a, "isNaN", {});
         Traced(a, "isNaN", {Str("abc")});
         Traced(a, "isNaN", {Str("12")});
         Traced(a, "isNaN", {Num(std::nan(""))});
         Traced(a, "isFinite", {Int(1)});
         Traced(a, "isFinite", {Num(std::numeric_limits<double>::infinity())});
         Traced(a, "isFinite", {Num(kActionNaN)});
         Traced(a, "isFinite", {});
         a.Push({Str("NaN")}).Op("GetVariable").Op("Trace");
         a.Push({Str("Infinity")}).Op("GetVariable").Op("Trace");
         // The global object has no member for the negative infinity.
         a.Push({Str("_global")}).Op("GetVariable").Push({Str("-Infinity")}).Op("GetMember").Op("Trace");
     }, {"true", "true", "true", "false", "true", "true", "false", "false", "false", "NaN", "Infinity",
         "undefined"}},
    {"ConversionsAndVersion", [](ActionAssembler& a) {
         Traced(a, "Boolean", {Int(0)});
         Traced(a, "Boolean", {Str("x")});
         Traced(a, "Boolean", {});
         Traced(a, "getVersion", {});
         CallGlobal(a, "Date", {});
         a.Op("TypeOf").Op("Trace");
         CallOnVar(a, "_global", "toString", {});
         a.Op("Trace");
         Traced(a, "fscommand", {Str("quit")});
         // trace is a function as well as an action; it answers nothing.
         CallGlobal(a, "trace", {Int(5)});
         a.Op("Trace");
     }, {"false", "true", "undefined", "undefined", "string", "undefined", "undefined", "5", "undefined"}},
    {"EscapeAndUnescape", [](ActionAssembler& a) {
         Traced(a, "escape", {Str("a b@\xC4\x80")});
         Traced(a, "escape", {});
         Traced(a, "unescape", {Str("%41%c4%80+x")});
         // Broken sequences lose the '%' and the characters it read.
         Traced(a, "unescape", {Str("a%zz|b%4zz|c%|d%2+re")});
         Traced(a, "unescape", {Str("%u0041")});
         // Bytes that are no UTF-8: each broken sequence reads as one replacement character.
         Traced(a, "unescape", {Str("%E9|%E9%80|%ED%A0%80|%F0%9F%98|%C3%A9")});
     }, {"a%20b%40%C4%80", "undefined", "A\xC4\x80 x", "az|bz|cde", "0041",
         "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD|\xC3\xA9"}},
    {"NumberText", [](ActionAssembler& a) {
         for (double x : {1e15, 123456789012345.0, 1e-5, 1e-6, 0.1 + 0.2, -0.0, 1.0 / 3, -2147483648.0, 4294967296.5})
             Traced(a, "String", {Num(x)});
     }, {"1e+15", "123456789012345", "0.00001", "1e-6", "0.3", "0", "0.333333333333333", "-2147483648",
         "4294967296.5"}},
};

class GlobalFunctionsTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(GlobalFunctionsTest, TracesMatch)
{
    ExpectTraces(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Builtins, GlobalFunctionsTest, testing::ValuesIn(kGlobalFunctionsCases), CaseName);

TEST(GlobalFunctions, ASSetPropFlagsSetsAndClearsFlagsOfListedMembers)
{
    ServicesRunner runner;
    ActionAssembler a;
    auto setFlags = [&](PushEntry names, std::initializer_list<PushEntry> flags) {
        for (auto it = std::rbegin(flags); it != std::rend(flags); ++it)
            a.Push({*it});
        a.Push({std::move(names), Str("o")}).Op("GetVariable");
        a.Push({Int(static_cast<int32_t>(flags.size()) + 2), Str("ASSetPropFlags")}).Op("CallFunction").Op("Pop");
    };
    a.Push({Str("o"), Str("a"), Int(1), Str("a,b"), Int(2), Int(2)}).Op("InitObject").Op("SetVariable");
    // A comma separates names: "a" takes the flags, the member named "a,b" does not.
    setFlags(Str("a,b"), {Int(7)});
    setFlags(Str("a"), {Int(0), Int(4)});
    // valueOf lives on Object.prototype: only the object's own members take flags.
    setFlags(Str("valueOf"), {Num(65536 + 4.9)});
    // null names every own member.
    setFlags(Null(), {Int(8)});
    ASSERT_TRUE(runner.Run(a));
    KVRenderActionObject held = runner.root->GetMemberValue(KVString(u"o"));
    KVRenderActionObject* o = held.Dereference();
    EXPECT_EQ(o->FindMember(KVString(u"a"))->GetMemberFlags(), 3 | 8);
    EXPECT_EQ(o->FindMember(KVString(u"a,b"))->GetMemberFlags(), 8);
    EXPECT_EQ(o->FindMemberDeep(KVString(u"valueOf"))->GetMemberFlags(), kMemberBuiltIn);
    EXPECT_EQ(o->FindMember(KVString(u"valueOf")), nullptr);
}

TEST(GlobalFunctions, SetIntervalHandsRequestsToThePlayer)
{
    ServicesRunner runner;
    ActionAssembler body;
    body.Push({Str("tick")}).Op("Trace");
    ActionAssembler a;
    a.DefineFunction("f", {}, body);
    // A first argument that is neither a function nor an object makes no interval.
    CallGlobal(a, "setInterval", {Str("f"), Int(100), Int(1), Int(2)});
    a.Op("Trace");
    a.Push({Int(2), Int(1), Int(100), Str("f")}).Op("GetVariable").Push({Int(4), Str("setInterval")});
    a.Op("CallFunction").Op("Trace");
    a.Push({Str("o"), Str("m"), Str("f")}).Op("GetVariable").Push({Int(1)}).Op("InitObject").Op("SetVariable");
    a.Push({Int(50), Str("m"), Str("o")}).Op("GetVariable").Push({Int(3), Str("setInterval")}).Op("CallFunction");
    a.Op("Trace");
    a.Push({Int(50), Str("missing"), Str("o")}).Op("GetVariable").Push({Int(3), Str("setInterval")});
    a.Op("CallFunction").Op("Trace");
    Traced(a, "setInterval", {Int(1)});
    CallGlobal(a, "clearInterval", {Int(2)});
    a.Op("Pop");
    CallGlobal(a, "clearInterval", {});
    a.Op("Pop");
    CallGlobal(a, "updateAfterEvent", {});
    a.Op("Pop");
    ASSERT_TRUE(runner.Run(a));
    // A text is no object: no interval. An object's method is named, not looked up, so a missing
    // one still makes an interval.
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"undefined", "1", "2", "3", "undefined"}));
    ASSERT_EQ(runner.services.intervals.size(), 3u);
    const KVActionIntervalRequest& first = runner.services.intervals[0];
    EXPECT_EQ(first.period, 100);
    ASSERT_EQ(first.arguments.size(), 2u);
    EXPECT_EQ(first.arguments[0].AsInteger(8), 1);
    EXPECT_EQ(first.arguments[1].AsInteger(8), 2);
    EXPECT_TRUE(first.function.Dereference()->IsFunction());
    const KVActionIntervalRequest& objectForm = runner.services.intervals[1];
    EXPECT_EQ(objectForm.period, 50);
    EXPECT_TRUE(objectForm.heldObject);
    EXPECT_EQ(objectForm.methodName, KVString(u"m"));
    EXPECT_EQ(runner.services.intervals[2].methodName, KVString(u"missing"));
    EXPECT_EQ(runner.services.cancelled, (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(runner.services.updates, 1);
    // The player calls the function it was handed.
    KVRenderActionObject ignored;
    runner.runtime.CallFunction(first.function, first.thisObject.get(), first.arguments, &ignored);
    EXPECT_EQ(runner.Traces().back(), "tick");
}

TEST(GlobalFunctions, ReleaseObjectReferencesKeepsPrimitives)
{
    ScriptRunner runner;
    KVRenderActionObject* global = runner.runtime.GetGlobal();
    KVActionRef object = runner.runtime.NewObject();
    global->SetMember(KVString(u"held"), KVRenderActionObject::Reference(object.get()));
    global->SetMember(KVString(u"plain"), KVRenderActionObject(7));
    KVRenderActionGlobal::ReleaseObjectReferences(*global);
    EXPECT_FALSE(global->HasMember(KVString(u"held")));
    EXPECT_FALSE(global->HasMember(KVString(u"Math")));
    EXPECT_TRUE(global->HasMember(KVString(u"plain")));
    EXPECT_TRUE(global->HasMember(KVString(u"NaN")));
}

TEST(NumberParser, FloatPrefixes)
{
    struct Case {
        std::u16string_view text;
        double value;
        size_t used;
    } cases[] = {
        {u"12345", 12345, 5},         {u"  3.5e2xyz", 350, 7},      {u"-22222222222222222", -22222222222222222.0, 18},
        {u".1499999", 0.14999990000000005, 8}, {u"1        2", 1, 1},        {u"+100e-100", 1e-98, 9},
        {u"-034.1+e20", -34.1, 6},    {u"10e", 10, 2},              {u"10e+", 10, 2},
        {u"e10", 0, 0},               {u"-", 0, 0},                 {u".", 0, 1},
        {u"\t\r\n 7", 7, 5},          {u"1e400", HUGE_VAL, 5},      {u"-1e400", -HUGE_VAL, 6},
        {u"0.000001e-400", 0, 13},    {u"\u00A01", 0, 0},           {u"1e99999999999999999999", HUGE_VAL, 22},
        // The exponent wraps at 32 bits; a second point is skipped and then no exponent counts.
        {u"1e4294967297", 10, 12},    {u"2.5.5e3", 2.55, 5},        {u"7..e2", 7, 3},
    };
    for (const Case& c : cases) {
        size_t used = 99;
        double value = ParseFloatPrefix(c.text, used);
        EXPECT_EQ(used, c.used) << std::string(c.text.begin(), c.text.end());
        EXPECT_DOUBLE_EQ(value, c.value) << std::string(c.text.begin(), c.text.end());
    }
    // Fraction digits are summed one by one, not rounded to the nearest double.
    size_t used = 0;
    EXPECT_EQ(ParseFloatPrefix(u".1499999", used), 0.14999990000000005);
}

TEST(NumberParser, IntegerPrefixes)
{
    struct Case {
        std::u16string_view text;
        int radix;
        double value;
        size_t used;
    } cases[] = {
        {u"0x1A", 10, 1, 3},     {u"0x1A", 16, 26, 4},   {u"0x1A", 0, 26, 4},          {u"017", 0, 15, 3},
        {u"0xg", 16, 0, 0},      {u"-0x10", 16, 0, 0},   {u"-0x10", 0, 0, 0},          {u"  +12", 10, 12, 5},
        {u"2147483648", 10, 2147483648.0, 10},
        {u"-2147483649", 10, -2147483649.0, 11},        {u"ff", 16, 255, 2},          {u"FF", 16, 255, 2},
        {u"12", 37, 0, 0},       {u"12", 1, 0, 0},       {u"", 10, 0, 0},              {u"-", 10, 0, 0},
        {u"11111111111111111111111111111111111111111", 2, 2199023255551.0, 41},     {u"9", 8, 0, 0},
    };
    for (const Case& c : cases) {
        size_t used = 99;
        double value = ParseIntPrefix(c.text, c.radix, used);
        EXPECT_EQ(used, c.used) << std::string(c.text.begin(), c.text.end()) << " radix " << c.radix;
        EXPECT_EQ(value, c.value) << std::string(c.text.begin(), c.text.end()) << " radix " << c.radix;
    }
    EXPECT_EQ(LeadingDecimalInteger(u"16px"), 16);
    EXPECT_EQ(LeadingDecimalInteger(u"-3"), 0);
    EXPECT_EQ(LeadingDecimalInteger(u"99999999999"), 2147483647);
}

} // namespace
} // namespace kvtest
