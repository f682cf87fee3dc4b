// The wide time formatter and the system clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/time/SystemClock.h"
#include "platform/time/TimeFormat.h"

namespace {

std::tm MakeTime(int year, int month, int day, int hour, int minute, int second, int wday, int yday)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = wday;
    t.tm_yday = yday;
    return t;
}

std::u16string Format(const char16_t* pattern, const std::tm& t)
{
    return kvp::FormatTime(pattern, t, 128).value_or(u"<failed>");
}

TEST(TimeFormat, Conversions)
{
    // Tuesday 14 March 1995, 08:05:09 (day 72 of the year).
    const std::tm t = MakeTime(1995, 3, 14, 8, 5, 9, 2, 72);
    struct Case {
        const char16_t* pattern;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"%a %A %b %B", u"Tue Tuesday Mar March"},
        {u"%d.%m.%Y %H:%M:%S", u"14.03.1995 08:05:09"},
        {u"%#d.%#m.%#y %#H:%#M", u"14.3.95 8:5"},
        {u"%I %p %j %y %C", u"08 AM 073 95 19"},
        {u"%c", u"03/14/95 08:05:09"},
        {u"%x|%X|%D|%T|%R|%F", u"03/14/95|08:05:09|03/14/95|08:05:09|08:05|1995-03-14"},
        {u"%#x", u"Tuesday, March 14, 1995"},
        {u"%#c", u"Tuesday, March 14, 1995, 08:05:09"},
        {u"%e|%u|%w|%U|%W|%V|%G", u"14|2|2|11|11|11|1995"},
        {u"100%% %n%t", u"100% \n\t"},
        {u"%Ey %Od", u"95 14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.pattern, t), c.expected);

    // ISO weeks at year ends: 1 January 2021 (a Friday) is in week 53 of 2020.
    EXPECT_EQ(Format(u"%G-%V", MakeTime(2021, 1, 1, 0, 0, 0, 5, 0)), u"2020-53");
    // 31 December 2024 (a Tuesday) is in week 1 of 2025.
    EXPECT_EQ(Format(u"%G-%V %I %p", MakeTime(2024, 12, 31, 12, 0, 0, 2, 365)), u"2025-01 12 PM");
}

TEST(TimeFormat, Failures)
{
    const std::tm t = MakeTime(2000, 1, 1, 0, 0, 0, 6, 0);
    EXPECT_FALSE(kvp::FormatTime(u"%Q", t, 128));
    EXPECT_FALSE(kvp::FormatTime(u"trailing %", t, 128));
    // The capacity counts the terminator.
    EXPECT_EQ(kvp::FormatTime(u"%Y", t, 5), u"2000");
    EXPECT_FALSE(kvp::FormatTime(u"%Y", t, 4));
    EXPECT_EQ(kvp::FormatTime(u"", t, 1), u"");
}

TEST(SystemClock, FileTimeAndUnixTimeAgree)
{
    const int64_t unixBefore = kvp::SystemUnixTime();
    const uint64_t fileTime = kvp::SystemFileTime();
    const int64_t unixAfter = kvp::SystemUnixTime();
    const int64_t seconds = static_cast<int64_t>((fileTime - kvp::kFileTimeUnixEpoch) / 10000000);
    EXPECT_GE(seconds, unixBefore);
    EXPECT_LE(seconds, unixAfter);

    std::tm local{};
    EXPECT_TRUE(kvp::ToLocalTime(unixBefore, local));
    EXPECT_FALSE(kvp::ToLocalTime(-1, local));
    EXPECT_FALSE(kvp::ToLocalTime(32535216000, local));  // 3001-01-01
}

} // namespace
