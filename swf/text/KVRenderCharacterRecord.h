// One character of a text field's text with its measures and position after layout, and the
// text format that styles it (one counted reference on a heap-owned format).
#pragma once

#include <cstdint>

class KVRenderActionObject;
class KVRenderShapeDef;

class KVRenderCharacterRecord {
public:
    static constexpr uint16_t kNoColor = 0xFFFF;
    static constexpr uint16_t kEndMarkerCode = 0xFFFF;

    KVRenderCharacterRecord() { Reset(); }
    KVRenderCharacterRecord(const KVRenderCharacterRecord&) = delete;
    KVRenderCharacterRecord& operator=(const KVRenderCharacterRecord&) = delete;
    // Releases the text format.
    virtual ~KVRenderCharacterRecord();

    // The initial state, releasing nothing: for a node whose format field holds nothing yet.
    void Reset();
    // Takes a reference on the new format before giving up the old one, so that setting the
    // format already held keeps it alive. Formats that are not heap-owned are never counted.
    void SetTextFormat(KVRenderActionObject* format);
    // The TextFormat object that styles the record, or null.
    KVRenderActionObject* GetTextFormat() const { return m_textFormat; }

    int32_t m_width;          // drawn width in twips
    int32_t m_advance;        // to the next record; 0 for a collapsed space and the end marker
    uint16_t m_code;          // UTF-16 unit; kEndMarkerCode for the end marker
    uint16_t m_indexInLine;
    uint16_t m_lineIndex;
    int32_t m_descent;        // of the line's tallest record
    uint16_t m_colorIndex;    // into the field's colour map; kNoColor until placed
    uint16_t m_flags;
    KVRenderShapeDef* m_glyph;   // belongs to the font definition
    int32_t m_size;           // twips; 0 takes the size from the format
    int32_t m_leading;
    int32_t m_x;
    int32_t m_shownX;         // where the record was last placed
    int32_t m_baseline;
    int32_t m_top;
    int32_t m_bottom;

private:
    KVRenderActionObject* m_textFormat;
};

// One counted reference on a heap-owned script object, nothing for others: the rule records and
// lines follow for their formats.
void RetainTextFormat(KVRenderActionObject* format);
void ReleaseTextFormat(KVRenderActionObject* format);
