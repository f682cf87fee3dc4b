// Date arithmetic on script time values: milliseconds since 1970 UTC held in a double.
#pragma once

#include <cstdint>

#include "script/date/KVRenderDateTime.h"

namespace KVDateArithmetic {

constexpr double kMillisecondsPerDay = 86400000.0;
// The largest distance from 1970 a date setter keeps; past it the time is NaN.
constexpr double kTimeLimit = 8.64e15;

// A number cut toward zero into 32 bits; NaN and numbers outside give the lowest value.
int32_t ClampToInt32(double value);

// A day number from a year, a month that may lie outside 0-11 and a day of the month (1-based),
// each cut to the whole number below. The year is taken in 32 bits (NaN and years outside give
// the lowest); NaN where the month makes none.
double MakeDay(double year, double month, double day);
// Each field cut to the whole number below.
double MakeTime(double hour, double minute, double second, double millisecond);
double MakeDate(double day, double time);
// NaN past the limit, else the whole millisecond at or below.
double ClipTime(double time);
// The milliseconds of a time within its day: from version 8 counted forward from midnight, before
// it with the sign of the time.
double TimeWithinDay(double time, int version);
// The day number of a time (days since 1970-01-01, rounded down).
double DayOf(double time);

// UTC fields of a time. The year is found in 32 bits and the other fields follow from it, so a
// time far past the calendar still gives fields (as wrapped numbers); false only for NaN.
bool SplitTime(double time, KVRenderDateFields& fields);
// Minutes west of Greenwich in force at a UTC time, daylight time included.
int32_t OffsetMinutesAt(double utcTime);
// Local wall-clock time and back.
double LocalTime(double utcTime);
double UtcFromLocal(double localTime);

} // namespace KVDateArithmetic
