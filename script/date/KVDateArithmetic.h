// Date arithmetic on script time values: milliseconds since 1970 UTC held in a double.
#pragma once

#include <cstdint>

#include "script/date/KVRenderDateTime.h"

namespace KVDateArithmetic {

constexpr double kMillisecondsPerDay = 86400000.0;
// The largest distance from 1970 a date setter keeps; past it the time is NaN.
constexpr double kTimeLimit = 8.64e15;

// Days from 1970-01-01 to the first day of a month of a year (month 0-11); exact while the year
// fits a double's integers.
double DaysToMonth(double year, int32_t month);
// A day number from a year, a month that may lie outside 0-11 and a day of the month (1-based);
// all whole numbers, the day possibly infinite. NaN where the year and month make none.
double MakeDay(double year, double month, double day);
double MakeTime(double hour, double minute, double second, double millisecond);
double MakeDate(double day, double time);
// NaN past the limit, else the time as it is.
double ClipTime(double time);

// UTC fields of a time (the millisecond below it); false when it is no finite time in reach.
bool SplitTime(double time, KVRenderDateFields& fields);
// Minutes west of Greenwich in force at a UTC time, daylight time included.
int32_t OffsetMinutesAt(double utcTime);
// Local wall-clock time and back.
double LocalTime(double utcTime);
double UtcFromLocal(double localTime);

} // namespace KVDateArithmetic
