// Conversions of script values between kinds, by table and SWF version.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionObject.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

TEST(ScriptConversionsTest, NumbersToText)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-1, "-1"}, {0.5, "0.5"}, {0.1, "0.1"}, {100, "100"},
        {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"}, {1e15, "1e+15"},
        {999999999999999, "999999999999999"}, {1e21, "1e+21"}, {1.5e300, "1.5e+300"}, {0.00001, "0.00001"},
        {0.000001, "1e-6"}, {-7.8125e-3, "-0.0078125"}, {1.5e-7, "1.5e-7"}, {kActionNaN, "NaN"},
        {std::nan(""), "NaN"}, {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"}, {123.456, "123.456"},
        {-999999999999999, "-999999999999999"}, {-1e15, "-1e+15"}, {4294967296, "4294967296"},
        {1e14 + 0.5, "100000000000001"}, {-2.5, "-2.5"},
        // The player's digits: peeled from a mantissa shifted by powers of ten, not correctly rounded.
        {-0.8321939001977995, "-0.8321939001978"}, {249591044737200.47, "249591044737201"}, {1e308, "9.99999999999999e+307"},
        {1.7976931348623157e308, "1.79769313486231e+308"}, {5e-324, "4.94065645841247e-324"},
        {1e-320, "9.99988867182684e-321"}, {2.2250738585072014e-308, "2.2250738585072e-308"},
        {1234567890123456, "1.23456789012346e+15"}, {2147483648.0, "2147483648"}, {2147483647.5, "2147483647.5"},
        // Carries: into the spare leading place in fixed form, lost and patched in exponent form.
        {999999999999999.9, "1000000000000000"}, {9999999999999998, "1e+16"}, {-9999999999999998, "-e+16"},
        {9.999999999999999e-6, "0.00001"}, {-9.999999999999999e-6, "-0.00001"}, {-9.999999999999999e-7, "-1e-6"},
        {9.99999999999999e-5, "0.0000999999999999999"}, {9.999999999999999e22, "1e+23"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatActionNumber(c.value).ToUtf8(), c.text) << c.value;
}

TEST(ScriptConversionsTest, TextToNumberByVersion)
{
    struct Case {
        const char* text;
        int version;
        double value; // kActionNaN for NaN
    } cases[] = {
        {"12", 8, 12}, {" 12", 8, 12}, {"12abc", 8, kActionNaN}, {"12abc", 4, 12}, {"abc", 4, 0},
        {"", 8, kActionNaN}, {"", 4, 0}, {"-", 8, kActionNaN}, {".5", 8, 0.5}, {"1e3", 8, 1000},
        {"0x10", 6, 16}, {"0x10", 5, kActionNaN}, {"010", 6, 8}, {"010", 5, 10}, {"019", 6, 19},
        {"-0x10", 8, kActionNaN}, {"1e", 8, 1}, {".", 8, 0}, {"0xFFFFFFFF", 8, -1}, {"Infinity", 8, kActionNaN},
        // Hexadecimal and octal keep the low 32 bits exactly; a blank before octal makes it decimal.
        {"0x1999999981ffffff", 8, -2113929217}, {"037777777777", 6, -1}, {"-037777777777", 7, 1},
        {" 010", 6, 10}, {"-010", 6, -8},
        // Hexadecimal after blanks is no number; "-0" from version 6 is the integer 0.
        {" 0x10", 6, kActionNaN}, {"\t0x10", 8, kActionNaN}, {" 0x10", 5, kActionNaN}, {"-0", 6, 0}, {"-00", 8, 0},
        // Digits are summed by their powers of ten, which is not always the nearest double.
        {"0.15", 8, 1.0 / 10 + 5.0 / 100}, {"-0.15", 5, -(1.0 / 10 + 5.0 / 100)}, {"0.15", 4, 1.0 / 10 + 5.0 / 100},
        {"12.5e-1", 8, 1.0 + 2.0 / 10 + 5.0 / 100}, {"1e+2147483649", 8, 0}, {"1.5e+", 8, 1.5},
    };
    for (const Case& c : cases) {
        double parsed = ParseActionNumber(KVString::FromUtf8(c.text), c.version);
        if (c.value == kActionNaN)
            EXPECT_TRUE(IsActionNaN(parsed)) << c.text << " v" << c.version;
        else
            EXPECT_EQ(parsed, c.value) << c.text << " v" << c.version;
    }
}

TEST(ScriptConversionsTest, IntegerTruncationAndWrap)
{
    EXPECT_EQ(TruncateToInt32(2.9), 2);
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(3e9), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(kActionNaN), INT32_MIN);
    EXPECT_EQ(WrapToInt32(4294967295.0), -1);
    EXPECT_EQ(WrapToInt32(4294967297.0), 1);
    EXPECT_EQ(WrapToInt32(-1.5), -1);
    EXPECT_EQ(WrapToInt32(kActionNaN), 0);
    EXPECT_EQ(WrapToInt32(std::numeric_limits<double>::infinity()), 0);
}

TEST(ScriptConversionsTest, ValuesByKindAndVersion)
{
    KVRenderActionObject undefinedValue;
    KVRenderActionObject nullValue = KVRenderActionObject::Null();
    KVRenderActionObject text(u"0");
    KVRenderActionObject empty(u"");
    KVRenderActionObject integer(int32_t{255});
    EXPECT_EQ(undefinedValue.FormatString(6).ToUtf8(), "");
    EXPECT_EQ(undefinedValue.FormatString(7).ToUtf8(), "undefined");
    EXPECT_EQ(undefinedValue.AsNumber(6), 0);
    EXPECT_TRUE(IsActionNaN(undefinedValue.AsNumber(7)));
    EXPECT_TRUE(IsActionNaN(nullValue.AsNumber(7)));
    EXPECT_FALSE(text.AsBoolean(6)); // before 7 a text is true when its number is not 0
    EXPECT_TRUE(text.AsBoolean(7));
    EXPECT_FALSE(empty.AsBoolean(7));
    EXPECT_EQ(integer.FormatString(8, 16).ToUtf8(), "ff");
    EXPECT_EQ(KVRenderActionObject(int32_t{-1}).FormatString(8, 16).ToUtf8(), "ffffffff");
    EXPECT_EQ(KVRenderActionObject(int32_t{-1}).FormatString(8, 10).ToUtf8(), "-1");
    EXPECT_EQ(KVString(KVRenderActionObject(kActionNaN).GetTypeName()).ToUtf8(), "number");
    EXPECT_TRUE(KVRenderActionObject(kActionNaN).IsNaN());
    EXPECT_EQ(KVString(nullValue.GetTypeName()).ToUtf8(), "null");
}

TEST(ScriptConversionsTest, MemberNamesFoldCaseBeforeVersion7)
{
    for (int version : {6, 7}) {
        KVActionRuntime runtime(nullptr, version);
        KVActionRef object = runtime.NewObject();
        object->SetMember(KVString(u"_x"), KVRenderActionObject(int32_t{1}));
        KVRenderActionObject found;
        EXPECT_EQ(object->GetMember(KVString(u"_X"), found), version < 7) << version;
        // Numeric keys and their text name the same member.
        object->SetMemberByKey(KVRenderActionObject(int32_t{0}), version, KVRenderActionObject(u"zero"));
        EXPECT_TRUE(object->GetMember(KVString(u"0"), found));
        EXPECT_EQ(found.GetStringPayload().ToUtf8(), "zero");
    }
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// The untyped Less stays a plain boolean with a NaN side; the global object's members are seen
// from version 5, _global from version 6.
TEST(ScriptConversionsTest, LessWithNaNAndGlobalByVersion)
{
    for (int version : {4, 5, 6, 8}) {
        ScriptRunner runner(version);
        ActionAssembler a;
        a.Push({Str("100"), Str("100ABC")}).Op("Less").Op("Trace");
        a.Push({Str("_global")}).Op("GetVariable").Op("TypeOf").Op("Trace");
        a.Push({Str("NaN")}).Op("GetVariable").Op("TypeOf").Op("Trace");
        ASSERT_TRUE(runner.Run(a));
        bool seen = version >= 5;
        bool global = version >= 6;
        EXPECT_EQ(runner.host.traces, (std::vector<std::string>{seen ? "false" : "0", global ? "object" : "undefined",
                                                                seen ? "number" : "undefined"}))
            << "v" << version;
    }
}

// A function defined in a version 4 block runs its body with version 5 rules.
TEST(ScriptConversionsTest, FunctionBodiesOfVersion4RunAsVersion5)
{
    ScriptRunner runner(4);
    ActionAssembler body;
    body.Push({Int(1), Int(1)}).Op("Equals").Op("Trace");
    ActionAssembler a;
    a.Push({Int(1), Int(1)}).Op("Equals").Op("Trace");
    a.DefineFunction("f", {}, body);
    a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
    ASSERT_TRUE(runner.Run(a, 4));
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{"1", "true"}));
}

// new Object(v) answers v's object: the object itself, or a box around a primitive.
TEST(ScriptConversionsTest, NewObjectAnswersTheValuesObject)
{
    ScriptRunner runner(8);
    ActionAssembler a;
    a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
    a.Push({Str("o")}).Op("GetVariable").Push({Int(1), Str("Object")}).Op("NewObject");
    a.Push({Str("o")}).Op("GetVariable").Op("StrictEquals").Op("Trace");
    a.Push({Int(5), Int(1), Str("Object")}).Op("NewObject").Op("PushDuplicate").Op("Trace").Op("TypeOf").Op("Trace");
    a.Push({Str("hi"), Int(1), Str("Object")}).Op("NewObject").Push({Str("length")}).Op("GetMember").Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{"true", "5", "object", "2"}));
}

// A caught throw cuts the stack back to its depth at the try; what the try block popped stays popped.
TEST(ScriptConversionsTest, CaughtThrowTrimsTheStack)
{
    for (bool popFirst : {false, true}) {
        ScriptRunner runner(8);
        ActionAssembler tryBody, catchBody;
        if (popFirst)
            tryBody.Op("Pop");
        tryBody.Push({Str("pushed in try"), Str("boom")}).Op("Throw");
        ActionAssembler a;
        a.Push({Str("below"), Str("top")});
        a.Try(tryBody, &catchBody, nullptr, "e");
        a.Op("Trace").Op("Trace");
        ASSERT_TRUE(runner.Run(a));
        EXPECT_EQ(runner.host.traces, popFirst ? (std::vector<std::string>{"pushed in try", "below"})
                                               : (std::vector<std::string>{"top", "below"}));
    }
}

// The four shared registers keep their values through a tick's scripts, not into the next tick.
TEST(ScriptConversionsTest, SharedRegistersLastOneTick)
{
    ScriptRunner runner(8);
    ActionAssembler set;
    set.Push({Int(42)}).StoreRegister(1).Op("Pop");
    ActionAssembler read;
    read.Push({Reg(1)}).Op("Trace");
    // Two scripts of one tick: Execute without the tick start that Run adds.
    for (const ActionAssembler* script : {&set, &read}) {
        std::vector<uint8_t> bytes = script->Bytes();
        auto code = std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()), 8);
        ASSERT_TRUE(runner.runtime.Execute(code, runner.root.get(), runner.scope.get()));
    }
    ASSERT_TRUE(runner.Run(read)); // a new tick
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{"42", "undefined"}));
}

} // namespace
} // namespace kvtest
