// The undoable list of undoable objects.
#include "core/undo/KVUndoObjectUndoList.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoCollectionRecords.h"
#include "core/undo/KVUndoManager.h"

KV_IMPLEMENT_SERIAL(KVUndoObjectUndoList, KVUndoObject, 2014, 1)

namespace {
constexpr uint32_t kNoIndex = 0xFFFFFFFF;
}

KVUndoObjectUndoList::~KVUndoObjectUndoList()
{
    m_list.RemoveAll();
}

KVPOSITION KVUndoObjectUndoList::AddHead(KVUndoObject* object)
{
    RecordSlotChange(*this, kKVListAddedHead, kNoIndex, 0, nullptr);
    KVPOSITION node = m_list.AddHead(KVRef<KVUndoObject>(object));
    NotifyChange(kKVListAddedHead, KVChangeArgOf(object));
    return node;
}

KVPOSITION KVUndoObjectUndoList::AddTail(KVUndoObject* object)
{
    RecordSlotChange(*this, kKVListAddedTail, kNoIndex, 0, nullptr);
    KVPOSITION node = m_list.AddTail(KVRef<KVUndoObject>(object));
    NotifyChange(kKVListAddedTail, KVChangeArgOf(object));
    return node;
}

KVPOSITION KVUndoObjectUndoList::InsertBefore(KVPOSITION node, KVUndoObject* object)
{
    if (!node || node == m_list.GetHeadPosition())
        return AddHead(object);
    RecordSlotChange(*this, kKVListInsertedBefore, static_cast<uint32_t>(IndexOf(node)), 0, nullptr);
    KVPOSITION inserted = m_list.InsertBefore(node, KVRef<KVUndoObject>(object));
    NotifyChange(kKVListInsertedBefore, KVChangeArgOf(object));
    return inserted;
}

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

void KVUndoObjectUndoList::RemoveAt(KVPOSITION node)
{
    KVChangeCode code = kKVListRemovedAt;
    uint32_t index = kNoIndex;
    if (node == m_list.GetHeadPosition())
        code = kKVListRemovedHead;
    else if (node == m_list.GetTailPosition())
        code = kKVListRemovedTail;
    else
        index = static_cast<uint32_t>(IndexOf(node));
    // The list's reference moves here and is released after the notification.
    KVRef<KVUndoObject> object = std::move(m_list.GetAt(node));
    RecordSlotChange(*this, code, index, 0, object.get());
    m_list.RemoveAt(node);
    NotifyChange(code, KVChangeArgOf(object.get()));
}

void KVUndoObjectUndoList::RemoveAll(bool record)
{
    if (!record) {
        KVUndoSuppressor suppress;
        while (!m_list.IsEmpty())
            RemoveAt(m_list.GetTailPosition());
    } else {
        while (!m_list.IsEmpty())
            RemoveAt(m_list.GetTailPosition());
    }
    m_list.RemoveAll();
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

void KVUndoObjectUndoList::FreeUndoData(KVUndoData& record)
{
    if (record.m_changeCode >= kKVListAddedHead && record.m_changeCode <= kKVListReplacedAt)
        FreeSlotRecord(record);
    KVUndoObject::FreeUndoData(record);
}

void KVUndoObjectUndoList::ApplyUndo(KVUndoData& record)
{
    KVUndoSlot slot = GetSlot(record);
    int index = static_cast<int32_t>(slot.key);
    switch (record.m_changeCode) {
    case kKVListAddedHead:
        if (!m_list.IsEmpty())
            RemoveAt(m_list.GetHeadPosition());
        break;
    case kKVListAddedTail:
        if (!m_list.IsEmpty())
            RemoveAt(m_list.GetTailPosition());
        break;
    case kKVListInsertedAfter:
        if (KVPOSITION node = FindIndex(index)) {
            if (KVPOSITION after = KVNodeList<KVRef<KVUndoObject>>::Next(node))
                RemoveAt(after);
        }
        break;
    case kKVListInsertedBefore:
        if (KVPOSITION node = FindIndex(index))
            RemoveAt(node);
        break;
    case kKVListRemovedAt:
        if (index == 0)
            AddHead(slot.object);
        else if (index > 0 && index < GetCount())
            InsertBefore(FindIndex(index), slot.object);
        else
            AddTail(slot.object);
        break;
    case kKVListRemovedHead:
        AddHead(slot.object);
        break;
    case kKVListRemovedTail:
        AddTail(slot.object);
        break;
    case kKVListReplacedAt:
        if (KVPOSITION node = FindIndex(index))
            SetAt(node, slot.object);
        break;
    default:
        break;
    }
}

void KVUndoObjectUndoList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        for (KVPOSITION pos = m_list.GetHeadPosition(); pos;)
            ar.WriteObject(m_list.GetNext(pos).get());
    } else {
        if (ar.ReadDWord() != 1)
            ThrowArchiveException(KVArchiveException::badSchema);
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<KVObject> read(ar.ReadObject());
            if (!read)
                continue;
            // Only undoable objects belong here; anything else read from the stream is dropped.
            auto* object = dynamic_cast<KVUndoObject*>(read.get());
            if (!object)
                continue;
            read.release();
            object->EnableUndo();
            KVRef<KVUndoObject> hold(object);
            AddTail(object);
        }
    }
}
