// A list of undoable objects whose every structural change is undoable; it holds a reference
// on each object it contains.
#pragma once

#include "core/undo/KVUndoNodeList.h"

// Change codes of the object list (argument: the object concerned).
inline constexpr KVChangeCode kKVListAddedHead = 700;
inline constexpr KVChangeCode kKVListAddedTail = 701;
inline constexpr KVChangeCode kKVListInsertedAfter = 702;
inline constexpr KVChangeCode kKVListInsertedBefore = 703;
inline constexpr KVChangeCode kKVListRemovedAt = 704;
inline constexpr KVChangeCode kKVListRemovedHead = 705;
inline constexpr KVChangeCode kKVListRemovedTail = 706;
inline constexpr KVChangeCode kKVListReplacedAt = 707;

inline constexpr KVUndoListCodes kKVObjectListCodes = {
    kKVListAddedHead,   kKVListAddedTail,   kKVListInsertedBefore, kKVListRemovedAt,
    kKVListRemovedHead, kKVListRemovedTail, kKVListAddedHead,      kKVListReplacedAt};

class KVUndoObjectUndoList : public KVUndoNodeList<KVRef<KVUndoObject>, kKVObjectListCodes> {
    KV_DECLARE_SERIAL(KVUndoObjectUndoList)
public:
    explicit KVUndoObjectUndoList(int blockSize = 32) : KVUndoNodeList(blockSize) {}

    KVUndoObject* GetHead() const { return m_list.GetHead().get(); }
    KVUndoObject* GetTail() const { return m_list.GetTail().get(); }
    KVUndoObject* GetNext(KVPOSITION& pos) const { return m_list.GetNext(pos).get(); }
    KVUndoObject* GetPrev(KVPOSITION& pos) const { return m_list.GetPrev(pos).get(); }
    KVUndoObject* GetAt(KVPOSITION pos) const { return m_list.GetAt(pos).get(); }

    // A null node or the tail: AddTail.
    KVPOSITION InsertAfter(KVPOSITION node, KVUndoObject* object);
    void SetAt(KVPOSITION node, KVUndoObject* object);

    KVPOSITION Find(const KVUndoObject* object, KVPOSITION startAfter = nullptr) const;
    int GetIndexOf(const KVUndoObject* object) const;

    void AddListenerToAll(KVChangeListener* listener);
    void RemoveListenerFromAll(KVChangeListener* listener);

    // Undoes the object list's own codes; the rest goes to the shared list body.
    void ApplyUndo(KVUndoData& record) override;
};
