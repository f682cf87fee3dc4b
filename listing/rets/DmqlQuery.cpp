// DMQL2 queries built from a pattern and checked values, so a typed value cannot widen the query.
#include "listing/rets/DmqlQuery.h"

#include <algorithm>

#include "listing/rets/RetsException.h"

namespace kvrets {
namespace {

bool IsIdCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// The value as shown in a report: short, with unprintable bytes as '?'.
std::string Shown(std::string_view value)
{
    constexpr std::size_t kMax = 40;
    std::string out;
    for (char c : value.substr(0, kMax)) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    if (value.size() > kMax)
        out += "...";
    return out;
}

} // namespace

bool IsIdValue(std::string_view value)
{
    return !value.empty() && std::all_of(value.begin(), value.end(), IsIdCharacter);
}

void RequireIdValue(std::string_view value, std::string_view what)
{
    if (IsIdValue(value))
        return;
    const std::string message =
        value.empty() ? "The " + std::string(what) + " is empty."
                      : "The " + std::string(what) + " \"" + Shown(value) +
                            "\" may hold only letters, digits, '-', '_' and '.'.";
    throw RetsException(RetsException::Kind::Value, "Query", message);
}

std::string FormatQuery(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string query;
    const std::string_view* next = values.begin();
    std::size_t position = 0;
    while (true) {
        const std::size_t marker = pattern.find("%s", position);
        query.append(pattern.substr(position, marker == std::string_view::npos ? std::string_view::npos
                                                                                : marker - position));
        if (marker == std::string_view::npos)
            break;
        if (next == values.end())
            throw RetsException(RetsException::Kind::Value, "Query", "The query has more places than values.");
        RequireIdValue(*next, "query value");
        query.append(*next);
        ++next;
        position = marker + 2;
    }
    if (next != values.end())
        throw RetsException(RetsException::Kind::Value, "Query", "The query has more values than places.");
    return query;
}

} // namespace kvrets
