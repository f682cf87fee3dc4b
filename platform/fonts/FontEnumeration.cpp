// Font enumeration on fontconfig (which files) and FreeType (what each face reports).
#include "platform/fonts/FontEnumeration.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/codepage/Utf8.h"
#include "platform/fonts/FontConfigList.h"
#include "platform/fonts/FreeTypeFace.h"

namespace kvp {

namespace {

// How far a face is from the regular style of its family.
int DistanceFromRegular(const FreeTypeFace& face)
{
    return std::abs(face.GetWeight() - 400) + (face.IsItalic() ? 10000 : 0);
}

bool Accepts(const FreeTypeFace& face, bool allCharsets)
{
    return allCharsets || face.GetCharset() == kCharsetAnsi;
}

} // namespace

std::vector<FontFaceRecord> EnumerateFontFamilies(bool allCharsets)
{
    struct Best {
        FontFaceRecord record;
        int distance = 0;
    };
    std::map<std::u16string, Best> families;
    for (const FontFileEntry& entry : ListFontFiles(nullptr)) {
        std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(entry.path, entry.index);
        if (!face || !Accepts(*face, allCharsets))
            continue;
        const std::u16string family = face->GetFamilyName();
        if (family.empty())
            continue;
        const int distance = DistanceFromRegular(*face);
        auto found = families.find(family);
        if (found == families.end() || distance < found->second.distance)
            families[family] = Best{face->BuildRecord(face->GetCharset()), distance};
    }
    std::vector<FontFaceRecord> records;
    for (auto& [name, best] : families)
        records.push_back(best.record);
    return records;
}

std::vector<FontFaceRecord> EnumerateFontFaces(std::u16string_view faceName, bool allCharsets)
{
    std::vector<FontFaceRecord> records;
    const std::string utf8 = Utf16ToUtf8(faceName);
    for (const FontFileEntry& entry : ListFontFiles(&utf8)) {
        std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(entry.path, entry.index);
        if (!face || !Accepts(*face, allCharsets) || !SameFaceName(face->GetFamilyName(), faceName))
            continue;
        records.push_back(face->BuildRecord(face->GetCharset()));
    }
    return records;
}

} // namespace kvp
