// Formatted runs of a text field as documents store them: one run (a character range with its
// complete format) and the list of a field's runs with its text, background and border settings.
#pragma once

#include <cstdint>
#include <list>

#include "core/object/KVObject.h"
#include "core/string/KVString.h"
#include "script/text/KVRenderActionTextFormat.h"

class KVArchive;

class KVRenderActionTextFormatBlock : public KVObject {
    KV_DECLARE_SERIAL(KVRenderActionTextFormatBlock)
public:
    KVRenderActionTextFormatBlock() = default;
    KVRenderActionTextFormatBlock(const KVRenderActionTextFormatBlock& other);
    KVRenderActionTextFormatBlock& operator=(const KVRenderActionTextFormatBlock& other);

    // A copy of the format that holds nothing of a player (it outlives the field it came from).
    void SetFormat(const KVRenderActionTextFormat& format);
    const KVRenderActionTextFormat& GetFormat() const { return m_format; }
    KVRenderActionTextFormat& GetFormat() { return m_format; }

    void Serialize(KVArchive& ar) override;

    // The run covers the characters from begin up to, not including, end.
    int32_t m_begin = -1;
    int32_t m_end = -1;

private:
    KVRenderActionTextFormat m_format;
};

class KVRenderActionTextFormatBlockList : public KVObject {
    KV_DECLARE_SERIAL(KVRenderActionTextFormatBlockList)
public:
    KVRenderActionTextFormatBlockList() = default;
    KVRenderActionTextFormatBlockList(const KVRenderActionTextFormatBlockList& other);
    KVRenderActionTextFormatBlockList& operator=(const KVRenderActionTextFormatBlockList& other);
    ~KVRenderActionTextFormatBlockList() override;

    // Appends a default run for the caller to fill.
    KVRenderActionTextFormatBlock* AddTail();
    KVRenderActionTextFormatBlock* AddBlock() { return AddTail(); }
    // With runs: empties the text and drops every run; a list without runs stays as it is.
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_runs.size()); }
    const std::list<KVRenderActionTextFormatBlock>& GetRuns() const { return m_runs; }
    std::list<KVRenderActionTextFormatBlock>& GetRuns() { return m_runs; }

    void Serialize(KVArchive& ar) override;

    KVString m_text;
    uint8_t m_background = 0;
    uint32_t m_backgroundColor = 0x000000FF;
    uint8_t m_border = 0;
    uint32_t m_borderColor = 0x000000FF;

private:
    std::list<KVRenderActionTextFormatBlock> m_runs;
};

// Reads one tagged object of the list's class; a null or other object gives null.
KVArchive& operator>>(KVArchive& ar, KVRenderActionTextFormatBlockList*& list);
