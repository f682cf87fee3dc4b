// Whole-file reading of sources with a size limit.
#include "tools/as2c/As2SourceReader.h"

#include "tools/as2c/As2Diagnostics.h"

#include <cstdio>
#include <memory>

namespace kvtools {

bool As2ReadSourceFile(const std::string& path, std::string& text, std::string& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot open \"" + path + "\"";
        return false;
    }
    text.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (text.size() + got > kAs2MaxSourceBytes) {
            error = "\"" + path + "\" is larger than " + std::to_string(kAs2MaxSourceBytes / (1024 * 1024)) + " MB";
            return false;
        }
        text.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace kvtools
