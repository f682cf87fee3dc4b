// An undoable list of texts.
#pragma once

#include "core/collections/KVNodeList.h"
#include "core/undo/KVUndoObject.h"

// Change codes of the text list (argument 0).
inline constexpr KVChangeCode kKVTextListAddedHead = 100;
inline constexpr KVChangeCode kKVTextListAddedTail = 101;
inline constexpr KVChangeCode kKVTextListInsertedBefore = 103;
inline constexpr KVChangeCode kKVTextListRemovedAt = 104;
inline constexpr KVChangeCode kKVTextListRemovedHead = 105;
inline constexpr KVChangeCode kKVTextListRemovedTail = 106;

class KVStringUndoList : public KVUndoObject {
    KV_DECLARE_SERIAL(KVStringUndoList)
public:
    explicit KVStringUndoList(int blockSize = 32) : m_list(blockSize) {}
    KVStringUndoList(const KVStringUndoList&) = delete;
    KVStringUndoList& operator=(const KVStringUndoList&) = delete;
    // Removes all texts without recording or notifying.
    ~KVStringUndoList() override;

    int GetCount() const { return m_list.GetCount(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    KVPOSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    KVPOSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    const KVString& GetNext(KVPOSITION& pos) const { return m_list.GetNext(pos); }
    const KVString& GetAt(KVPOSITION pos) const { return m_list.GetAt(pos); }
    KVPOSITION FindIndex(int index) const { return m_list.FindIndex(index); }
    KVPOSITION Find(const char16_t* text, KVPOSITION startAfter = nullptr) const;

    KVPOSITION AddHead(const char16_t* text);
    KVPOSITION AddTail(const char16_t* text);
    // A null node or the head: AddHead.
    KVPOSITION InsertBefore(KVPOSITION node, const char16_t* text);
    KVString RemoveHead();
    KVString RemoveTail();
    void RemoveAt(KVPOSITION node);
    // Removes from the tail; without the record flag nothing is recorded.
    void RemoveAll(bool record = true);

    void FreeUndoData(KVUndoData& record) override;
    void ApplyUndo(KVUndoData& record) override;
    // u32 version 1, the count, each text.
    void Serialize(KVArchive& ar) override;

private:
    KVNodeList<KVString> m_list;
};
