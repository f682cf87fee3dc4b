// DefineFont, DefineFont2 and DefineFont3: the font character, kept as its tag body and parsed
// into glyphs, codes and metrics while in use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/collections/KVMaps.h"
#include "swf/model/KVRenderDefinition.h"

class KVRenderShapeDef;
class KVRenderFontInfoDef;
class KVRenderFontAlignZonesDef;

struct KVRenderKerningPair {
    uint32_t first = 0;
    uint32_t second = 0;
    int32_t adjustment = 0;
};

class KVRenderFontDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderFontDef)
public:
    // Font flags.
    static constexpr uint32_t kHasLayout = 0x01;
    static constexpr uint32_t kSmallText = 0x02;
    static constexpr uint32_t kShiftJIS = 0x04;
    static constexpr uint32_t kANSI = 0x08;
    static constexpr uint32_t kWideOffsets = 0x10;
    static constexpr uint32_t kWideCodes = 0x20;
    static constexpr uint32_t kItalic = 0x40;
    static constexpr uint32_t kBold = 0x80;
    static constexpr uint32_t kVersion1Body = 0x10000000;
    static constexpr uint32_t kCodeTableHashSize = 10;

    KVRenderFontDef();
    ~KVRenderFontDef() override;

    void Serialize(KVArchive& ar) override;
    // The first use parses the body; the last one frees what was parsed.
    void AttachInstance() override;
    void DetachInstance() override;
    void ClearMarks() override;
    // Also takes the name and flags from a DefineFont2/3 body.
    void SetTagData(const uint8_t* bytes, uint32_t length) override;
    bool RebuildTagData() override;
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    // Metrics in 1024-unit terms (DefineFont3 values divided by 20).
    int32_t GetAscent() const { return ToEmUnits(m_ascent); }
    int32_t GetDescent() const { return ToEmUnits(m_descent); }
    int32_t GetLeading() const { return ToEmUnits(m_leading); }
    // Out of range: the first glyph's advance (0 without glyphs).
    int32_t GetAdvance(int index) const;
    // Out of range: the all-zero rectangle.
    KVRect GetGlyphBounds(int index) const;
    // Attached for the caller, who detaches it; the first glyph when out of range; null without.
    KVRenderShapeDef* GetGlyphShape(int index) const;
    // 0 (the first glyph) for a code the font lacks.
    int GetGlyphIndex(uint32_t code) const;
    // -1 when no code maps to the glyph.
    int32_t GetCodeForGlyph(int index) const;
    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    bool HasGlyphsParsed() const { return m_parsed; }

    // Building a font in memory.
    void AddGlyph(KVRenderShapeDef* shape, int32_t advance, const KVRect& bounds);
    // codes[k] is the code of glyph k.
    void SetCodeTable(const std::vector<uint32_t>& codes);
    void SetAdvances(const std::vector<int32_t>& advances);
    void SetGlyphBounds(const std::vector<KVRect>& bounds);
    void SetKerning(const std::vector<KVRenderKerningPair>& kerning) { m_kerning = kerning; }
    void SetMetrics(int32_t ascent, int32_t descent, int32_t leading);
    // Each replaces and deletes the previous side definition and gives the new one the dictionary.
    void SetFontInfo(KVRenderFontInfoDef* info);
    void SetAlignZones(KVRenderFontAlignZonesDef* zones);
    KVRenderFontInfoDef* GetFontInfo() const { return m_fontInfo.get(); }
    KVRenderFontAlignZonesDef* GetAlignZones() const { return m_alignZones.get(); }
    // The flags bytes of the two layouts, mapped bit by bit (all but the version-1 bit replaced).
    void SetFlagsFromDefineFont2(uint8_t flags);
    void SetFlagsFromFontInfo(uint8_t flags);
    uint8_t GetDefineFont2FlagsByte() const;
    // Frees the parsed glyphs of a font that has a body and no instance uses.
    void ClearGlyphs();

    const KVString& GetFontName() const { return m_fontName; }
    void SetFontName(const KVString& name) { m_fontName = name; }
    uint32_t GetFontFlags() const { return m_fontFlags; }
    void SetFontFlags(uint32_t flags) { m_fontFlags = flags; }
    bool HasLayout() const { return (m_fontFlags & kHasLayout) != 0; }
    bool IsBold() const { return (m_fontFlags & kBold) != 0; }
    bool IsItalic() const { return (m_fontFlags & kItalic) != 0; }
    uint8_t GetLanguage() const { return m_language; }
    const std::vector<KVRenderKerningPair>& GetKerning() const { return m_kerning; }

    KVString m_copyright;
    KVString m_trademark;
    KVString m_version;

private:
    int32_t ToEmUnits(int32_t value) const { return GetKind() == kTagDefineFont3 ? value / 20 : value; }
    void ParseHeader();
    void ParseGlyphs();
    void FreeGlyphs();
    void ReadDefineFont(KVArchive& ar, uint32_t bodyLength);
    void ReadDefineFont2(KVArchive& ar, uint32_t bodyLength);
    void ApplyFontInfo();
    // A new glyph shape over a slice of the body.
    void AddGlyphBytes(const uint8_t* bytes, uint32_t length);
    std::vector<uint8_t> BuildBody() const;
    void WriteDefineFont(KVArchive& ar) const;
    void WriteDefineFont2(KVArchive& ar) const;

    KVString m_fontName;
    uint32_t m_fontFlags = 0;
    uint8_t m_language = 0;
    std::vector<KVRenderShapeDef*> m_glyphs;   // one reference each
    KVMapDWordToDWord m_codeTable;
    std::vector<int32_t> m_advances;
    std::vector<KVRect> m_glyphBounds;
    std::vector<KVRenderKerningPair> m_kerning;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_leading = 0;
    std::unique_ptr<KVRenderFontInfoDef> m_fontInfo;
    std::unique_ptr<KVRenderFontAlignZonesDef> m_alignZones;
    bool m_parsed = false;
};
