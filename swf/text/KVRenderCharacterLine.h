// One laid-out line of a text field: pointers to its records (owned by the field's list), its own
// bullet records, its measures and the format in force when it was started.
#pragma once

#include <cstdint>

#include "core/collections/KVPtrArray.h"
#include "swf/text/KVRenderCharacterRecordList.h"

class KVRenderActionObject;

class KVRenderCharacterLine {
public:
    // Alignment codes.
    static constexpr uint32_t kAlignLeft = 0;
    static constexpr uint32_t kAlignRight = 1;
    static constexpr uint32_t kAlignCenter = 2;
    static constexpr uint32_t kAlignJustify = 3;

    KVRenderCharacterLine() { Reset(); }
    KVRenderCharacterLine(const KVRenderCharacterLine&) = delete;
    KVRenderCharacterLine& operator=(const KVRenderCharacterLine&) = delete;
    // Leaves the field's records alone; frees only the line's own records.
    virtual ~KVRenderCharacterLine();

    // Releases the format; empties the records array; every number 0.
    void Reset();
    // Takes a reference on the new format before releasing the previous one (heap-owned formats
    // only), so that setting the same format again is harmless.
    void SetFormat(KVRenderActionObject* format);
    KVRenderActionObject* GetFormat() const { return m_format; }

    KVTypedPtrArray<KVRenderCharacterRecord>& GetRecords() { return m_records; }
    const KVTypedPtrArray<KVRenderCharacterRecord>& GetRecords() const { return m_records; }
    KVRenderCharacterRecordList& GetOwnRecords() { return m_ownRecords; }

    uint32_t m_alignCode = kAlignLeft;
    int32_t m_remainingWidth = 0;
    int32_t m_height = 0;
    uint8_t m_lastOfParagraph = 0;
    int32_t m_breakSpaceCount = 0;
    int32_t m_width = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_startX = 0;
    int32_t m_top = 0;
    int32_t m_bottom = 0;

private:
    KVRenderCharacterRecordList m_ownRecords;
    KVTypedPtrArray<KVRenderCharacterRecord> m_records;
    KVRenderActionObject* m_format = nullptr;
};
