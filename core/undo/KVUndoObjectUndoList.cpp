// The undoable list of undoable objects.
#include "core/undo/KVUndoObjectUndoList.h"

KV_IMPLEMENT_SERIAL(KVUndoObjectUndoList, KVUndoObject, 2014, 1)

KVPOSITION KVUndoObjectUndoList::InsertAfter(KVPOSITION node, KVUndoObject* object)
{
    if (!node || node == m_list.GetTailPosition())
        return AddTail(object);
    RecordSlotChange(*this, kKVListInsertedAfter, static_cast<uint32_t>(IndexOf(node)), 0, nullptr);
    KVPOSITION inserted = m_list.InsertAfter(node, KVRef<KVUndoObject>(object));
    NotifyChange(kKVListInsertedAfter, KVChangeArgOf(object));
    return inserted;
}

void KVUndoObjectUndoList::SetAt(KVPOSITION node, KVUndoObject* object)
{
    KVRef<KVUndoObject>& slot = m_list.GetAt(node);
    RecordSlotChange(*this, kKVListReplacedAt, static_cast<uint32_t>(IndexOf(node)), 0, slot.get());
    slot.reset(object);
    NotifyChange(kKVListReplacedAt, KVChangeArgOf(object));
}

KVPOSITION KVUndoObjectUndoList::Find(const KVUndoObject* object, KVPOSITION startAfter) const
{
    KVPOSITION pos = startAfter ? KVNodeList<KVRef<KVUndoObject>>::Next(startAfter) : m_list.GetHeadPosition();
    while (pos) {
        if (m_list.GetAt(pos) == object)
            return pos;
        pos = KVNodeList<KVRef<KVUndoObject>>::Next(pos);
    }
    return nullptr;
}

int KVUndoObjectUndoList::GetIndexOf(const KVUndoObject* object) const
{
    int index = 0;
    for (KVPOSITION pos = m_list.GetHeadPosition(); pos; ++index) {
        if (m_list.GetNext(pos) == object)
            return index;
    }
    return -1;
}

void KVUndoObjectUndoList::AddListenerToAll(KVChangeListener* listener)
{
    for (KVPOSITION pos = m_list.GetHeadPosition(); pos;) {
        if (KVUndoObject* object = m_list.GetNext(pos).get())
            object->AddListener(listener);
    }
}

void KVUndoObjectUndoList::RemoveListenerFromAll(KVChangeListener* listener)
{
    for (KVPOSITION pos = m_list.GetHeadPosition(); pos;) {
        if (KVUndoObject* object = m_list.GetNext(pos).get())
            object->RemoveListener(listener);
    }
}

void KVUndoObjectUndoList::ApplyUndo(KVUndoData& record)
{
    KVUndoSlot slot = GetSlot(record);
    int index = static_cast<int32_t>(slot.key);
    switch (record.m_changeCode) {
    case kKVListInsertedAfter:
        if (KVPOSITION node = FindIndex(index)) {
            if (KVPOSITION after = KVNodeList<KVRef<KVUndoObject>>::Next(node))
                RemoveAt(after);
        }
        break;
    case kKVListReplacedAt:
        if (KVPOSITION node = FindIndex(index))
            SetAt(node, slot.object);
        break;
    default:
        KVUndoNodeList::ApplyUndo(record);
        break;
    }
}
