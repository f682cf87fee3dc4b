// The undoable map u32 → undoable object; it can also store only its marked entries.
#pragma once

#include "core/undo/KVUndoHashMap.h"

inline constexpr KVChangeCode kKVDWordMapAdded = 300;
inline constexpr KVChangeCode kKVDWordMapChanged = 301;
inline constexpr KVChangeCode kKVDWordMapRemoved = 302;

class KVUndoMapDWORDToUndoObject
    : public KVUndoHashMap<uint32_t, KVRef<KVUndoObject>, KVShiftHashTraits<uint32_t>> {
    KV_DECLARE_SERIAL(KVUndoMapDWORDToUndoObject)
public:
    explicit KVUndoMapDWORDToUndoObject(int blockSize = 10)
        : KVUndoHashMap(blockSize, {kKVDWordMapAdded, kKVDWordMapChanged, kKVDWordMapRemoved}) {}

    // Storing only: the entries whose object carries the mark, in the format Serialize reads.
    void SerializeMarked(KVArchive& ar);
};
