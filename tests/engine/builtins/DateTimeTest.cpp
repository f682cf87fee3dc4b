// Calendar arithmetic of script dates and the zone rules read from TZ and tzdata.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/time/TimeZoneRules.h"
#include "script/date/KVRenderDateTime.h"
#include "tests/engine/builtins/ZoneFixture.h"

namespace {

class DateZone : public kvtest::ZoneFixture {};

int64_t UtcMs(int32_t year, int32_t month0, int32_t day, int32_t hour = 0, int32_t minute = 0)
{
    KVRenderDateTime time;
    time.SetUTC(year, month0, day, hour, minute, 0, 0);
    return time.GetTime();
}

TEST(DateTime, DayNumbers)
{
    EXPECT_EQ(JulianDayFromDate(1, 1, 1970), 2440588);
    EXPECT_EQ(JulianDayFromDate(7, 4, 0), 0);
    EXPECT_EQ(JulianDayFromDate(3, 1, 2000) - JulianDayFromDate(2, 28, 2000), 2);
    struct Case {
        int32_t month, day, year;
    } cases[] = {{1, 1, 1970}, {2, 29, 2000}, {12, 31, 1999}, {3, 1, 1900}, {6, 15, 1582}, {1, 1, 1}, {8, 8, 3000}};
    for (const Case& c : cases) {
        int32_t month = 0, day = 0, year = 0;
        DateFromJulianDay(JulianDayFromDate(c.month, c.day, c.year), month, day, year);
        EXPECT_EQ(month, c.month) << c.year;
        EXPECT_EQ(day, c.day) << c.year;
        EXPECT_EQ(year, c.year);
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
}

TEST(DateTime, EpochSplitsIntoUtcFields)
{
    KVRenderDateTime time;
    time.SetTime(0);
    EXPECT_EQ(time.GetValue(), kDateTimeUnixEpoch);
    KVRenderDateFields f;
    time.GetUTCFields(f);
    EXPECT_EQ(f.year, 1970);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.dayOfWeek, 4);
    EXPECT_EQ(f.dayOfYear, 0);
    EXPECT_EQ(f.hour + f.minute + f.second + f.millisecond, 0);
    time.SetTime(1234567890123);
    time.GetUTCFields(f);
    EXPECT_EQ(f.year, 2009);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 13);
    EXPECT_EQ(f.hour, 23);
    EXPECT_EQ(f.minute, 31);
    EXPECT_EQ(f.second, 30);
    EXPECT_EQ(f.millisecond, 123);
}

TEST(DateTime, OutOfRangeFieldsCarry)
{
    // Month 12 (script) is January of the next year; 1000 hours carry into days without wrapping.
    EXPECT_EQ(UtcMs(2008, 12, 1), UtcMs(2009, 0, 1));
    EXPECT_EQ(UtcMs(2009, -1, 1), UtcMs(2008, 11, 1));
    EXPECT_EQ(UtcMs(2009, 0, 1, 1000), UtcMs(2009, 0, 1) + int64_t{1000} * 3600000);
    KVRenderDateTime time;
    time.SetUTC(2009, 0, 31, 0, 0, 0, 0);
    time.SetUTCDate(32);
    KVRenderDateFields f;
    time.GetUTCFields(f);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 1);
    // Extremes stay defined.
    time.SetUTC(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN);
    time.GetUTCFields(f);
    time.SetTime(INT64_MAX);
    time.GetUTCFields(f);
    time.SetTime(INT64_MIN);
    time.GetLocalFields(f);
}

TEST_F(DateZone, EasternRulesGiveDaylightInSummer)
{
    UseRules("EST5EDT,M3.2.0,M11.1.0");
    KVRenderDateTime july;
    july.SetTime(UtcMs(2009, 6, 15, 12));
    KVRenderDateFields f;
    july.GetLocalFields(f);
    EXPECT_EQ(f.daylight, 1);
    EXPECT_EQ(f.hour, 8);
    EXPECT_EQ(july.GetTimezoneOffset(), 240);
    KVRenderDateTime january;
    january.SetTime(UtcMs(2009, 0, 15, 12));
    january.GetLocalFields(f);
    EXPECT_EQ(f.daylight, 0);
    EXPECT_EQ(f.hour, 7);
    EXPECT_EQ(january.GetTimezoneOffset(), 300);
}

TEST_F(DateZone, TransitionDaysUseTheirTimes)
{
    UseRules("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        int32_t month0, day, utcHour, utcMinute, localHour, daylight;
    } cases[] = {
        {2, 8, 6, 59, 1, 0},  // 01:59 EST, before the start
        {2, 8, 7, 0, 3, 1},   // 02:00 EST is 03:00 EDT
        {10, 1, 5, 59, 1, 1}, // 01:59 EDT
        {10, 1, 6, 0, 1, 0},  // 02:00 EDT is 01:00 EST
        {10, 1, 4, 30, 0, 1}, // the last daylight hour before the change
    };
    for (const Case& c : cases) {
        KVRenderDateTime time;
        time.SetTime(UtcMs(2009, c.month0, c.day, c.utcHour, c.utcMinute));
        KVRenderDateFields f;
        time.GetLocalFields(f);
        EXPECT_EQ(f.hour, c.localHour) << c.month0 << " " << c.utcHour << ":" << c.utcMinute;
        EXPECT_EQ(f.daylight, c.daylight) << c.month0 << " " << c.utcHour << ":" << c.utcMinute;
        // Local fields compose back to the same instant outside the repeated hour.
        if (!(c.month0 == 10 && c.localHour == 1)) {
            KVRenderDateTime back;
            back.SetLocalFields(f);
            EXPECT_EQ(back.GetValue(), time.GetValue()) << c.month0 << " " << c.utcHour;
        }
    }
}

TEST_F(DateZone, SouthernRulesGiveDaylightInJanuary)
{
    UseRules("AEST-10AEDT,M10.1.0,M4.1.0/3");
    KVRenderDateTime time;
    time.SetTime(UtcMs(2009, 0, 15));
    KVRenderDateFields f;
    time.GetLocalFields(f);
    EXPECT_EQ(f.daylight, 1);
    EXPECT_EQ(f.hour, 11);
    EXPECT_EQ(time.GetTimezoneOffset(), -660);
    time.SetTime(UtcMs(2009, 6, 15));
    EXPECT_EQ(time.GetTimezoneOffset(), -600);
}

TEST_F(DateZone, WithoutRulesNothingIsDaylight)
{
    ResetTimeZoneRules();
    KVRenderDateTime time;
    time.SetTime(UtcMs(2009, 6, 15, 12, 30));
    KVRenderDateFields f;
    time.GetLocalFields(f);
    EXPECT_EQ(f.daylight, 0);
    EXPECT_EQ(f.hour, 12);
    EXPECT_EQ(f.minute, 30);
    EXPECT_EQ(f.millisecond, 0);
    EXPECT_EQ(time.GetTimezoneOffset(), 0);
}

TEST_F(DateZone, FormatFollowsWindowsConversions)
{
    UseRules("EST5EDT,M3.2.0,M11.1.0");
    KVRenderDateTime time;
    time.SetFields(2009, 0, 5, 10, 20, 30, 0);
    KVString text;
    time.Format(text, u"%a %b %#d %H:%M:%S ");
    EXPECT_EQ(text, KVString(u"Mon Jan 5 10:20:30 "));
    time.Format(text, u"%d/%m/%Y %j");
    EXPECT_EQ(text, KVString(u"05/01/2009 005"));
    std::u16string longPattern(64, u'x');
    longPattern += u"%A%A%A%A%A%A%A%A%A%A%A%A";
    time.Format(text, longPattern.c_str());
    EXPECT_TRUE(text.IsEmpty());
}

TEST(DateTime, SystemTimeRoundTrip)
{
    KVRenderDateTime time;
    KVSystemTime st;
    st.year = 2010;
    st.month = 12;
    st.day = 31;
    st.hour = 23;
    st.minute = 59;
    st.second = 58;
    st.milliseconds = 999;
    st.dayOfWeek = 6;
    time.SetFromSystemTime(st);
    EXPECT_EQ(time.GetTime(), UtcMs(2010, 11, 31, 23, 59) + 58999);
    KVSystemTime back;
    back.dayOfWeek = 42;
    time.GetAsSystemTime(back);
    EXPECT_EQ(back.year, 2010);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.milliseconds, 999);
    EXPECT_EQ(back.dayOfWeek, 42);
}

TEST(TimeZoneRules, PosixTextsParse)
{
    auto eastern = kvp::ParsePosixTimeZone("EST5EDT,M3.2.0,M11.1.0");
    ASSERT_TRUE(eastern);
    EXPECT_EQ(eastern->bias, 300);
    EXPECT_EQ(eastern->daylightBias, -60);
    EXPECT_EQ(eastern->daylightDate.month, 3);
    EXPECT_EQ(eastern->daylightDate.day, 2);
    EXPECT_EQ(eastern->daylightDate.hour, 2);
    EXPECT_EQ(eastern->standardDate.month, 11);

    auto india = kvp::ParsePosixTimeZone("<+0530>-5:30");
    ASSERT_TRUE(india);
    EXPECT_EQ(india->bias, -330);
    EXPECT_EQ(india->daylightDate.month, 0);

    auto jerusalem = kvp::ParsePosixTimeZone("IST-2IDT,M3.4.4/26,M10.5.0");
    ASSERT_TRUE(jerusalem);
    EXPECT_EQ(jerusalem->daylightDate.hour, 26);
    EXPECT_EQ(jerusalem->standardDate.day, 5);

    auto julian = kvp::ParsePosixTimeZone("XXX3YYY,J60/1,J300");
    ASSERT_TRUE(julian);
    EXPECT_EQ(julian->daylightDate.month, 3);
    EXPECT_EQ(julian->daylightDate.day, 1);
    EXPECT_NE(julian->daylightDate.year, 0);

    for (const char* bad : {"", "E5", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "EST5EDT,M3.2.0,M11.1.0x",
                            "<+05", "EST999"})
        EXPECT_FALSE(kvp::ParsePosixTimeZone(bad)) << bad;
}

TEST(TimeZoneRules, BrokenZoneFilesGiveNoRule)
{
    EXPECT_FALSE(kvp::TzifFooterRule(""));
    EXPECT_FALSE(kvp::TzifFooterRule("TZif2"));
    std::string header(44, '\0');
    header.replace(0, 5, "TZif2");
    header[35] = 0x7F; // a huge transition count past the end
    EXPECT_FALSE(kvp::TzifFooterRule(header));
    // The smallest valid version-2 file: two empty blocks and the footer.
    std::string file = std::string("TZif2") + std::string(39, '\0');
    file += file;
    file += "\nUTC0\n";
    EXPECT_EQ(kvp::TzifFooterRule(file).value_or("?"), "UTC0");
}

TEST_F(DateZone, TzPinsTheSystemRules)
{
    PinTz("CET-1CEST,M3.5.0,M10.5.0/3");
    ASSERT_TRUE(InstallSystemTimeZoneRules());
    KVRenderDateTime time;
    time.SetTime(UtcMs(2009, 6, 1, 12));
    EXPECT_EQ(time.GetTimezoneOffset(), -120);

    PinTz("/no/such/zone/file");
    EXPECT_FALSE(InstallSystemTimeZoneRules());

    if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York"))
        GTEST_SKIP() << "no tzdata on this machine";
    PinTz("America/New_York");
    ASSERT_TRUE(InstallSystemTimeZoneRules());
    time.SetTime(UtcMs(2020, 6, 1, 12));
    EXPECT_EQ(time.GetTimezoneOffset(), 240);
    time.SetTime(UtcMs(2020, 11, 1, 12));
    EXPECT_EQ(time.GetTimezoneOffset(), 300);
    PinTz("../../etc/passwd");
    EXPECT_FALSE(InstallSystemTimeZoneRules());
}

} // namespace
