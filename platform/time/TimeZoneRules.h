// The user's time-zone rules from the C library's tzdata, as bias and transition-date records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvp {

// A transition date. With year 0 it is the n-th weekday of a month: day is the week 1..5 (5 the
// last) and weekday 0 Sunday..6 Saturday; with a non-zero year it is that fixed month and day.
// The time is local wall-clock time before the switch. Month 0 means "no transition".
struct ZoneTransitionDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t weekday = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
};

// Minutes are positive west of Greenwich: UTC = local + bias (+ standard or daylight bias).
struct TimeZoneRules {
    int32_t bias = 0;
    int32_t standardBias = 0;
    int32_t daylightBias = 0;
    ZoneTransitionDate standardDate; // daylight time ends (time given in daylight time)
    ZoneTransitionDate daylightDate; // daylight time starts (time given in standard time)
    std::string standardName;
    std::string daylightName;
};

// Reads a POSIX TZ rule text ("EST5EDT,M3.2.0,M11.1.0"); no value when it is malformed.
std::optional<TimeZoneRules> ParsePosixTimeZone(std::string_view text);

// The rules in force for the user: TZ when set (a rule text or a zone name, with or without a
// leading ':'), else /etc/localtime. Zone files give the rule text at their end (TZif version 2
// and later). No value when no zone can be read.
std::optional<TimeZoneRules> SystemTimeZoneRules();

// The rule text at the end of a TZif file's bytes; no value for older or broken files.
std::optional<std::string> TzifFooterRule(std::string_view bytes);

} // namespace kvp
