// A list of undoable objects whose every structural change is undoable; it holds a reference
// on each object it contains.
#pragma once

#include "core/collections/KVNodeList.h"
#include "core/undo/KVUndoObject.h"

// Change codes of the object list (argument: the object concerned).
inline constexpr KVChangeCode kKVListAddedHead = 700;
inline constexpr KVChangeCode kKVListAddedTail = 701;
inline constexpr KVChangeCode kKVListInsertedAfter = 702;
inline constexpr KVChangeCode kKVListInsertedBefore = 703;
inline constexpr KVChangeCode kKVListRemovedAt = 704;
inline constexpr KVChangeCode kKVListRemovedHead = 705;
inline constexpr KVChangeCode kKVListRemovedTail = 706;
inline constexpr KVChangeCode kKVListReplacedAt = 707;

class KVUndoObjectUndoList : public KVUndoObject {
    KV_DECLARE_SERIAL(KVUndoObjectUndoList)
public:
    explicit KVUndoObjectUndoList(int blockSize = 32) : m_list(blockSize) {}
    KVUndoObjectUndoList(const KVUndoObjectUndoList&) = delete;
    KVUndoObjectUndoList& operator=(const KVUndoObjectUndoList&) = delete;
    // Removes everything without recording or notifying.
    ~KVUndoObjectUndoList() override;

    int GetCount() const { return m_list.GetCount(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    KVPOSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    KVPOSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    KVUndoObject* GetHead() const { return m_list.GetHead().get(); }
    KVUndoObject* GetTail() const { return m_list.GetTail().get(); }
    KVUndoObject* GetNext(KVPOSITION& pos) const { return m_list.GetNext(pos).get(); }
    KVUndoObject* GetPrev(KVPOSITION& pos) const { return m_list.GetPrev(pos).get(); }
    KVUndoObject* GetAt(KVPOSITION pos) const { return m_list.GetAt(pos).get(); }

    KVPOSITION AddHead(KVUndoObject* object);
    KVPOSITION AddTail(KVUndoObject* object);
    // A null node or the head: AddHead.
    KVPOSITION InsertBefore(KVPOSITION node, KVUndoObject* object);
    // A null node or the tail: AddTail.
    KVPOSITION InsertAfter(KVPOSITION node, KVUndoObject* object);
    void SetAt(KVPOSITION node, KVUndoObject* object);
    void RemoveAt(KVPOSITION node);
    // Removes from the tail; without the record flag nothing is recorded.
    void RemoveAll(bool record = true);

    // Null when the index is negative or not below the count.
    KVPOSITION FindIndex(int index) const { return m_list.FindIndex(index); }
    KVPOSITION Find(const KVUndoObject* object, KVPOSITION startAfter = nullptr) const;
    int GetIndexOf(const KVUndoObject* object) const;

    void AddListenerToAll(KVChangeListener* listener);
    void RemoveListenerFromAll(KVChangeListener* listener);

    void FreeUndoData(KVUndoData& record) override;
    void ApplyUndo(KVUndoData& record) override;
    // u32 version 1, the count, each object as a tag, head to tail.
    void Serialize(KVArchive& ar) override;

protected:
    KVNodeList<KVRef<KVUndoObject>> m_list;

private:
    int IndexOf(KVPOSITION node) const { return m_list.IndexOf(node); }
};
