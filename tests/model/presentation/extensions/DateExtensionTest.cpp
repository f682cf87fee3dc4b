// The Date natives of the extension, called from a movie's script (the tests run in UTC).
#include <gtest/gtest.h>

#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"
#include "tests/model/presentation/extensions/ScriptExtensionCase.h"

namespace kvtest {
namespace {

const ScriptExtensionCase kDateCases[] = {
    // Both ends count: equal dates are a second, a day, a month and a year apart.
    {"EqualDates",
     "var a = new Date(2010, 2, 1); var b = new Date(2010, 2, 1);"
     "trace([a.KVMilliDiff(b), a.KVSecondDiff(b), a.KVMinuteDiff(b), a.KVHourDiff(b), a.KVDayDiff(b),"
     "  a.KVMilitaryDiff(b), a.KVWeekDiff(b), a.KVMonthDiff(b), a.KVYearDiff(b), a.KVCompare(b)]);",
     {"1000,1,1,1,1,1,1,1,1,undefined"}},
    {"OneDayApartAcrossTheMonthEnd",
     "var a = new Date(2010, 2, 1); var b = new Date(2010, 1, 28);"
     "trace([a.KVSecondDiff(b), a.KVMinuteDiff(b), a.KVHourDiff(b), a.KVDayDiff(b), a.KVWeekDiff(b),"
     "  a.KVMonthDiff(b), a.KVYearDiff(b), a.KVCompare(b), b.KVCompare(a)]);",
     {"86401,1441,25,2,1,2,1,1,0"}},
    // Negative spans round up toward zero.
    {"AnHourEarlier",
     "var a = new Date(2010, 2, 1, 10); var b = new Date(2010, 2, 1, 11);"
     "trace([a.KVMilliDiff(b), a.KVSecondDiff(b), a.KVMinuteDiff(b), a.KVHourDiff(b),"
     "  a.KVYearDiff(new Date(2008, 0))]);",
     {"-3599000,-3599,-59,0,3"}},
    {"LeapYears",
     "var d = new Date(2012, 5, 1); trace([d.KVLeapTest(1900), d.KVLeapTest(2000), d.KVLeapTest(2011),"
     "  d.KVLeapTest(0), d.KVLeapTest('2004'), d.KVLeapTest()]);",
     {"false,true,false,true,true,undefined"}},
    {"MonthLengthsAndDayOfTheYear",
     "trace([new Date(2012, 1, 10).KVGetTotalDays(), new Date(2011, 1, 10).KVGetTotalDays(),"
     "  new Date(2011, 11, 31).KVGetTotalDays(), new Date(2011, 3, 1).KVGetTotalDays()]);"
     "trace([new Date(2011, 0, 1).KVGetYearDay(), new Date(2012, 11, 31).KVGetYearDay()]);",
     {"29,28,31,30", "0,365"}},
    // An index outside the names gives the empty text.
    {"DayAndMonthNames",
     "var d = new Date(2010, 11, 31);"
     "trace([d.KVGetFullDay(0), d.KVGetAbrevDay(6), d.KVGetFullMonth(0), d.KVGetAbrevMonth(11), d.KVGetFullDay(2.9)]);"
     "trace([d.KVGetFullDay(), d.KVGetAbrevDay(), d.KVGetFullMonth(), d.KVGetAbrevMonth()]);"
     "trace('[' + d.KVGetFullDay(7) + '][' + d.KVGetAbrevMonth(-1) + '][' + d.KVGetFullMonth(12) + ']');",
     {"Sunday,Sat,January,Dec,Tuesday", "Friday,Fri,December,Dec", "[][][]"}},
    {"TextsOfTheMomentLater",
     "var d = new Date(2010, 11, 31, 14, 5, 59, 250);"
     "trace(d.KVGetNextWeek()); trace(d.KVGetNextDay()); trace(d.KVGetNextHour()); trace(d.KVGetNextMinute());"
     "trace(d.KVGetNextSecond()); trace(new Date(2010, 0, 1, 0, 0, 0, 7).KVGetNextSecond());",
     {"January 07, 2011", "Saturday January 01, 2011", "03:05 PM", "02:06:59 PM", "02:06:00.250 PM",
      "12:00:01.7 AM"}},
    // Before 1970 the milliseconds are still those of the clock.
    {"NextSecondBefore1970", "trace(new Date(1969, 11, 31, 23, 59, 59, 250).KVGetNextSecond());",
     {"12:00:00.250 AM"}},
    {"ArgumentsThatAreNoDatesAndOtherThisObjects",
     "var d = new Date(2010, 0, 1); var o = {f: d.KVDayDiff, g: d.KVGetYearDay};"
     "trace([d.KVDayDiff({}), d.KVDayDiff(), d.KVMonthDiff(12345), o.f(d), o.g(), d.KVDayDiff(d, 1, 2)]);",
     {"undefined,undefined,undefined,undefined,undefined,1"}},
};

class DateExtension : public testing::TestWithParam<ScriptExtensionCase> {};

TEST_P(DateExtension, TracesAsExpected)
{
    EXPECT_EQ(RunExtensionScript(GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateExtension, testing::ValuesIn(kDateCases),
                         [](const testing::TestParamInfo<ScriptExtensionCase>& info) { return CaseName(info.param); });

} // namespace
} // namespace kvtest
