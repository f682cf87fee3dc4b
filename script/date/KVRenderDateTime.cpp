// Calendar arithmetic of script dates: day numbers, field splitting, zone rules and formatting.
#include "script/date/KVRenderDateTime.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "platform/time/SystemClock.h"
#include "platform/time/TimeFormat.h"
#include "platform/time/TimeZoneRules.h"

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;

// Days before month m (1..13), minus 1: entry m plus the day of month is the 0-based day of year.
constexpr int32_t kCommonYearDays[14] = {0, -1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333, 364};
constexpr int32_t kLeapYearDays[14] = {0, -1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Script fields may be anything: products and sums wrap instead of overflowing.
int64_t WrapAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrapMul(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// Truncation of a double that is known to be far inside the 64-bit range for sane inputs;
// anything else saturates.
int64_t TruncToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int32_t NarrowSaturated(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

struct ZoneState {
    KVRenderZoneRule standardRule;
    KVRenderZoneRule daylightRule;
    int64_t standardBias = 0;
    int64_t zoneBias = 0;
    int64_t daylightOffset = 0;
    bool rulesSet = false;
    bool daylightInForce = false;
};

// Written once by start-up before any movie runs, read by the UI thread only.
ZoneState g_zone;

const int32_t* DayTable(int32_t year)
{
    return IsLeapYear(year) ? kLeapYearDays : kCommonYearDays;
}

void RuleTransition(KVRenderZoneTransition& record, const KVRenderZoneRule& rule, int32_t year)
{
    if (rule.year != 0)
        ZoneTransitionDay(record, 0, year, rule.month, 0, 0, rule.day, rule.hour, rule.minute, rule.second,
                          rule.millisecond);
    else
        ZoneTransitionDay(record, 1, year, rule.month, rule.day, rule.weekday, 0, rule.hour, rule.minute,
                          rule.second, rule.millisecond);
}

KVRenderZoneRule RuleFromSystem(const kvp::ZoneTransitionDate& date)
{
    KVRenderZoneRule rule;
    rule.year = date.year;
    rule.month = date.month;
    rule.weekday = date.weekday;
    rule.day = date.day;
    rule.hour = date.hour;
    rule.minute = date.minute;
    rule.second = date.second;
    rule.millisecond = date.millisecond;
    return rule;
}

} // namespace

int64_t JulianDayFromDate(int32_t month, int32_t day, int32_t year)
{
    if (year == 0)
        return 0;
    double jy, jm;
    if (month > 2) {
        jy = year;
        jm = static_cast<double>(month) + 1;
    } else {
        jy = static_cast<double>(year) - 1;
        jm = static_cast<double>(month) + 13;
    }
    int64_t ja = TruncToInt64(0.01 * jy);
    int64_t base = TruncToInt64(std::floor(365.25 * jy) + std::floor(30.6001 * jm) + day + 1720995.0);
    return base + 2 - ja - TruncToInt64(-0.25 * static_cast<double>(ja));
}

void DateFromJulianDay(int64_t julianDay, int32_t& month, int32_t& day, int32_t& year)
{
    double j = static_cast<double>(julianDay);
    int64_t jalpha = TruncToInt64(((j - 1867216) - 0.25) / 36524.25);
    int64_t jb = julianDay + 1 + jalpha - TruncToInt64(0.25 * static_cast<double>(jalpha)) + 1524;
    int64_t jc = TruncToInt64((static_cast<double>(jb - 2439870) - 122.1) / 365.25 + 6680.0);
    int64_t jd = TruncToInt64(365.0 * static_cast<double>(jc) + 0.25 * static_cast<double>(jc));
    int64_t je = TruncToInt64(static_cast<double>(jb - jd) / 30.6001);
    day = NarrowSaturated(jb - jd - TruncToInt64(30.6001 * static_cast<double>(je)));
    int64_t m = je - 1;
    if (m > 12)
        m = je - 13;
    month = NarrowSaturated(m);
    year = NarrowSaturated(m > 2 ? jc - 4716 : jc - 4715);
}

bool IsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void SetTimeZoneRules(const KVRenderZoneRule& standardRule, const KVRenderZoneRule& daylightRule,
                      int32_t standardBias, int32_t daylightBias, int32_t bias)
{
    g_zone.standardRule = standardRule;
    g_zone.daylightRule = daylightRule;
    g_zone.standardBias = int64_t{standardBias} * 60000;
    g_zone.zoneBias = int64_t{bias} * 60000;
    if (standardRule.month != 0)
        g_zone.zoneBias += int64_t{standardBias} * 60000;
    // Rules whose months cannot name a month are treated as no daylight time at all.
    bool usable = daylightRule.month >= 1 && daylightRule.month <= 12 && standardRule.month >= 1 &&
                  standardRule.month <= 12;
    g_zone.daylightInForce = daylightRule.month != 0 && usable;
    g_zone.daylightOffset = g_zone.daylightInForce ? (int64_t{daylightBias} - standardBias) * 60000 : 0;
    g_zone.rulesSet = true;
}

void ResetTimeZoneRules()
{
    g_zone = ZoneState{};
}

bool AreTimeZoneRulesSet()
{
    return g_zone.rulesSet;
}

bool InstallSystemTimeZoneRules()
{
    std::optional<kvp::TimeZoneRules> rules = kvp::SystemTimeZoneRules();
    if (!rules)
        return false;
    SetTimeZoneRules(RuleFromSystem(rules->standardDate), RuleFromSystem(rules->daylightDate), rules->standardBias,
                     rules->daylightBias, rules->bias);
    return true;
}

void ZoneTransitionDay(KVRenderZoneTransition& record, int kind, int32_t year, int32_t month, int32_t week,
                       int32_t weekday, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       int32_t millisecond)
{
    const int32_t* table = DayTable(year);
    if (month < 1 || month > 12) {
        record.dayOfYear = -1;
        record.timeOfDay = 0;
        return;
    }
    if (kind == 0) {
        record.dayOfYear = int64_t{table[month]} + day;
    } else {
        int64_t first = int64_t{table[month]} + 1;
        int64_t w1 = (JulianDayFromDate(month, 1, year) + 1) % 7;
        int64_t result = first + 7 * int64_t{week} - w1 + weekday;
        if (!(w1 > weekday))
            result -= 7;
        if (week == 5 && result > table[month + 1])
            result -= 7;
        record.dayOfYear = result;
    }
    record.timeOfDay = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
    if (!record.daylightStart) {
        record.timeOfDay += g_zone.daylightOffset;
        if (record.timeOfDay < 0) {
            record.timeOfDay += kMillisecondsPerDay;
            record.dayOfYear -= 1;
        } else if (record.timeOfDay >= kMillisecondsPerDay) {
            record.timeOfDay -= kMillisecondsPerDay;
            record.dayOfYear += 1;
        }
    }
}

bool IsDaylightTime(const KVRenderDateFields& fields)
{
    if (!g_zone.daylightInForce)
        return false;
    KVRenderZoneTransition start;
    start.daylightStart = true;
    RuleTransition(start, g_zone.daylightRule, fields.year);
    KVRenderZoneTransition end;
    end.daylightStart = false;
    RuleTransition(end, g_zone.standardRule, fields.year);
    int64_t d = fields.dayOfYear;
    if (start.dayOfYear >= end.dayOfYear) {
        // Daylight time across the turn of the year (southern hemisphere).
        if (d < end.dayOfYear || d > start.dayOfYear)
            return true;
        if (d > end.dayOfYear && d < start.dayOfYear)
            return false;
    } else {
        if (d < start.dayOfYear || d > end.dayOfYear)
            return false;
        if (d > start.dayOfYear && d < end.dayOfYear)
            return true;
    }
    int64_t t = ((int64_t{fields.hour} * 60 + fields.minute) * 60 + fields.second) * 1000;
    if (d == start.dayOfYear)
        return t >= start.timeOfDay;
    return t < end.timeOfDay;
}

void LocalFieldsFromTime(int64_t value, KVRenderDateFields& fields)
{
    int64_t standard = WrapAdd(value, -g_zone.zoneBias);
    KVRenderDateTime::SplitFields(standard, fields);
    if (IsDaylightTime(fields)) {
        KVRenderDateTime::SplitFields(WrapAdd(standard, -g_zone.daylightOffset), fields);
        fields.daylight = 1;
    } else {
        fields.daylight = 0;
    }
}

int64_t MakeTime(const KVRenderDateFields& fields, bool isUTC)
{
    // Products in 64 bits: hours or minutes far out of range still carry into whole days.
    int64_t v = WrapMul(JulianDayFromDate(fields.month, fields.day, fields.year), kMillisecondsPerDay);
    v = WrapAdd(v, int64_t{fields.hour} * 3600000);
    v = WrapAdd(v, int64_t{fields.minute} * 60000);
    v = WrapAdd(v, int64_t{fields.second} * 1000);
    v = WrapAdd(v, fields.millisecond);
    if (isUTC)
        return v;
    int64_t u = WrapAdd(v, g_zone.zoneBias);
    KVRenderDateFields local;
    LocalFieldsFromTime(u, local);
    // The daylight flag of the wall-clock time itself: testing the shifted fields again would put
    // the last daylight hour before the change back into standard time.
    return local.daylight ? WrapAdd(u, g_zone.daylightOffset) : u;
}

void KVRenderDateTime::SplitFields(int64_t value, KVRenderDateFields& fields)
{
    int64_t d = value / kMillisecondsPerDay;
    int64_t r = value % kMillisecondsPerDay;
    fields.dayOfWeek = static_cast<int32_t>((d + 1) % 7);
    DateFromJulianDay(d, fields.month, fields.day, fields.year);
    fields.dayOfYear = NarrowSaturated(d - JulianDayFromDate(1, 1, fields.year));
    fields.hour = static_cast<int32_t>(r / 3600000);
    fields.minute = static_cast<int32_t>((r % 3600000) / 60000);
    fields.second = static_cast<int32_t>((r % 60000) / 1000);
    fields.millisecond = static_cast<int32_t>(r % 1000);
    fields.daylight = 0;
}

void KVRenderDateTime::SetTime(int64_t milliseconds)
{
    m_value = WrapAdd(milliseconds, kDateTimeUnixEpoch);
}

int64_t KVRenderDateTime::GetTime() const
{
    return WrapAdd(m_value, -kDateTimeUnixEpoch);
}

void KVRenderDateTime::SetNow()
{
    int64_t fileTime = static_cast<int64_t>(kvp::SystemFileTime());
    SetTime((fileTime - kvp::kFileTimeUnixEpoch) / 10000);
}

void KVRenderDateTime::GetUTCFields(KVRenderDateFields& fields) const
{
    SplitFields(m_value, fields);
}

void KVRenderDateTime::GetLocalFields(KVRenderDateFields& fields) const
{
    LocalFieldsFromTime(m_value, fields);
}

int64_t KVRenderDateTime::SetUTCFields(const KVRenderDateFields& fields)
{
    m_value = MakeTime(fields, true);
    return m_value;
}

int64_t KVRenderDateTime::SetLocalFields(const KVRenderDateFields& fields)
{
    m_value = MakeTime(fields, false);
    return m_value;
}

namespace {

int32_t StoredMonth(int32_t month)
{
    return static_cast<int32_t>(static_cast<uint32_t>(month) + 1u);
}

KVRenderDateFields FieldsOf(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            int32_t millisecond, int32_t daylight)
{
    KVRenderDateFields fields;
    fields.year = year;
    // Month 0-11 in scripts; the wrap keeps INT32_MAX from overflowing.
    fields.month = StoredMonth(month);
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    fields.millisecond = millisecond;
    fields.daylight = daylight;
    return fields;
}

} // namespace

int64_t KVRenderDateTime::SetUTC(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                 int32_t second, int32_t millisecond, int32_t extra)
{
    return SetUTCFields(FieldsOf(year, month, day, hour, minute, second, millisecond, extra));
}

int64_t KVRenderDateTime::SetFields(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                    int32_t second, int32_t millisecond, int32_t daylight)
{
    return SetLocalFields(FieldsOf(year, month, day, hour, minute, second, millisecond, daylight));
}

int64_t KVRenderDateTime::ReplaceField(bool local, int32_t KVRenderDateFields::*member, int32_t value)
{
    KVRenderDateFields fields;
    if (local)
        GetLocalFields(fields);
    else
        GetUTCFields(fields);
    fields.*member = value;
    return local ? SetLocalFields(fields) : SetUTCFields(fields);
}

using Fields = KVRenderDateFields;

int64_t KVRenderDateTime::SetYear(int32_t year) { return ReplaceField(true, &Fields::year, year); }
int64_t KVRenderDateTime::SetMonth(int32_t month) { return ReplaceField(true, &Fields::month, StoredMonth(month)); }
int64_t KVRenderDateTime::SetDate(int32_t day) { return ReplaceField(true, &Fields::day, day); }
int64_t KVRenderDateTime::SetHours(int32_t hours) { return ReplaceField(true, &Fields::hour, hours); }
int64_t KVRenderDateTime::SetMinutes(int32_t minutes) { return ReplaceField(true, &Fields::minute, minutes); }
int64_t KVRenderDateTime::SetSeconds(int32_t seconds) { return ReplaceField(true, &Fields::second, seconds); }
int64_t KVRenderDateTime::SetMilliseconds(int32_t ms) { return ReplaceField(true, &Fields::millisecond, ms); }
int64_t KVRenderDateTime::SetUTCYear(int32_t year) { return ReplaceField(false, &Fields::year, year); }
int64_t KVRenderDateTime::SetUTCMonth(int32_t month) { return ReplaceField(false, &Fields::month, StoredMonth(month)); }
int64_t KVRenderDateTime::SetUTCDate(int32_t day) { return ReplaceField(false, &Fields::day, day); }
int64_t KVRenderDateTime::SetUTCHours(int32_t hours) { return ReplaceField(false, &Fields::hour, hours); }
int64_t KVRenderDateTime::SetUTCMinutes(int32_t minutes) { return ReplaceField(false, &Fields::minute, minutes); }
int64_t KVRenderDateTime::SetUTCSeconds(int32_t seconds) { return ReplaceField(false, &Fields::second, seconds); }
int64_t KVRenderDateTime::SetUTCMilliseconds(int32_t ms) { return ReplaceField(false, &Fields::millisecond, ms); }

int32_t KVRenderDateTime::GetTimezoneOffset() const
{
    KVRenderDateFields fields;
    GetLocalFields(fields);
    int64_t offset = g_zone.zoneBias + (fields.daylight ? g_zone.daylightOffset : 0);
    return static_cast<int32_t>(offset / 60000);
}

void KVRenderDateTime::GetAsSystemTime(KVSystemTime& time) const
{
    KVRenderDateFields fields;
    GetUTCFields(fields);
    time.year = static_cast<uint16_t>(fields.year);
    time.month = static_cast<uint16_t>(fields.month);
    time.day = static_cast<uint16_t>(fields.day);
    time.hour = static_cast<uint16_t>(fields.hour);
    time.minute = static_cast<uint16_t>(fields.minute);
    time.second = static_cast<uint16_t>(fields.second);
    time.milliseconds = static_cast<uint16_t>(fields.millisecond);
}

void KVRenderDateTime::SetFromSystemTime(const KVSystemTime& time)
{
    KVRenderDateFields fields;
    fields.year = time.year;
    fields.month = time.month;
    fields.day = time.day;
    fields.hour = time.hour;
    fields.minute = time.minute;
    fields.second = time.second;
    fields.millisecond = time.milliseconds;
    SetUTCFields(fields);
}

void KVRenderDateTime::Format(KVString& text, const char16_t* format) const
{
    KVRenderDateFields fields;
    GetLocalFields(fields);
    std::tm record{};
    record.tm_sec = fields.second;
    record.tm_min = fields.minute;
    record.tm_hour = fields.hour;
    record.tm_mday = fields.day;
    record.tm_mon = fields.month - 1;
    record.tm_year = static_cast<int>(int64_t{fields.year} - 1900 < std::numeric_limits<int>::min()
                                          ? std::numeric_limits<int>::min()
                                          : int64_t{fields.year} - 1900);
    record.tm_wday = fields.dayOfWeek;
    record.tm_yday = fields.dayOfYear;
    record.tm_isdst = fields.daylight;
    std::optional<std::u16string> formatted = kvp::FormatTime(format ? format : u"", record, 128);
    text = formatted ? KVString(formatted->c_str(), static_cast<int>(formatted->size())) : KVString();
}
