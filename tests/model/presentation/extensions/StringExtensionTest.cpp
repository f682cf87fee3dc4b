// String.prototype.KVSlice and KVFormatAsDate, called from a movie's script.
#include <gtest/gtest.h>

#include "presentation/extensions/KVRenderActionStringEx.h"
#include "script/value/KVRenderActionType.h"
#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"
#include "tests/model/presentation/extensions/ScriptExtensionCase.h"

namespace kvtest {
namespace {

// Traces a Date's local fields as "Y-M-D h:m:s.ms" (month 1-12).
constexpr const char* kShow =
    "function show(d) { trace(d.getFullYear() + '-' + (d.getMonth() + 1) + '-' + d.getDate() + ' ' + d.getHours()"
    "  + ':' + d.getMinutes() + ':' + d.getSeconds() + '.' + d.getMilliseconds()); }";

const ScriptExtensionCase kStringCases[] = {
    {"SliceGivesANumberWhenTheTextIsOne",
     "var s = 'abc123'; var n = s.KVSlice(3); trace(typeof n + ' ' + n); var t = s.KVSlice(0, 3);"
     "trace(typeof t + ' ' + t); trace(s.KVSlice(-2)); trace(typeof s.KVSlice(5, 2) + ' ' + s.KVSlice(5, 2).length);"
     "trace(new String('x9').KVSlice(1) + 1);",
     {"number 123", "string abc", "23", "string 0", "10"}},
    {"FormatAsDateReadsTheFixedColumns",
     "show('07/04/2011 09:30:15.250'.KVFormatAsDate()); show('12/31/2010-23h59m30s  5'.KVFormatAsDate());",
     {"2011-7-4 9:30:15.250", "2010-12-31 23:59:30.5"}},
    // Zero-padded fields are decimal: "050" is fifty milliseconds.
    {"FieldsAreDecimal", "show('09/08/2011 08:09:07.050'.KVFormatAsDate());", {"2011-9-8 8:9:7.50"}},
    {"AfternoonAndMorningMarkers",
     "show('07/04/2011 09:30:15.250 PM'.KVFormatAsDate()); show('07/04/2011 12:30:15.250 pm'.KVFormatAsDate());"
     "show('07/04/2011 12:30:15.250 AM'.KVFormatAsDate());",
     {"2011-7-4 21:30:15.250", "2011-7-4 12:30:15.250", "2011-7-4 0:30:15.250"}},
    {"TheDateIsAnExtendedDate",
     "var d = '07/04/2011 09:30:15.250'.KVFormatAsDate(); trace(d instanceof Date); trace(d.KVGetYearDay());",
     {"true", "184"}},
    // A short text reads what remains; the empty fields are NaN, which the calendar maths absorb.
    {"ShortTextsStillGiveADate",
     "var d = '07/04/2011'.KVFormatAsDate(); trace(d instanceof Date); trace(typeof d.getTime());",
     {"true", "number"}},
    {"OtherThisObjectsAreLeftAlone",
     "var o = {s: String.prototype.KVSlice, f: String.prototype.KVFormatAsDate}; trace(o.s(1)); trace(o.f());"
     "trace([1, o.s(1, 2, 3), 3]);",
     {"undefined", "undefined", "1,undefined,3"}},
};

class StringExtension : public testing::TestWithParam<ScriptExtensionCase> {};

TEST_P(StringExtension, TracesAsExpected)
{
    EXPECT_EQ(RunExtensionScript(std::string(kShow) + GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringExtension, testing::ValuesIn(kStringCases),
                         [](const testing::TestParamInfo<ScriptExtensionCase>& info) { return CaseName(info.param); });

TEST(StringExtension, NumberAtColumnsReadsWhatTheColumnsHold)
{
    struct Case {
        const char16_t* text;
        int first;
        int end;
        double expected;
    } cases[] = {
        {u"07/04", 0, 2, 7}, {u"07/04", 3, 5, 4}, {u"07/0", 3, 5, 0}, {u"12.5x", 0, 4, 12.5},
        {u"abc", 0, 3, kActionNaN}, {u"07/04", 3, 3, kActionNaN}, {u"07/04", 4, 2, kActionNaN},
        {u"07", 5, 9, kActionNaN}, {u"0x10", 0, 4, kActionNaN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberAtColumns(KVString(c.text), c.first, c.end), c.expected)
            << KVString(c.text).ToUtf8() << " " << c.first << ".." << c.end;
}

} // namespace
} // namespace kvtest
