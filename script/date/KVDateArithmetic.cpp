// Date arithmetic on script time values: day numbers, field splitting and the zone offset.
#include "script/date/KVDateArithmetic.h"

#include <cmath>

namespace KVDateArithmetic {

namespace {

constexpr int32_t kMonthStarts[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

bool IsLeap(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// 32-bit sums wrap, as the year search's do.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Days from 1970-01-01 to January 1 of a year.
double DaysToYear(double year)
{
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

double TimeFromYear(int32_t year)
{
    return kMillisecondsPerDay * DaysToYear(year);
}

// The rest of a division by a small divisor, counted forward, in 32 bits.
int32_t RemainderUp(double value, int32_t divisor)
{
    const int32_t rest = ClampToInt32(std::fmod(value, divisor));
    return rest < 0 ? rest + divisor : rest;
}

// The largest 32-bit year whose start lies at or before the time, by halving the range of years
// the day count allows.
int32_t YearFromTime(double time)
{
    const double day = DayOf(time);
    const bool before = time < 0;
    int32_t low = WrapAdd(ClampToInt32(std::floor(day / (before ? 365.0 : 366.0))), 1970);
    int32_t high = WrapAdd(ClampToInt32(std::ceil(day / (before ? 366.0 : 365.0))), 1970);
    while (low < high) {
        const int32_t pivot = ClampToInt32((static_cast<double>(low) + static_cast<double>(high)) / 2);
        if (TimeFromYear(pivot) <= time) {
            if (TimeFromYear(WrapAdd(pivot, 1)) > time)
                return pivot;
            low = WrapAdd(pivot, 1);
        } else {
            high = WrapAdd(pivot, -1);
        }
    }
    return low;
}

} // namespace

int32_t ClampToInt32(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<int32_t>(value) : INT32_MIN;
}

double DayOf(double time)
{
    return std::floor(time / kMillisecondsPerDay);
}

double MakeDay(double year, double month, double day)
{
    double wholeYear = std::floor(year);
    const double wholeMonth = std::floor(month);
    wholeYear += std::floor(wholeMonth / 12);
    double inYear = std::fmod(wholeMonth, 12);
    if (inYear < 0)
        inYear += 12;
    const int32_t year32 = ClampToInt32(wholeYear);
    const int32_t month32 = ClampToInt32(std::floor(inYear));
    if (month32 < 0 || month32 > 11)
        return NAN;
    return DaysToYear(year32) + kMonthStarts[IsLeap(year32) ? 1 : 0][month32] + std::floor(day) - 1;
}

double MakeTime(double hour, double minute, double second, double millisecond)
{
    return std::floor(hour) * 3600000.0 + std::floor(minute) * 60000.0 + std::floor(second) * 1000.0 +
           std::floor(millisecond);
}

double MakeDate(double day, double time)
{
    return day * kMillisecondsPerDay + time;
}

double ClipTime(double time)
{
    return !std::isfinite(time) || std::fabs(time) > kTimeLimit ? NAN : std::floor(time);
}

double TimeWithinDay(double time, int version)
{
    double rest = std::fmod(time, kMillisecondsPerDay);
    if (version > 7 && rest < 0)
        rest += kMillisecondsPerDay;
    return rest;
}

bool SplitTime(double time, KVRenderDateFields& fields)
{
    if (std::isnan(time))
        return false;
    const int32_t year = YearFromTime(time);
    const bool leap = IsLeap(year);
    const int32_t dayOfYear = ClampToInt32(DayOf(time) - DaysToYear(year));
    int32_t month = 11;
    for (int32_t i = 0; i < 11; ++i) {
        if (dayOfYear < kMonthStarts[leap ? 1 : 0][i + 1]) {
            month = i;
            break;
        }
    }
    fields.year = year;
    fields.month = month + 1;
    fields.day = WrapAdd(WrapAdd(dayOfYear, -kMonthStarts[leap ? 1 : 0][month]), 1);
    fields.dayOfYear = dayOfYear;
    fields.dayOfWeek = RemainderUp(DayOf(time) + 4, 7);
    // The hour is read half a millisecond on.
    fields.hour = RemainderUp(std::floor((time + 0.5) / 3600000.0), 24);
    fields.minute = RemainderUp(std::floor(time / 60000.0), 60);
    fields.second = RemainderUp(std::floor(time / 1000.0), 60);
    fields.millisecond = RemainderUp(time, 1000);
    fields.daylight = 0;
    return true;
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
