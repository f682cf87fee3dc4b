// The undoable list of texts.
#include "core/undo/KVStringUndoList.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoCollectionRecords.h"
#include "core/undo/KVUndoManager.h"

KV_IMPLEMENT_SERIAL(KVStringUndoList, KVUndoObject, 2010, 1)

namespace {
constexpr uint32_t kNoIndex = 0xFFFFFFFF;
}

KVStringUndoList::~KVStringUndoList()
{
    m_list.RemoveAll();
}

KVPOSITION KVStringUndoList::Find(const char16_t* text, KVPOSITION startAfter) const
{
    std::u16string_view wanted = text ? std::u16string_view(text) : std::u16string_view();
    KVPOSITION pos = startAfter ? KVNodeList<KVString>::Next(startAfter) : m_list.GetHeadPosition();
    for (; pos; pos = KVNodeList<KVString>::Next(pos)) {
        if (m_list.GetAt(pos).View() == wanted)
            return pos;
    }
    return nullptr;
}

KVPOSITION KVStringUndoList::AddHead(const char16_t* text)
{
    RecordSlotChange(*this, kKVTextListAddedHead, kNoIndex, 0, nullptr);
    KVPOSITION node = m_list.AddHead(KVString(text));
    NotifyChange(kKVTextListAddedHead, 0);
    return node;
}

KVPOSITION KVStringUndoList::AddTail(const char16_t* text)
{
    RecordSlotChange(*this, kKVTextListAddedTail, kNoIndex, 0, nullptr);
    KVPOSITION node = m_list.AddTail(KVString(text));
    NotifyChange(kKVTextListAddedTail, 0);
    return node;
}

KVPOSITION KVStringUndoList::InsertBefore(KVPOSITION node, const char16_t* text)
{
    if (!node || node == m_list.GetHeadPosition())
        return AddHead(text);
    RecordSlotChange(*this, kKVTextListInsertedBefore, static_cast<uint32_t>(m_list.IndexOf(node)), 0, nullptr);
    KVPOSITION inserted = m_list.InsertBefore(node, KVString(text));
    NotifyChange(kKVTextListInsertedBefore, 0);
    return inserted;
}

KVString KVStringUndoList::RemoveHead()
{
    KVString text = m_list.GetHead();
    RemoveAt(m_list.GetHeadPosition());
    return text;
}

KVString KVStringUndoList::RemoveTail()
{
    KVString text = m_list.GetTail();
    RemoveAt(m_list.GetTailPosition());
    return text;
}

void KVStringUndoList::RemoveAt(KVPOSITION node)
{
    KVChangeCode code = kKVTextListRemovedAt;
    uint32_t index = kNoIndex;
    if (node == m_list.GetHeadPosition())
        code = kKVTextListRemovedHead;
    else if (node == m_list.GetTailPosition())
        code = kKVTextListRemovedTail;
    else
        index = static_cast<uint32_t>(m_list.IndexOf(node));
    RecordSlotChange(*this, code, index, 0, nullptr, m_list.GetAt(node));
    m_list.RemoveAt(node);
    NotifyChange(code, 0);
}

void KVStringUndoList::RemoveAll(bool record)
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

void KVStringUndoList::FreeUndoData(KVUndoData& record)
{
    if (record.m_changeCode >= kKVTextListAddedHead && record.m_changeCode <= kKVTextListRemovedTail)
        FreeSlotRecord(record);
    KVUndoObject::FreeUndoData(record);
}

void KVStringUndoList::ApplyUndo(KVUndoData& record)
{
    KVUndoSlot slot = GetSlot(record);
    int index = static_cast<int32_t>(slot.key);
    KVString text(slot.text);
    switch (record.m_changeCode) {
    case kKVTextListAddedHead:
        if (!m_list.IsEmpty())
            RemoveAt(m_list.GetHeadPosition());
        break;
    case kKVTextListAddedTail:
        if (!m_list.IsEmpty())
            RemoveAt(m_list.GetTailPosition());
        break;
    case kKVTextListInsertedBefore:
        if (KVPOSITION node = FindIndex(index))
            RemoveAt(node);
        break;
    case kKVTextListRemovedAt:
        if (index == 0)
            AddHead(text);
        else if (index > 0 && index < GetCount())
            InsertBefore(FindIndex(index), text);
        else
            AddTail(text);
        break;
    case kKVTextListRemovedHead:
        AddHead(text);
        break;
    case kKVTextListRemovedTail:
        AddTail(text);
        break;
    default:
        break;
    }
}

void KVStringUndoList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        for (KVPOSITION pos = m_list.GetHeadPosition(); pos;)
            ar.WriteString(m_list.GetNext(pos));
    } else {
        if (ar.ReadDWord() != 1)
            ThrowArchiveException(KVArchiveException::badSchema);
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i)
            AddTail(ar.ReadString());
    }
}
