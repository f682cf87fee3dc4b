// The undoable map text → u32, case-sensitive unless told otherwise.
#pragma once

#include "core/undo/KVUndoHashMap.h"

inline constexpr KVChangeCode kKVStringMapAdded = 400;
inline constexpr KVChangeCode kKVStringMapChanged = 401;
inline constexpr KVChangeCode kKVStringMapRemoved = 402;

class KVUndoMapStringToDWORD : public KVUndoHashMap<KVString, uint32_t, KVStringHashTraits> {
    KV_DECLARE_SERIAL(KVUndoMapStringToDWORD)
public:
    explicit KVUndoMapStringToDWORD(int blockSize = 10)
        : KVUndoHashMap(blockSize, {kKVStringMapAdded, kKVStringMapChanged, kKVStringMapRemoved}) {}
};
