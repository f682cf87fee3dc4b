// Date arithmetic on script time values: day numbers, field splitting and the zone offset.
#include "script/date/KVDateArithmetic.h"

#include <cmath>

namespace KVDateArithmetic {

namespace {

constexpr int32_t kMonthStarts[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

bool IsLeap(double year)
{
    return std::fmod(year, 4) == 0 && (std::fmod(year, 100) != 0 || std::fmod(year, 400) == 0);
}

// Days from 1970-01-01 to January 1 of a year.
double DaysToYear(double year)
{
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

} // namespace

double DaysToMonth(double year, int32_t month)
{
    return DaysToYear(year) + kMonthStarts[IsLeap(year) ? 1 : 0][month];
}

double MakeDay(double year, double month, double day)
{
    if (!std::isfinite(year) || !std::isfinite(month))
        return NAN;
    const double wholeYear = year + std::floor(month / 12);
    double inYear = std::fmod(month, 12);
    if (inYear < 0)
        inYear += 12;
    if (!std::isfinite(wholeYear))
        return NAN;
    return DaysToMonth(wholeYear, static_cast<int32_t>(inYear)) + day - 1;
}

double MakeTime(double hour, double minute, double second, double millisecond)
{
    return hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond;
}

double MakeDate(double day, double time)
{
    return day * kMillisecondsPerDay + time;
}

double ClipTime(double time)
{
    return std::isnan(time) || std::fabs(time) > kTimeLimit ? NAN : time;
}

bool SplitTime(double time, KVRenderDateFields& fields)
{
    // Whole days stay exact in 64 bits far past what any setter keeps.
    if (!std::isfinite(time) || std::fabs(time) >= 9.0e18)
        return false;
    const auto ms = static_cast<int64_t>(std::floor(time));
    int64_t days = ms / 86400000;
    int64_t inDay = ms % 86400000;
    if (inDay < 0) {
        inDay += 86400000;
        --days;
    }
    // Civil date from a day count (days since 1970-01-01), in 400-year eras of 146097 days.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYearMarch = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthMarch = (5 * dayOfYearMarch + 2) / 153;
    const int64_t day = dayOfYearMarch - (153 * monthMarch + 2) / 5 + 1;
    const int64_t month = monthMarch < 10 ? monthMarch + 3 : monthMarch - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    fields.year = static_cast<int32_t>(year);
    fields.month = static_cast<int32_t>(month);
    fields.day = static_cast<int32_t>(day);
    fields.dayOfYear = static_cast<int32_t>(days - static_cast<int64_t>(DaysToYear(static_cast<double>(year))));
    fields.dayOfWeek = static_cast<int32_t>(((days + 4) % 7 + 7) % 7);
    fields.hour = static_cast<int32_t>(inDay / 3600000);
    fields.minute = static_cast<int32_t>(inDay / 60000 % 60);
    fields.second = static_cast<int32_t>(inDay / 1000 % 60);
    fields.millisecond = static_cast<int32_t>(inDay % 1000);
    fields.daylight = 0;
    return year >= INT32_MIN && year <= INT32_MAX;
}

int32_t OffsetMinutesAt(double utcTime)
{
    if (!AreTimeZoneRulesSet() || !std::isfinite(utcTime))
        return 0;
    // The Gregorian calendar repeats every 400 years, weekdays included, and so do the zone's
    // rules: any time is taken to the same moment of its cycle starting in 1970.
    constexpr double kCycle = 146097 * kMillisecondsPerDay;
    double inCycle = std::floor(utcTime);
    inCycle -= std::floor(inCycle / kCycle) * kCycle;
    KVRenderDateTime at;
    at.SetTime(static_cast<int64_t>(std::fmax(0, std::fmin(kCycle - 1, inCycle))));
    return at.GetTimezoneOffset();
}

double LocalTime(double utcTime)
{
    return utcTime - OffsetMinutesAt(utcTime) * 60000.0;
}

double UtcFromLocal(double localTime)
{
    // The offset of the guess, then of the instant it gives, so that a time next to a
    // daylight change lands on the side the wall clock reads.
    double utc = localTime + OffsetMinutesAt(localTime) * 60000.0;
    return localTime + OffsetMinutesAt(utc) * 60000.0;
}

} // namespace KVDateArithmetic
