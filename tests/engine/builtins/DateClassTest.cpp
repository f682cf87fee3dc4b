// The Date class through the interpreter, in a pinned time zone five hours west of UTC.
#include <limits>

#include "script/library/KVRenderActionDate.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"
#include "tests/engine/builtins/ZoneFixture.h"

namespace kvtest {
namespace {

void Traced(ActionAssembler& a, const char* variable, const char* method, std::initializer_list<PushEntry> arguments)
{
    CallOnVar(a, variable, method, arguments);
    a.Op("Trace");
}

const ScriptCase kCases[] = {
    {"TextForm", [](ActionAssembler& a) {
         NewInto(a, "d", "Date", {Int(2009), Int(0), Int(5), Int(10), Int(20), Int(30)});
         a.Push({Str("d")}).Op("GetVariable").Op("Trace");
         NewInto(a, "s", "Date", {Int(2009), Int(6), Int(4), Int(9), Int(5), Int(7)});
         Traced(a, "s", "toString", {});
         Traced(a, "s", "getTimezoneOffset", {});
         Traced(a, "d", "getTimezoneOffset", {});
     }, {"Mon Jan 5 10:20:30 GMT-0500 2009", "Sat Jul 4 09:05:07 GMT-0400 2009", "240", "300"}},
    {"ConstructorForms", [](ActionAssembler& a) {
         NewInto(a, "d", "Date", {Int(0)});
         Traced(a, "d", "getTime", {});
         Traced(a, "d", "getUTCFullYear", {});
         Traced(a, "d", "getUTCDay", {});
         Traced(a, "d", "getFullYear", {});
         Traced(a, "d", "getHours", {});
         NewInto(a, "m", "Date", {Int(2009), Int(0)});
         Traced(a, "m", "getDate", {});
         Traced(a, "m", "getHours", {});
         Traced(a, "m", "getUTCHours", {});
         NewInto(a, "y", "Date", {Int(99), Int(0)});
         Traced(a, "y", "getFullYear", {});
         Traced(a, "y", "getYear", {});
         NewInto(a, "now", "Date", {});
         CallOnVar(a, "now", "getTime", {});
         a.Push({Int(1230768000)}).Op("Greater").Op("Trace");
     }, {"0", "1970", "4", "1969", "19", "1", "0", "5", "1999", "99", "true"}},
    {"Setters", [](ActionAssembler& a) {
         NewInto(a, "d", "Date", {Int(2009), Int(2), Int(15), Int(8), Int(45), Int(30), Int(250)});
         CallOnVar(a, "d", "setYear", {Int(99)});
         a.Op("Pop");
         Traced(a, "d", "getFullYear", {});
         CallOnVar(a, "d", "setFullYear", {Int(2010), Int(5)});
         a.Op("Pop");
         Traced(a, "d", "getMonth", {});
         Traced(a, "d", "getDate", {});
         CallOnVar(a, "d", "setFullYear", {Int(2011), Int(-1), Int(3)});
         a.Op("Pop");
         Traced(a, "d", "getMonth", {});
         Traced(a, "d", "getDate", {});
         CallOnVar(a, "d", "setHours", {Int(10), Int(30)});
         a.Op("Pop");
         Traced(a, "d", "getHours", {});
         Traced(a, "d", "getMinutes", {});
         Traced(a, "d", "setHours", {});
         CallOnVar(a, "d", "setMonth", {Int(12)});
         a.Op("Pop");
         Traced(a, "d", "getFullYear", {});
         Traced(a, "d", "getMonth", {});
         Traced(a, "d", "setTime", {Int(86400000)});
         Traced(a, "d", "setUTCHours", {Int(25)});
         Traced(a, "d", "getUTCDate", {});
         Traced(a, "d", "setUTCFullYear", {Int(2000)});
         Traced(a, "d", "setMilliseconds", {Int(1500)});
         Traced(a, "d", "getSeconds", {});
     }, {"1999", "5", "15", "11", "3", "10", "30", "NaN", "NaN", "NaN", "86400000", "176400000", "3",
         "946861200000", "946861201500", "1"}},
    {"UTCAndNumbers", [](ActionAssembler& a) {
         // Fewer than a year and a month: nothing.
         CallOnVar(a, "Date", "UTC", {});
         a.Op("Trace");
         CallOnVar(a, "Date", "UTC", {Int(1970), Int(0)});
         a.Op("Trace");
         CallOnVar(a, "Date", "UTC", {Int(2009), Int(1), Int(13), Int(23), Int(31), Int(30), Int(123)});
         a.Op("Trace");
         NewInto(a, "d", "Date", {Int(5)});
         a.Push({Str("d")}).Op("GetVariable").Push({Int(1)}).Op("Subtract").Op("Trace");
         a.Push({Str("d")}).Op("GetVariable").Op("Not").Op("Trace");
         a.Push({Str("d")}).Op("GetVariable").Op("TypeOf").Op("Trace");
     }, {"undefined", "0", "1234567890123", "4", "false", "object"}},
    {"OtherThisDoesNothing", [](ActionAssembler& a) {
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("f"), Str("Date")}).Op("GetVariable");
         a.Push({Str("prototype")}).Op("GetMember");
         a.Push({Str("getTime")}).Op("GetMember").Op("SetMember");
         Traced(a, "o", "f", {Int(1)});
     }, {"undefined"}},
    {"DatesWithoutTime", [](ActionAssembler& a) {
         // NaN or an infinity leaves no date: the time, the fields and the text say so, a field set
         // on it keeps it so, and only setTime gives it a time again.
         NewInto(a, "d", "Date", {Str("abc")});
         Traced(a, "d", "getTime", {});
         Traced(a, "d", "getMonth", {});
         Traced(a, "d", "toString", {});
         Traced(a, "d", "setHours", {Int(3)});
         Traced(a, "d", "setFullYear", {Int(1970)});
         Traced(a, "d", "setTime", {Int(5)});
         // Minutes are kept in 32 bits: what is no number becomes the lowest.
         Traced(a, "d", "setUTCMinutes", {Str("x")});
         NewInto(a, "e", "Date", {Int(2001), Num(std::numeric_limits<double>::infinity())});
         Traced(a, "e", "getTime", {});
         Traced(a, "Date", "UTC", {Int(2001), Str("x")});
     }, {"NaN", "NaN", "Invalid Date", "NaN", "NaN", "5", "-128849018879995", "NaN", "NaN"}},
    {"WholeFieldsAndLimits", [](ActionAssembler& a) {
         // A lone number is the time as given; fields are cut to the whole number below.
         NewInto(a, "f", "Date", {Num(-2.5)});
         Traced(a, "f", "getTime", {});
         NewInto(a, "g", "Date", {Int(2001), Num(-2.5), Num(1.5)});
         Traced(a, "g", "getMonth", {});
         Traced(a, "g", "getFullYear", {});
         Traced(a, "g", "getDate", {});
         // Year 0 and years below it exist; setYear counts only 0 to 99 from 1900.
         CallOnVar(a, "g", "setUTCFullYear", {Int(0)});
         a.Op("Pop");
         Traced(a, "g", "getUTCFullYear", {});
         CallOnVar(a, "g", "setYear", {Int(-1)});
         a.Op("Pop");
         Traced(a, "g", "getFullYear", {});
         // A month that is no number is January; the day after it is kept when not given.
         CallOnVar(a, "g", "setMonth", {Str("abc"), Undef(), Int(9)});
         a.Op("Pop");
         Traced(a, "g", "getMonth", {});
         Traced(a, "g", "getDate", {});
         // Setters keep no time past 8.64e15 ms; the constructor is not limited.
         Traced(a, "g", "setTime", {Num(8.64e15 + 1000)});
         NewInto(a, "h", "Date", {Int(275760), Int(8), Int(14)});
         CallOnVar(a, "h", "getTime", {});
         a.Push({Num(8.64e15)}).Op("Greater").Op("Trace");
         // An undefined argument ends the list: the year alone is a time, Date.UTC wants two.
         NewInto(a, "k", "Date", {Int(2001), Undef(), Int(5)});
         Traced(a, "k", "getTime", {});
         Traced(a, "Date", "UTC", {Int(2001)});
         // Equality reads the number of a Date.
         a.Push({Str("f")}).Op("GetVariable").Push({Num(-2.5)}).Op("Equals2").Op("Trace");
     }, {"-2.5", "9", "2000", "1", "0", "-1", "0", "1", "NaN", "true", "2001", "undefined", "true"}},
};

class DateClassTest : public ZoneFixture, public testing::WithParamInterface<ScriptCase> {};

TEST_P(DateClassTest, TracesMatch)
{
    UseRules("EST5EDT,M3.2.0,M11.1.0");
    ExpectTraces(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Builtins, DateClassTest, testing::ValuesIn(kCases), CaseName);

class DateTextZones : public ZoneFixture {};

TEST_F(DateTextZones, EastAndHalfHourZones)
{
    struct Case {
        const char* rule;
        const char* text;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", "Mon Jan 5 16:20:30 GMT+0100 2009"},
        {"<+0530>-5:30", "Mon Jan 5 20:50:30 GMT+0530 2009"},
        {"UTC0", "Mon Jan 5 15:20:30 GMT+0000 2009"},
        {"<-0330>3:30", "Mon Jan 5 11:50:30 GMT-0330 2009"},
    };
    for (const Case& c : cases) {
        UseRules(c.rule);
        KVRenderDateTime time;
        time.SetUTC(2009, 0, 5, 15, 20, 30, 0);
        EXPECT_EQ(KVRenderActionDate::FormatText(time).ToUtf8(), c.text) << c.rule;
    }
}

} // namespace
} // namespace kvtest
