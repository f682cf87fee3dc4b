// DefineText and DefineText2: static text drawn with a font's glyphs, kept as its tag body and
// parsed into text records while in use; also laid out in code from plain text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderMatrix.h"

class KVRenderFontDef;
class KVRenderTextCSMSettings;

// One run of glyphs of one font, size, colour and baseline.
struct KVRenderTextRecord {
    uint32_t m_color = 0x000000FF;        // 0xRRGGBBAA
    KVRenderFontDef* m_font = nullptr;    // set while the text is in use; not owned
    int32_t m_fontId = -1;
    std::vector<int32_t> m_glyphs;        // glyph indices
    std::vector<int32_t> m_advances;      // twips
    int32_t m_height = 0;                 // twips
    int32_t m_x = 0;                      // baseline start, twips
    int32_t m_y = 0;
    int32_t m_anchor = 1;
    int32_t m_alignment = 1;
    uint32_t m_fontIdPosition = 0;        // of the font id inside the stored body; 0 = none

    int GetGlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    int64_t SumOfAdvances() const;
};

class KVRenderTextDef : public KVRenderDefinition {
    KV_DECLARE_SERIAL(KVRenderTextDef)
public:
    static constexpr int32_t kAnchorTop = 1;
    static constexpr int32_t kAnchorMiddle = 2;
    static constexpr int32_t kAnchorBottom = 4;
    static constexpr int32_t kAlignLeft = 1;
    static constexpr int32_t kAlignRight = 2;
    static constexpr int32_t kAlignCenter = 4;

    KVRenderTextDef();
    ~KVRenderTextDef() override;

    void Serialize(KVArchive& ar) override;
    // The first use parses the body and attaches the records' fonts; the last one lets go.
    void AttachInstance() override;
    void DetachInstance() override;
    void ClearMarks() override;
    bool RebuildTagData() override;
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    // Layout in code: the current font, height, colour, anchor and alignment apply to the text.
    KVRenderFontDef* SetFont(KVRenderFontDef* font);
    // The first record added, null when the font, the height or the text is missing.
    KVRenderTextRecord* AddText(int32_t x, int32_t y, const KVString& text);
    KVRenderTextRecord* AddTextLines(int32_t x, int32_t y, const char16_t* characters, int count);
    void SetHeight(int32_t height) { m_height = height; }
    void SetColor(uint32_t color) { m_color = color; }
    void SetAnchor(int32_t anchor) { m_anchor = anchor; }
    void SetAlignment(int32_t alignment) { m_alignment = alignment; }
    void SetTabWidth(int32_t width) { m_tabWidth = width; }

    void SetCSMSettings(KVRenderTextCSMSettings* settings);
    KVRenderTextCSMSettings* GetCSMSettings() const { return m_csmSettings.get(); }

    // The union of the records' bounds through the text matrix; unset without records.
    void ComputeBounds();
    // Unset when the record's font is not in the dictionary.
    KVRect GetRecordBounds(const KVRenderTextRecord& record) const;
    // The text matrix and the records from the stored body.
    void ParseBody();

    bool IsDefineText2() const { return m_defineText2; }
    const KVRenderMatrix& GetTextMatrix() const { return m_textMatrix; }
    void SetTextMatrix(const KVRenderMatrix& matrix) { m_textMatrix = matrix; }
    std::vector<std::unique_ptr<KVRenderTextRecord>>& GetRecords() { return m_records; }
    const std::vector<std::unique_ptr<KVRenderTextRecord>>& GetRecords() const { return m_records; }

private:
    void ReadRecords(KVArchive& ar);
    // With positions given, the offset of each record's font id in the body (0 when it has none).
    void WriteRecords(KVArchive& ar, std::vector<uint32_t>* fontIdPositions) const;
    std::vector<uint8_t> BuildBody(std::vector<uint32_t>* fontIdPositions = nullptr) const;
    // Runs fn over the records, parsing the body for the call when the text is not in use.
    void WithRecords(const std::function<void()>& fn);
    void AttachFonts();
    void DetachFonts();

    bool m_defineText2 = false;
    std::vector<std::unique_ptr<KVRenderTextRecord>> m_records;
    KVRenderMatrix m_textMatrix;
    std::unique_ptr<KVRenderTextCSMSettings> m_csmSettings;

    int32_t m_anchor = kAnchorTop;
    KVRenderFontDef* m_currentFont = nullptr;
    uint32_t m_color = 0x000000FF;
    int32_t m_height = 0;
    int32_t m_alignment = kAlignLeft;
    int32_t m_tabWidth = 0;
};
