// An undoable list of texts.
#pragma once

#include "core/undo/KVUndoNodeList.h"

// Change codes of the text list (argument 0).
inline constexpr KVChangeCode kKVTextListAddedHead = 100;
inline constexpr KVChangeCode kKVTextListAddedTail = 101;
inline constexpr KVChangeCode kKVTextListInsertedBefore = 103;
inline constexpr KVChangeCode kKVTextListRemovedAt = 104;
inline constexpr KVChangeCode kKVTextListRemovedHead = 105;
inline constexpr KVChangeCode kKVTextListRemovedTail = 106;

inline constexpr KVUndoListCodes kKVTextListCodes = {
    kKVTextListAddedHead,  kKVTextListAddedTail,   kKVTextListInsertedBefore, kKVTextListRemovedAt,
    kKVTextListRemovedHead, kKVTextListRemovedTail, kKVTextListAddedHead,      kKVTextListRemovedTail};

class KVStringUndoList : public KVUndoNodeList<KVString, kKVTextListCodes> {
    KV_DECLARE_SERIAL(KVStringUndoList)
public:
    explicit KVStringUndoList(int blockSize = 32) : KVUndoNodeList(blockSize) {}

    const KVString& GetNext(KVPOSITION& pos) const { return m_list.GetNext(pos); }
    const KVString& GetAt(KVPOSITION pos) const { return m_list.GetAt(pos); }
    KVPOSITION Find(const char16_t* text, KVPOSITION startAfter = nullptr) const;

    KVString RemoveHead();
    KVString RemoveTail();
};
