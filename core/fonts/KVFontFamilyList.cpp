// KVFontFamilyList, the registry and the enumeration of installed fonts into it.
#include "core/fonts/KVFontFamilyList.h"

#include "core/fonts/KVFontFamily.h"
#include "platform/fonts/FontEnumeration.h"
#include "platform/fonts/FontFace.h"

namespace {

// ASCII punctuation, as the C library classifies it in the C locale.
bool IsAsciiPunctuation(char16_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Puts a face into its family's slot by weight and italic flag; a later face of the same style
// replaces the earlier one.
void AddStyle(KVFontFamily& family, const kvp::FontFaceRecord& record)
{
    if (record.face.logFont.outPrecision != kvp::kOutputPrecisionOutline)
        return;
    const KVFont font(record.face, record.metric);
    const bool bold = record.face.logFont.weight >= 700;
    const bool italic = record.face.logFont.italic != 0;
    if (bold)
        family.SetFace(italic ? KVFontFamily::kBoldItalic : KVFontFamily::kBold, font);
    else
        family.SetFace(italic ? KVFontFamily::kItalic : KVFontFamily::kRegular, font);
}

} // namespace

KVFontFamilyList::~KVFontFamilyList()
{
    DeleteAll();
}

KVFontFamily* KVFontFamilyList::GetFamilyAt(KVPOSITION pos) const
{
    return dynamic_cast<KVFontFamily*>(GetAt(pos));
}

KVFontFamily* KVFontFamilyList::FindFontFamily(const KVString& faceName) const
{
    if (KVPOSITION pos = FindByName(faceName))
        return GetFamilyAt(pos);
    for (KVPOSITION pos = GetHeadPosition(); pos; pos = Next(pos)) {
        KVFontFamily* family = GetFamilyAt(pos);
        if (family && family->HasFaceNamed(faceName))
            return family;
    }
    return nullptr;
}

KVFontFamilyList& GetFontFamilyRegistry()
{
    static KVFontFamilyList registry;
    return registry;
}

KVFontFamily* FindFontFamily(const KVString& faceName)
{
    return GetFontFamilyRegistry().FindFontFamily(faceName);
}

bool CanOutlineFont(const KVFont& font)
{
    const KVString fullName = font.GetFaceFullName();
    if (!fullName.IsEmpty() && IsAsciiPunctuation(fullName[0]))
        return false;
    kvp::LogFont description = font.GetLogFont();
    description.height = -100;
    description.width = 0;
    std::unique_ptr<kvp::FontFace> face = kvp::FontFace::Create(description);
    if (!face)
        return false;
    std::vector<uint8_t> outline;
    kvp::GlyphMetrics metrics;
    return face->GetGlyphOutline(u'A', outline, metrics);
}

void EnumerateSystemFonts(KVFontFamilyList& families, bool allCharsets)
{
    for (const kvp::FontFaceRecord& record : kvp::EnumerateFontFamilies(allCharsets)) {
        if (record.face.logFont.outPrecision != kvp::kOutputPrecisionOutline)
            continue;
        const KVFont font(record.face, record.metric);
        const KVString faceName = font.GetFaceName();
        if (faceName.IsEmpty() || !CanOutlineFont(font) || families.FindByName(faceName))
            continue;
        auto family = std::make_unique<KVFontFamily>();
        family->SetName(faceName);
        family->SetFullName(faceName);
        if (!families.AddSorted(family.get()))
            continue;
        KVFontFamily* added = family.release();
        for (const kvp::FontFaceRecord& face : kvp::EnumerateFontFaces(faceName.View(), allCharsets))
            AddStyle(*added, face);
    }
}

void EnumerateSystemFonts(bool allCharsets)
{
    EnumerateSystemFonts(GetFontFamilyRegistry(), allCharsets);
}
