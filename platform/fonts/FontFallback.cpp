// FindFaceForCharacter on fontconfig's sorted match list.
#include "platform/fonts/FontFallback.h"

#include <fontconfig/fontconfig.h>

namespace kvp {
namespace {

const char* FamilyName(GenericFamily family)
{
    switch (family) {
    case GenericFamily::kSerif: return "serif";
    case GenericFamily::kMonospace: return "monospace";
    case GenericFamily::kSans: break;
    }
    return "sans-serif";
}

} // namespace

std::optional<FontFileEntry> FindFaceForCharacter(uint32_t code, GenericFamily family, bool bold, bool italic)
{
    if (!FcInit())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyName(family)));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (FcCharSet* wanted = FcCharSetCreate()) {
        FcCharSetAddChar(wanted, code);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcCharSetDestroy(wanted);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::optional<FontFileEntry> found;
    FcResult result = FcResultNoMatch;
    // Sorted by closeness: the first face whose map holds the character is the one to draw it.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont && !found; ++i) {
            FcCharSet* charset = nullptr;
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
                !FcCharSetHasChar(charset, code) ||
                FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            if (FcPatternGetBool(sorted->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            int index = 0;
            if (FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            found = FontFileEntry{reinterpret_cast<const char*>(file), index};
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace kvp
