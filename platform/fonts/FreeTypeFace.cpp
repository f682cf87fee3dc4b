// FreeTypeFace: names, style, metrics and character map of one installed face.
#include "platform/fonts/FreeTypeFace.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace kvp {

namespace {

constexpr uint16_t kNameFamily = 1;
constexpr uint16_t kNameStyle = 2;
constexpr uint16_t kNameFullName = 4;
constexpr uint16_t kLanguageEnglishUS = 0x0409;

std::u16string FromLatin1(const char* text)
{
    std::u16string out;
    for (const char* p = text ? text : ""; *p; ++p)
        out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
}

std::u16string DecodeName(const FT_SfntName& name)
{
    std::u16string out;
    if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
            out += static_cast<char16_t>((name.string[i] << 8) | name.string[i + 1]);
    } else {
        // Macintosh Roman: its ASCII half is all that names use in practice.
        for (FT_UInt i = 0; i < name.string_len; ++i)
            out += static_cast<char16_t>(name.string[i]);
    }
    return out;
}

char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

bool SameFaceName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const std::string& path, int index)
{
    std::unique_ptr<FreeTypeFace> face(new FreeTypeFace);
    if (FT_Init_FreeType(&face->m_library) != 0) {
        face->m_library = nullptr;
        return nullptr;
    }
    if (FT_New_Face(face->m_library, path.c_str(), index, &face->m_face) != 0) {
        face->m_face = nullptr;
        return nullptr;
    }
    face->m_path = path;
    face->m_index = index;
    // A face without a Unicode map may still carry the symbol map that symbol fonts use.
    if (!face->m_face->charmap) {
        for (FT_Int i = 0; i < face->m_face->num_charmaps; ++i) {
            if (face->m_face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
                FT_Set_Charmap(face->m_face, face->m_face->charmaps[i]);
                face->m_symbol = true;
                break;
            }
        }
    }
    return face;
}

FreeTypeFace::~FreeTypeFace()
{
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

bool FreeTypeFace::IsScalable() const
{
    return FT_IS_SCALABLE(m_face);
}

std::u16string FreeTypeFace::NameString(uint16_t nameId) const
{
    const FT_UInt count = FT_Get_Sfnt_Name_Count(m_face);
    int bestRank = 0;
    std::u16string best;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(m_face, i, &name) != 0 || name.name_id != nameId)
            continue;
        int rank = 0;
        if (name.platform_id == TT_PLATFORM_MICROSOFT)
            rank = name.language_id == kLanguageEnglishUS ? 3 : 2;
        else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
            rank = 1;
        if (rank > bestRank) {
            std::u16string text = DecodeName(name);
            if (!text.empty()) {
                bestRank = rank;
                best = std::move(text);
            }
        }
    }
    return best;
}

std::u16string FreeTypeFace::GetFamilyName() const
{
    std::u16string name = NameString(kNameFamily);
    return name.empty() ? FromLatin1(m_face->family_name) : name;
}

std::u16string FreeTypeFace::GetStyleName() const
{
    std::u16string name = NameString(kNameStyle);
    return name.empty() ? FromLatin1(m_face->style_name) : name;
}

std::u16string FreeTypeFace::GetFullName() const
{
    std::u16string name = NameString(kNameFullName);
    if (!name.empty())
        return name;
    std::u16string family = GetFamilyName();
    std::u16string style = GetStyleName();
    return style.empty() || SameFaceName(style, u"Regular") ? family : family + u" " + style;
}

int FreeTypeFace::GetWeight() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass != 0) {
        int weight = os2->usWeightClass;
        // Some old fonts store the class as 1 to 9.
        if (weight < 10)
            weight *= 100;
        return std::clamp(weight, 100, 1000);
    }
    return (m_face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

bool FreeTypeFace::IsItalic() const
{
    if (m_face->style_flags & FT_STYLE_FLAG_ITALIC)
        return true;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF && (os2->fsSelection & 0x0201) != 0;
}

uint32_t FreeTypeFace::GetGlyphIndex(uint32_t code) const
{
    FT_UInt glyph = FT_Get_Char_Index(m_face, code);
    if (glyph == 0 && m_symbol && code < 0x100)
        glyph = FT_Get_Char_Index(m_face, 0xF000 + code);
    return glyph;
}

bool FreeTypeFace::CoversAnsi() const
{
    return !m_symbol && GetGlyphIndex(u'A') && GetGlyphIndex(u'a') && GetGlyphIndex(0xE9);
}

uint8_t FreeTypeFace::GetCharset() const
{
    if (m_symbol)
        return kCharsetSymbol;
    return CoversAnsi() ? kCharsetAnsi : kCharsetDefault;
}

uint32_t FreeTypeFace::GetUnitsPerEm() const
{
    return m_face->units_per_EM != 0 ? m_face->units_per_EM : 1000;
}

bool FreeTypeFace::GetCharRange(uint32_t& first, uint32_t& last) const
{
    bool any = false;
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(m_face, &glyph); glyph != 0; code = FT_Get_Next_Char(m_face, code, &glyph)) {
        FT_ULong c = code;
        // A symbol font's characters live in the private-use copy of the first 256 codes.
        if (m_symbol && c >= 0xF000 && c <= 0xF0FF)
            c -= 0xF000;
        if (c > 0xFFFF)
            continue;
        if (!any) {
            first = last = static_cast<uint32_t>(c);
            any = true;
        } else {
            first = std::min(first, static_cast<uint32_t>(c));
            last = std::max(last, static_cast<uint32_t>(c));
        }
    }
    return any;
}

void FreeTypeFace::GetVerticalMetrics(int32_t& ascent, int32_t& descent, int32_t& externalLeading) const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
    const int32_t hheaAscent = hhea ? hhea->Ascender : m_face->ascender;
    const int32_t hheaDescent = hhea ? -hhea->Descender : -m_face->descender;
    const int32_t lineGap = hhea ? hhea->Line_Gap : m_face->height - (m_face->ascender - m_face->descender);
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent != 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = hheaAscent;
        descent = hheaDescent;
    }
    // The line gap less what the cell already adds over the typographic extent.
    externalLeading = std::max(0, lineGap - ((ascent + descent) - (hheaAscent + hheaDescent)));
}

FontFaceRecord FreeTypeFace::BuildRecord(uint8_t charset) const
{
    FontFaceRecord record;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const bool hasOs2 = os2 && os2->version != 0xFFFF;
    const bool fixed = FT_IS_FIXED_WIDTH(m_face);
    const bool scalable = IsScalable();
    const int weight = GetWeight();
    const bool italic = IsItalic();

    uint8_t family = 0;
    if (fixed) {
        family = kFamilyModern;
    } else if (hasOs2 && os2->panose[0] == 2) {
        // Latin text faces: serif styles 11 to 13 are the sans-serif ones.
        const uint8_t serif = os2->panose[1];
        if (serif >= 11 && serif <= 13)
            family = kFamilySwiss;
        else if (serif >= 2)
            family = kFamilyRoman;
    }

    int32_t ascent = 0, descent = 0, externalLeading = 0;
    GetVerticalMetrics(ascent, descent, externalLeading);
    const int32_t height = ascent + descent;
    const int32_t unitsPerEm = static_cast<int32_t>(GetUnitsPerEm());
    const int32_t maxWidth = m_face->max_advance_width;
    const int32_t avgWidth = hasOs2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : maxWidth / 2;

    LogFont& lf = record.face.logFont;
    lf.height = height;
    lf.width = avgWidth;
    lf.weight = weight;
    lf.italic = italic ? 255 : 0;
    lf.charSet = charset;
    lf.outPrecision = scalable ? kOutputPrecisionOutline : kOutputPrecisionRaster;
    lf.clipPrecision = kClipPrecisionStroke;
    lf.quality = kQualityDraft;
    lf.pitchAndFamily = static_cast<uint8_t>((fixed ? kPitchFixed : kPitchVariable) | family);
    CopyFaceText(lf.faceName, GetFamilyName());
    CopyFaceText(record.face.fullName, GetFullName());
    CopyFaceText(record.face.style, GetStyleName());

    NewTextMetric& tm = record.metric;
    tm.height = height;
    tm.ascent = ascent;
    tm.descent = descent;
    tm.internalLeading = std::max(0, height - unitsPerEm);
    tm.externalLeading = externalLeading;
    tm.aveCharWidth = avgWidth;
    tm.maxCharWidth = maxWidth;
    tm.weight = weight;
    tm.digitizedAspectX = 96;
    tm.digitizedAspectY = 96;
    uint32_t first = 0, last = 0;
    if (GetCharRange(first, last)) {
        tm.firstChar = static_cast<char16_t>(first);
        tm.lastChar = static_cast<char16_t>(last);
        tm.breakChar = GetGlyphIndex(0x20) ? u' ' : static_cast<char16_t>(first);
        tm.defaultChar = static_cast<char16_t>(first);
    }
    tm.italic = italic ? 255 : 0;
    tm.pitchAndFamily = static_cast<uint8_t>((fixed ? 0 : kMetricVariablePitch) | (scalable ? kMetricVector : 0) |
                                             (FT_IS_SFNT(m_face) ? kMetricTrueType : 0) | family);
    tm.charSet = charset;
    if (italic)
        tm.flags |= kFaceItalic;
    if (weight >= 700)
        tm.flags |= kFaceBold;
    if (!italic && weight < 700)
        tm.flags |= kFaceRegular;
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(m_face, TTAG_glyf, 0, nullptr, &length) == 0)
        tm.flags |= kFaceTrueTypeOutlines;
    else if (FT_Load_Sfnt_Table(m_face, TTAG_CFF, 0, nullptr, &length) == 0)
        tm.flags |= kFacePostScriptOutlines;
    tm.sizeEM = static_cast<uint32_t>(unitsPerEm);
    tm.cellHeight = static_cast<uint32_t>(std::max(0, height));
    tm.avgWidth = static_cast<uint32_t>(std::max(0, avgWidth));
    record.fontType = scalable ? kFontTypeTrueType : kFontTypeRaster;
    return record;
}

} // namespace kvp
