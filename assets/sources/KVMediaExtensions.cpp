// Recognising media files by the extension of their name.
#include "assets/sources/KVMediaExtensions.h"

#include <algorithm>
#include <cctype>
#include <string>

bool HasExtension(const KVString& path, std::initializer_list<const char*> extensions)
{
    std::string name = path.ToUtf8();
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const char* candidate) { return extension == candidate; });
}
