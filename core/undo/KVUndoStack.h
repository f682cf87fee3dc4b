// One undo or redo stack: records newest first, each group ending with its group-head record.
#pragma once

#include "core/collections/KVPlainList.h"
#include "core/undo/KVUndoData.h"

class KVUndoStack {
public:
    explicit KVUndoStack(int blockSize = 1024) : m_records(blockSize) {}
    KVUndoStack(const KVUndoStack&) = delete;
    KVUndoStack& operator=(const KVUndoStack&) = delete;
    ~KVUndoStack() { Destroy(); }

    // Empty, with records allocated in blocks of the given size.
    void Init(int blockSize);
    // Frees every record's data and the records; the blocks are kept.
    void Clear();
    // Clear, then the blocks are freed.
    void Destroy();

    bool IsEmpty() const { return m_records.IsEmpty(); }
    int GetCount() const { return m_records.GetCount(); }

    // The newest record, null when empty.
    KVUndoData* Head() { return IsEmpty() ? nullptr : &m_records.GetHead(); }
    // A new, reset record at the head.
    KVUndoData& PushNew();
    // Resets and removes the head record.
    void PopHead();

    // From the node after pos (or from the head when pos is null), the next group-head record:
    // returns its name and moves pos to it; null at the end.
    const KVString* FindNextGroup(KVPOSITION& pos) const;
    // Whether the newest group holds a record of the object under the change code.
    bool NewestGroupHas(const KVUndoObject* object, uint32_t code) const;
    // The number of groups on the stack.
    int GetGroupCount() const;
    // Joins the newest `count` groups into one group under the name (the changes of several
    // commands that the user sees as one); false, and nothing changed, when fewer are stored.
    bool MergeNewestGroups(int count, const KVString& name);

    const KVPlainList<KVUndoData>& GetRecords() const { return m_records; }

private:
    void FreeRecord(KVUndoData& record);

    KVPlainList<KVUndoData> m_records;
};
