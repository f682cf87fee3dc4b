// HTTP and MIME part headers: names kept as sent, looked up without regard to case.
#include "listing/rets/HeaderList.h"

namespace kvrets {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool HeaderList::AddLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.empty())
        return true;
    if (line.front() == ' ' || line.front() == '\t') {
        if (m_headers.empty())
            return false;
        m_headers.back().second += " ";
        m_headers.back().second += TrimBlanks(line);
        return true;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    m_headers.emplace_back(std::string(TrimBlanks(line.substr(0, colon))),
                           std::string(TrimBlanks(line.substr(colon + 1))));
    return true;
}

std::string HeaderList::Get(std::string_view name) const
{
    for (const auto& [key, value] : m_headers) {
        if (EqualsIgnoringCase(key, name))
            return value;
    }
    return {};
}

std::vector<std::string> HeaderList::GetAll(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : m_headers) {
        if (EqualsIgnoringCase(key, name))
            values.push_back(value);
    }
    return values;
}

ContentType ContentType::Parse(std::string_view value)
{
    ContentType result;
    std::size_t position = value.find(';');
    result.mediaType = ToLowerAscii(TrimBlanks(value.substr(0, position)));
    while (position != std::string_view::npos && position < value.size()) {
        ++position;  // past ';'
        const std::size_t equals = value.find('=', position);
        if (equals == std::string_view::npos)
            break;
        const std::string name = ToLowerAscii(TrimBlanks(value.substr(position, equals - position)));
        std::size_t cursor = equals + 1;
        while (cursor < value.size() && (value[cursor] == ' ' || value[cursor] == '\t'))
            ++cursor;
        std::string parameter;
        if (cursor < value.size() && value[cursor] == '"') {
            ++cursor;
            while (cursor < value.size() && value[cursor] != '"') {
                if (value[cursor] == '\\' && cursor + 1 < value.size())
                    ++cursor;
                parameter.push_back(value[cursor++]);
            }
            position = value.find(';', cursor);
        } else {
            position = value.find(';', cursor);
            parameter = std::string(TrimBlanks(value.substr(cursor, position == std::string_view::npos
                                                                        ? std::string_view::npos
                                                                        : position - cursor)));
        }
        if (!name.empty())
            result.parameters.emplace(name, std::move(parameter));
    }
    return result;
}

std::string ContentType::Parameter(const std::string& name) const
{
    auto found = parameters.find(name);
    return found == parameters.end() ? std::string() : found->second;
}

} // namespace kvrets
