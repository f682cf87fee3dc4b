// One installed face opened through FreeType: its names, its records as an enumeration reports them
// and its character map. Used only inside platform/fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/fonts/FontRecords.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace kvp {

class FreeTypeFace {
public:
    // Null when FreeType cannot open the face.
    static std::unique_ptr<FreeTypeFace> Open(const std::string& path, int index);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    FT_Face Get() const { return m_face; }
    const std::string& GetPath() const { return m_path; }
    int GetIndex() const { return m_index; }

    bool IsScalable() const;
    bool IsSymbol() const { return m_symbol; }
    // The family a logical font names (the legacy family of the name table), the full name and
    // the style name, each falling back on what FreeType reports.
    std::u16string GetFamilyName() const;
    std::u16string GetFullName() const;
    std::u16string GetStyleName() const;
    // 100 to 900; from the OS/2 table, else from the style flags.
    int GetWeight() const;
    bool IsItalic() const;
    // Covers the Latin-1 letters that the ANSI character set needs.
    bool CoversAnsi() const;
    uint8_t GetCharset() const;
    uint32_t GetUnitsPerEm() const;

    // The glyph of a character code, 0 when the face has none; a symbol face also answers the
    // codes below 256 through its private-use copies.
    uint32_t GetGlyphIndex(uint32_t code) const;
    // The lowest and highest mapped code of the Basic Multilingual Plane; false when none.
    bool GetCharRange(uint32_t& first, uint32_t& last) const;

    // Ascent, descent and external leading as a screen font reports them, in design units.
    void GetVerticalMetrics(int32_t& ascent, int32_t& descent, int32_t& externalLeading) const;

    // The face's records as the enumeration reports them, for the given character set.
    FontFaceRecord BuildRecord(uint8_t charset) const;

private:
    FreeTypeFace() = default;
    // A name-table string: Windows English first, then any Windows one, then Macintosh Roman.
    std::u16string NameString(uint16_t nameId) const;

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    std::string m_path;
    int m_index = 0;
    bool m_symbol = false;
};

// ASCII case folding, as face names are compared.
bool SameFaceName(std::u16string_view a, std::u16string_view b);

} // namespace kvp
