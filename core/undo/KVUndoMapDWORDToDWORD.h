// The undoable map u32 → u32.
#pragma once

#include "core/undo/KVUndoHashMap.h"
#include "core/undo/KVUndoMapDWORDToUndoObject.h"

class KVUndoMapDWORDToDWORD : public KVUndoHashMap<uint32_t, uint32_t, KVShiftHashTraits<uint32_t>> {
    KV_DECLARE_SERIAL(KVUndoMapDWORDToDWORD)
public:
    explicit KVUndoMapDWORDToDWORD(int blockSize = 10)
        : KVUndoHashMap(blockSize, {kKVDWordMapAdded, kKVDWordMapChanged, kKVDWordMapRemoved}) {}
};
