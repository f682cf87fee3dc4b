// HTTP and MIME part headers: names kept as sent, looked up without regard to case.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvrets {

class HeaderList {
public:
    // Adds one "Name: value" line; a line that starts with a blank continues the previous value.
    // Returns false for a line that is neither.
    bool AddLine(std::string_view line);
    void Clear() { m_headers.clear(); }

    // The first value of the name, trimmed, or empty.
    std::string Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    std::size_t Size() const { return m_headers.size(); }

private:
    std::vector<std::pair<std::string, std::string>> m_headers;
};

// A Content-Type value: the media type in lower case and its parameters (names in lower case).
struct ContentType {
    std::string mediaType;
    std::map<std::string, std::string> parameters;

    static ContentType Parse(std::string_view value);
    std::string Parameter(const std::string& name) const;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

} // namespace kvrets
