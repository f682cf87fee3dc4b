// KVTime and KVTimeSpan: C run-time seconds and durations, and the file-time clock.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

// The current UTC time in 100-nanosecond units since 1 January 1601; with the flag, in whole
// milliseconds since then.
uint64_t GetCurrentFileTime(bool milliseconds);

class KVTimeSpan {
public:
    KVTimeSpan() = default;
    explicit KVTimeSpan(int64_t seconds) : m_span(seconds) {}
    KVTimeSpan(int64_t days, int hours, int minutes, int seconds)
        : m_span(((days * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    int64_t GetTotalSeconds() const { return m_span; }
    int64_t GetDays() const { return m_span / (24 * 3600); }
    int GetHours() const { return static_cast<int>(m_span / 3600 - GetDays() * 24); }
    int GetMinutes() const { return static_cast<int>(m_span / 60 - (m_span / 3600) * 60); }
    int GetSeconds() const { return static_cast<int>(m_span - (m_span / 60) * 60); }

    // %D whole days, %H %M %S two-digit hours, minutes and seconds; % before any other
    // character gives that character.
    KVString Format(const char16_t* pattern) const;

    auto operator<=>(const KVTimeSpan&) const = default;

private:
    int64_t m_span = 0;
};

class KVTime {
public:
    KVTime() = default;
    explicit KVTime(int64_t seconds) : m_time(seconds) {}

    static KVTime GetCurrentTime();
    int64_t GetTime() const { return m_time; }

    // The time as local time through a wide strftime pattern, at most 127 characters;
    // empty when the time cannot be converted or the pattern cannot be formatted.
    KVString Format(const char16_t* pattern) const;

    KVTimeSpan operator-(const KVTime& other) const { return KVTimeSpan(m_time - other.m_time); }
    KVTime operator+(const KVTimeSpan& span) const { return KVTime(m_time + span.GetTotalSeconds()); }
    auto operator<=>(const KVTime&) const = default;

private:
    int64_t m_time = 0;
};
