// The installed font files as fontconfig lists them. Used only inside platform/fonts.
#pragma once

#include <string>
#include <vector>

namespace kvp {

struct FontFileEntry {
    std::string path;
    int index = 0;
};

// Every installed face, or those fontconfig files under the name (UTF-8): a family name (any of a
// face's family names matches) or, with `fullName`, a full name. Sorted by path and index.
std::vector<FontFileEntry> ListFontFiles(const std::string* name, bool fullName = false);

} // namespace kvp
