// The recursive search for files of one extension.
#include "document/settings/KVFileEnumeration.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace {

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return lower;
}

void Search(const std::filesystem::path& folder, const std::string& wanted, std::vector<std::filesystem::path>& files)
{
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (error)
            continue;
        if (std::filesystem::is_directory(status)) {
            Search(entry.path(), wanted, files);
            continue;
        }
        const std::string name = entry.path().filename().string();
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        if (wanted == "*" || LowerAscii(std::string_view(name).substr(dot + 1)) == wanted)
            files.push_back(entry.path());
    }
}

} // namespace

void EnumerateFiles(const std::filesystem::path& folder, std::string_view extension,
                    std::vector<std::filesystem::path>& files)
{
    Search(folder, LowerAscii(extension), files);
}
