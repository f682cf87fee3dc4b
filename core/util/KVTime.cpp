// The clocks, KVTime::Format through the platform's time formatter, and KVTimeSpan::Format.
#include "core/util/KVTime.h"

#include <optional>

#include "platform/time/SystemClock.h"
#include "platform/time/TimeFormat.h"

uint64_t GetCurrentFileTime(bool milliseconds)
{
    const uint64_t now = kvp::SystemFileTime();
    return milliseconds ? now / 10000 : now;
}

KVTime KVTime::GetCurrentTime()
{
    return KVTime(kvp::SystemUnixTime());
}

KVString KVTime::Format(const char16_t* pattern) const
{
    if (!pattern)
        return KVString();
    std::tm local{};
    if (!kvp::ToLocalTime(m_time, local))
        return KVString();
    const std::optional<std::u16string> text = kvp::FormatTime(pattern, local, 128);
    if (!text)
        return KVString();
    return KVString(text->data(), static_cast<int>(text->size()));
}

KVString KVTimeSpan::Format(const char16_t* pattern) const
{
    KVString result;
    if (!pattern)
        return result;
    for (const char16_t* p = pattern; *p; ++p) {
        if (*p != u'%') {
            result += *p;
            continue;
        }
        ++p;
        if (*p == 0)
            break;
        KVString part;
        switch (*p) {
        case u'D':
            part.Format(u"%I64d", GetDays());
            break;
        case u'H':
            part.Format(u"%02d", GetHours());
            break;
        case u'M':
            part.Format(u"%02d", GetMinutes());
            break;
        case u'S':
            part.Format(u"%02d", GetSeconds());
            break;
        default:
            part = *p;
            break;
        }
        result += part;
    }
    return result;
}
