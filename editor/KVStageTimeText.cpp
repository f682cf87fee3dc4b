// Numbers typed into the ribbon's edits.
#include "editor/KVStageTimeText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string WithoutCommas(const KVString& text)
{
    KVString copy = text;
    copy.Remove(u',');
    return copy.ToUtf8();
}

} // namespace

double KVStageTimeText::ReadNumber(const KVString& text)
{
    const std::string digits = WithoutCommas(text);
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    return std::isfinite(value) ? value : 0.0;
}

int64_t KVStageTimeText::ReadWholeNumber(const KVString& text)
{
    const std::string digits = WithoutCommas(text);
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

uint32_t KVStageTimeText::ToMilliseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    const double ms = seconds * 1000;
    return ms >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(ms);
}

KVString KVStageTimeText::FormatSeconds(double seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    return KVString::FromUtf8(buffer);
}
