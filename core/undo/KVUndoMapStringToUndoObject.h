// The undoable map text → undoable object, case-sensitive unless told otherwise.
#pragma once

#include "core/undo/KVUndoHashMap.h"

inline constexpr KVChangeCode kKVObjectMapAdded = 500;
inline constexpr KVChangeCode kKVObjectMapReplaced = 501;
inline constexpr KVChangeCode kKVObjectMapRemoved = 502;

class KVUndoMapStringToUndoObject : public KVUndoHashMap<KVString, KVRef<KVUndoObject>, KVStringHashTraits> {
    KV_DECLARE_SERIAL(KVUndoMapStringToUndoObject)
public:
    explicit KVUndoMapStringToUndoObject(int blockSize = 10)
        : KVUndoHashMap(blockSize, {kKVObjectMapAdded, kKVObjectMapReplaced, kKVObjectMapRemoved}) {}
};
