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
        {"-0x10", 8, -16}, {"0xFFFFFFFF", 8, -1}, {"Infinity", 8, kActionNaN},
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
