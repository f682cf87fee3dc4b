// Reading the web-links INI file.
#include "app/KVAppWebLinks.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace {

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

std::string ReadIniString(const std::filesystem::path& file, std::string_view section, std::string_view key)
{
    std::ifstream in(file);
    if (!in)
        return {};
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';')
            continue;
        if (text.front() == '[') {
            const auto close = text.find(']');
            inSection = close != std::string::npos && SameNoCase(Trim(text.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        const auto equals = text.find('=');
        if (equals == std::string::npos || !SameNoCase(Trim(text.substr(0, equals)), key))
            continue;
        std::string value = Trim(text.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.size() > 254)
            value.resize(254);
        return value;
    }
    return {};
}

std::string KVAppWebLinks::GetTutorialsUrl() const
{
    const std::filesystem::path page = m_tutorialsFolder / "TutorialContents.html";
    std::error_code error;
    if (std::filesystem::exists(page, error))
        return "file://" + page.string();
    return Read("TUTORIALS");
}
