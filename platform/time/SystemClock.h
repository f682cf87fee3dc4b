// The system clock as a file time, and the conversion of C run-time seconds to local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace kvp {

// 100-nanosecond units between 1 January 1601 and 1 January 1970, both UTC.
inline constexpr int64_t kFileTimeUnixEpoch = 116444736000000000;

// The current UTC time as 100-nanosecond units since 1 January 1601.
uint64_t SystemFileTime();

// The current time as seconds since 1 January 1970, UTC.
int64_t SystemUnixTime();

// Seconds since 1970 as local calendar time by the user's time zone; false outside
// 1 January 1970 to 31 December 3000, the range the Windows C run-time converts.
bool ToLocalTime(int64_t unixSeconds, std::tm& local);

} // namespace kvp
