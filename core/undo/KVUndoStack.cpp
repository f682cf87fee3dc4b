// Undo and redo stacks.
#include "core/undo/KVUndoStack.h"

#include "core/undo/KVUndoObject.h"

void KVUndoStack::Init(int blockSize)
{
    Destroy();
    m_records.SetBlockSize(blockSize);
}

void KVUndoStack::Clear()
{
    while (!m_records.IsEmpty()) {
        FreeRecord(m_records.GetHead());
        // Taken out before the next record so that a destructor run by a release finds a
        // consistent stack.
        KVPOSITION head = m_records.GetHeadPosition();
        if (m_records.GetCount() == 1)
            m_records.RemoveAllKeepBlocks();
        else
            m_records.RemoveAt(head);
    }
}

void KVUndoStack::Destroy()
{
    Clear();
    m_records.Clear();
}

KVUndoData& KVUndoStack::PushNew()
{
    m_records.Push(KVUndoData());
    return m_records.GetHead();
}

void KVUndoStack::PopHead()
{
    if (m_records.IsEmpty())
        return;
    m_records.GetHead().Reset();
    m_records.RemoveAt(m_records.GetHeadPosition());
}

const KVString* KVUndoStack::FindNextGroup(KVPOSITION& pos) const
{
    KVPOSITION next = pos ? KVPlainList<KVUndoData>::Next(pos) : m_records.GetHeadPosition();
    while (next) {
        const KVUndoData& record = m_records.GetAt(next);
        if (record.IsGroupHead()) {
            pos = next;
            return &record.m_actionName;
        }
        next = KVPlainList<KVUndoData>::Next(next);
    }
    return nullptr;
}

bool KVUndoStack::NewestGroupHas(const KVUndoObject* object, uint32_t code) const
{
    for (KVPOSITION pos = m_records.GetHeadPosition(); pos;) {
        const KVUndoData& record = m_records.GetNext(pos);
        if (record.GetObject() == object && record.m_changeCode == code)
            return true;
        if (record.IsGroupHead())
            break;
    }
    return false;
}

int KVUndoStack::GetGroupCount() const
{
    int count = 0;
    KVPOSITION pos = nullptr;
    while (FindNextGroup(pos))
        ++count;
    return count;
}

bool KVUndoStack::MergeNewestGroups(int count, const KVString& name)
{
    if (count < 1 || GetGroupCount() < count)
        return false;
    int seen = 0;
    for (KVPOSITION pos = m_records.GetHeadPosition(); pos; pos = KVPlainList<KVUndoData>::Next(pos)) {
        KVUndoData& record = m_records.GetAt(pos);
        if (!record.IsGroupHead())
            continue;
        if (++seen == count) {
            record.m_actionName = name;
            return true;
        }
        // An inner group's head becomes a plain record: applying the group passes over it.
        record.m_flags &= ~KVUndoData::kGroupHead;
        record.m_actionName.Empty();
    }
    return false;
}

void KVUndoStack::FreeRecord(KVUndoData& record)
{
    if (KVRef<KVUndoObject> object = record.m_object) {
        // The local reference keeps the object alive until its FreeUndoData has returned.
        object->FreeUndoData(record);
    }
    record.Reset();
}
