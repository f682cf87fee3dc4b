// The system clock and local-time conversion, on the C library's clock and tzdata.
#include "platform/time/SystemClock.h"

#include <time.h>

namespace kvp {

namespace {

// 3000-12-31 23:59:59 UTC.
constexpr int64_t kLastConvertibleTime = 32535215999;

} // namespace

uint64_t SystemFileTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(kFileTimeUnixEpoch + static_cast<int64_t>(now.tv_sec) * 10000000 +
                                 now.tv_nsec / 100);
}

int64_t SystemUnixTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

bool ToLocalTime(int64_t unixSeconds, std::tm& local)
{
    if (unixSeconds < 0 || unixSeconds > kLastConvertibleTime)
        return false;
    const time_t seconds = static_cast<time_t>(unixSeconds);
    return localtime_r(&seconds, &local) != nullptr;
}

} // namespace kvp
