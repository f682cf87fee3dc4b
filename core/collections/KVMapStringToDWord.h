// The text → u32 map with an optional case-insensitive mode; it stores itself.
#pragma once

#include "core/collections/KVHashMap.h"

class KVMapStringToDWord : public KVHashMap<KVString, uint32_t, KVStringHashTraits, KVMapMiss::minusOne> {
    KV_DECLARE_RUNTIME_CLASS(KVMapStringToDWord)
public:
    explicit KVMapStringToDWord(int blockSize = 10, bool caseSensitive = true)
        : KVHashMap(blockSize, KVStringHashTraits{caseSensitive}) {}

    bool IsCaseSensitive() const { return m_table.GetTraits().caseSensitive; }
    // Changing the mode places the entries again under the new rule.
    void SetCaseSensitive(bool caseSensitive);

    // u32 version 1, count, then key and value of each entry in bucket order.
    void Serialize(KVArchive& ar) override;
};
