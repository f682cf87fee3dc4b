#include "tools/swfplay/PointerSchedule.h"

#include <charconv>
#include <sstream>

namespace kvtools {
namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

bool ParseNumber(const std::string& text, long low, long high, long& value)
{
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

} // namespace

std::optional<std::vector<PointerAction>> ParsePointerSchedule(const std::string& text)
{
    std::vector<PointerAction> actions;
    int x = 0, y = 0;
    for (const std::string& step : Split(text, ';')) {
        if (step.empty())
            continue;
        const std::vector<std::string> fields = Split(step, ':');
        PointerAction action;
        if (fields.size() < 2 || !ParseNumber(fields[0], 1, 100000000, action.frame))
            return std::nullopt;
        if (fields[1] == "move" && fields.size() == 4) {
            long px = 0, py = 0;
            if (!ParseNumber(fields[2], -8192, 8192, px) || !ParseNumber(fields[3], -8192, 8192, py))
                return std::nullopt;
            x = static_cast<int>(px);
            y = static_cast<int>(py);
            action.kind = 3;
        } else if ((fields[1] == "down" || fields[1] == "up") && fields.size() == 2) {
            action.kind = fields[1] == "down" ? 4 : 5;
        } else {
            return std::nullopt;
        }
        action.x = x;
        action.y = y;
        actions.push_back(action);
    }
    return actions;
}

} // namespace kvtools
