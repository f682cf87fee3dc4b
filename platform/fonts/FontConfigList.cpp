// ListFontFiles on fontconfig.
#include "platform/fonts/FontConfigList.h"

#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace kvp {

std::vector<FontFileEntry> ListFontFiles(const std::string* name, bool fullName)
{
    std::vector<FontFileEntry> entries;
    if (!FcInit())
        return entries;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return entries;
    if (name)
        FcPatternAddString(pattern, fullName ? FC_FULLNAME : FC_FAMILY, reinterpret_cast<const FcChar8*>(name->c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            entries.push_back({reinterpret_cast<const char*>(file), index});
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(entries.begin(), entries.end(), [](const FontFileEntry& a, const FontFileEntry& b) {
        return a.path != b.path ? a.path < b.path : a.index < b.index;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const FontFileEntry& a, const FontFileEntry& b) {
                                  return a.path == b.path && a.index == b.index;
                              }),
                  entries.end());
    return entries;
}

} // namespace kvp
