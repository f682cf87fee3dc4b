// An installed font opened from a logical-font description: the font file's bytes and tables, its
// outline text metrics and its glyph outlines in the native form. Everything is in the face's
// design units, as a font selected at a character height of one em square gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/FontRecords.h"

namespace kvp {

class FreeTypeFace;

// The outline text metrics the font code reads.
struct OutlineTextMetric {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    uint32_t firstChar = 0;
    uint32_t lastChar = 0;
    uint32_t defaultChar = 0;
    uint32_t breakChar = 0;
    uint32_t emSquare = 0;
};

// The metrics of one glyph.
struct GlyphMetrics {
    uint32_t blackBoxX = 0;
    uint32_t blackBoxY = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int16_t cellIncX = 0;
    int16_t cellIncY = 0;
};

class FontFace {
public:
    // The installed face whose family (or full name) is the description's face name, closest in
    // weight and italic; null when no installed face has that name (no substitute is taken).
    static std::unique_ptr<FontFace> Create(const LogFont& description);
    // A face straight from a font file (collections: the face index).
    static std::unique_ptr<FontFace> OpenFile(const std::string& path, int index = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& GetPath() const;
    FontFaceRecord GetRecord() const;

    // Tag 0 gives the font file (of a collection, from this face's offset table on); another tag
    // that table's bytes. False when the face has no such data.
    bool GetFontData(uint32_t tag, std::vector<uint8_t>& bytes) const;

    // With `narrow` the character range is that of the 8-bit character set.
    OutlineTextMetric GetOutlineTextMetrics(bool narrow) const;

    // The glyph of a character code as a native outline; false when the face does not map the
    // code or cannot give its outline.
    bool GetGlyphOutline(uint32_t code, std::vector<uint8_t>& native, GlyphMetrics& metrics) const;

private:
    explicit FontFace(std::unique_ptr<FreeTypeFace> face);

    std::unique_ptr<FreeTypeFace> m_face;
};

} // namespace kvp
