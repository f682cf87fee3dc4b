// The time value behind script dates: day numbers, calendar fields, zone rules and text forms.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

// Calendar fields; local fields carry the daylight flag.
struct KVRenderDateFields {
    int32_t year = 0;
    int32_t dayOfYear = 0; // 0-based
    int32_t month = 1;     // 1-12
    int32_t dayOfWeek = 0; // 0 Sunday .. 6 Saturday
    int32_t day = 1;       // 1-31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    int32_t daylight = 0;
};

// A zone transition rule as the system gives it: with year 0 "the day-th weekday of the month"
// (day 5 the last), else a fixed month and day. Times in local wall-clock time.
struct KVRenderZoneRule {
    int32_t year = 0;
    int32_t spare1 = 0;
    int32_t month = 0;
    int32_t weekday = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    int32_t spare2 = 0;
};

// One transition in a given year.
struct KVRenderZoneTransition {
    bool daylightStart = false;
    int64_t dayOfYear = 0;
    int64_t timeOfDay = 0; // milliseconds, in local standard time
};

// The members of the date pickers' system-time records that the conversions use.
struct KVSystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// Milliseconds from day 0 of the day-number scale to 1970-01-01 UTC.
inline constexpr int64_t kDateTimeUnixEpoch = 210866803200000;

// Day numbers of the Gregorian calendar (no Julian switch); year 0 gives 0.
int64_t JulianDayFromDate(int32_t month, int32_t day, int32_t year);
void DateFromJulianDay(int64_t julianDay, int32_t& month, int32_t& day, int32_t& year);
bool IsLeapYear(int32_t year);

// The process-wide zone, set once at start-up. Biases in minutes as the system gives them
// (positive west of Greenwich).
void SetTimeZoneRules(const KVRenderZoneRule& standardRule, const KVRenderZoneRule& daylightRule,
                      int32_t standardBias, int32_t daylightBias, int32_t bias);
// Back to "no zone information" (UTC, no daylight time).
void ResetTimeZoneRules();
// Reads the user's zone from the system and sets it; false (and nothing set) when there is none.
bool InstallSystemTimeZoneRules();
bool AreTimeZoneRulesSet();

// Local standard-time fields: is daylight time in force?
bool IsDaylightTime(const KVRenderDateFields& fields);
void LocalFieldsFromTime(int64_t value, KVRenderDateFields& fields);
int64_t MakeTime(const KVRenderDateFields& fields, bool isUTC);
// kind 0: a fixed month and day; kind 1: the week-th weekday of the month.
void ZoneTransitionDay(KVRenderZoneTransition& record, int kind, int32_t year, int32_t month, int32_t week,
                       int32_t weekday, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       int32_t millisecond);

class KVRenderDateTime {
public:
    KVRenderDateTime() = default;
    explicit KVRenderDateTime(int64_t value) : m_value(value) {}

    int64_t GetValue() const { return m_value; }
    void SetValue(int64_t value) { m_value = value; }

    // Milliseconds since 1970-01-01 UTC.
    void SetTime(int64_t milliseconds);
    int64_t GetTime() const;
    void SetNow();

    void GetUTCFields(KVRenderDateFields& fields) const;
    void GetLocalFields(KVRenderDateFields& fields) const;
    int64_t SetUTCFields(const KVRenderDateFields& fields);
    int64_t SetLocalFields(const KVRenderDateFields& fields);
    // Month 0-11.
    int64_t SetUTC(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, int32_t extra = 0);
    int64_t SetFields(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                      int32_t millisecond, int32_t daylight = 0);

    // One field replaced, the rest kept (month 0-11); each returns the new value.
    int64_t SetYear(int32_t year);
    int64_t SetMonth(int32_t month);
    int64_t SetDate(int32_t day);
    int64_t SetHours(int32_t hours);
    int64_t SetMinutes(int32_t minutes);
    int64_t SetSeconds(int32_t seconds);
    int64_t SetMilliseconds(int32_t milliseconds);
    int64_t SetUTCYear(int32_t year);
    int64_t SetUTCMonth(int32_t month);
    int64_t SetUTCDate(int32_t day);
    int64_t SetUTCHours(int32_t hours);
    int64_t SetUTCMinutes(int32_t minutes);
    int64_t SetUTCSeconds(int32_t seconds);
    int64_t SetUTCMilliseconds(int32_t milliseconds);

    // Minutes, positive west of Greenwich, daylight time included while it applies.
    int32_t GetTimezoneOffset() const;

    void GetAsSystemTime(KVSystemTime& time) const;
    void SetFromSystemTime(const KVSystemTime& time);

    // strftime-style text of the local fields (Windows conversions, "%#d" included); empty when
    // the pattern is bad or the text would not fit 127 characters.
    void Format(KVString& text, const char16_t* format) const;

    static void SplitFields(int64_t value, KVRenderDateFields& fields);

private:
    int64_t ReplaceField(bool local, int32_t KVRenderDateFields::*member, int32_t value);

    int64_t m_value = kDateTimeUnixEpoch;
};
