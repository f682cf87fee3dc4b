// The undoable lists' shared body: every structural change is recorded on the list and notified
// under the list's own codes.
#pragma once

#include <utility>

#include "core/collections/KVNodeList.h"
#include "core/undo/KVUndoCollectionIO.h"
#include "core/undo/KVUndoCollectionRecords.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoObject.h"

// A list's change codes; first..last is its whole range, codes of its own beyond these included.
struct KVUndoListCodes {
    KVChangeCode addedHead;
    KVChangeCode addedTail;
    KVChangeCode insertedBefore;
    KVChangeCode removedAt;
    KVChangeCode removedHead;
    KVChangeCode removedTail;
    KVChangeCode first;
    KVChangeCode last;
};

// What the list stores (Element) and how callers hand it in (Arg).
template <class Element>
struct KVUndoListElement;

template <>
struct KVUndoListElement<KVString> {
    using Arg = const char16_t*;
    static constexpr bool kIsObject = false;
    static const KVString& Get(const KVString& text) { return text; }
    // Lists of texts notify without an argument.
    static KVChangeArg Notify(const KVString&) { return 0; }
    static bool RecordRemoved(KVUndoObject& owner, KVChangeCode code, uint32_t index, const KVString& text)
    {
        return RecordSlotChange(owner, code, index, 0, nullptr, text);
    }
    // A copy, as the record's text is freed with the record.
    static KVString Restored(const KVUndoSlot& slot) { return KVString(slot.text); }
};

template <>
struct KVUndoListElement<KVRef<KVUndoObject>> {
    using Arg = KVUndoObject*;
    static constexpr bool kIsObject = true;
    static KVUndoObject* Get(const KVRef<KVUndoObject>& object) { return object.get(); }
    static KVChangeArg Notify(const KVRef<KVUndoObject>& object) { return KVChangeArgOf(object.get()); }
    static bool RecordRemoved(KVUndoObject& owner, KVChangeCode code, uint32_t index,
                              const KVRef<KVUndoObject>& object)
    {
        return RecordSlotChange(owner, code, index, 0, object.get());
    }
    static KVUndoObject* Restored(const KVUndoSlot& slot) { return slot.object; }
};

template <class Element, KVUndoListCodes Codes>
class KVUndoNodeList : public KVUndoObject {
public:
    using ElementTraits = KVUndoListElement<Element>;
    using Arg = typename ElementTraits::Arg;

    KVUndoNodeList(const KVUndoNodeList&) = delete;
    KVUndoNodeList& operator=(const KVUndoNodeList&) = delete;
    // Removes everything without recording or notifying.
    ~KVUndoNodeList() override { m_list.RemoveAll(); }

    int GetCount() const { return m_list.GetCount(); }
    bool IsEmpty() const { return m_list.IsEmpty(); }
    KVPOSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    KVPOSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    // Null when the index is negative or not below the count.
    KVPOSITION FindIndex(int index) const { return m_list.FindIndex(index); }

    KVPOSITION AddHead(Arg value)
    {
        RecordSlotChange(*this, Codes.addedHead, kNoIndex, 0, nullptr);
        KVPOSITION node = m_list.AddHead(Element(value));
        NotifyChange(Codes.addedHead, ElementTraits::Notify(m_list.GetAt(node)));
        return node;
    }

    KVPOSITION AddTail(Arg value)
    {
        RecordSlotChange(*this, Codes.addedTail, kNoIndex, 0, nullptr);
        KVPOSITION node = m_list.AddTail(Element(value));
        NotifyChange(Codes.addedTail, ElementTraits::Notify(m_list.GetAt(node)));
        return node;
    }

    // A null node or the head: AddHead.
    KVPOSITION InsertBefore(KVPOSITION node, Arg value)
    {
        if (!node || node == m_list.GetHeadPosition())
            return AddHead(value);
        RecordSlotChange(*this, Codes.insertedBefore, static_cast<uint32_t>(IndexOf(node)), 0, nullptr);
        KVPOSITION inserted = m_list.InsertBefore(node, Element(value));
        NotifyChange(Codes.insertedBefore, ElementTraits::Notify(m_list.GetAt(inserted)));
        return inserted;
    }

    // Head and tail removals record no index, so that undo puts the element back at that end.
    void RemoveAt(KVPOSITION node)
    {
        KVChangeCode code = Codes.removedAt;
        uint32_t index = kNoIndex;
        if (node == m_list.GetHeadPosition())
            code = Codes.removedHead;
        else if (node == m_list.GetTailPosition())
            code = Codes.removedTail;
        else
            index = static_cast<uint32_t>(IndexOf(node));
        // The element moves here and is released after the notification.
        Element removed = std::move(m_list.GetAt(node));
        ElementTraits::RecordRemoved(*this, code, index, removed);
        m_list.RemoveAt(node);
        NotifyChange(code, ElementTraits::Notify(removed));
    }

    // Removes from the tail; without the record flag nothing is recorded.
    void RemoveAll(bool record = true)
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

    void FreeUndoData(KVUndoData& record) override
    {
        if (record.m_changeCode >= Codes.first && record.m_changeCode <= Codes.last)
            FreeSlotRecord(record);
        KVUndoObject::FreeUndoData(record);
    }

    void ApplyUndo(KVUndoData& record) override
    {
        KVUndoSlot slot = GetSlot(record);
        int index = static_cast<int32_t>(slot.key);
        const KVChangeCode code = record.m_changeCode;
        if (code == Codes.addedHead) {
            if (!m_list.IsEmpty())
                RemoveAt(m_list.GetHeadPosition());
        } else if (code == Codes.addedTail) {
            if (!m_list.IsEmpty())
                RemoveAt(m_list.GetTailPosition());
        } else if (code == Codes.insertedBefore) {
            if (KVPOSITION node = FindIndex(index))
                RemoveAt(node);
        } else if (code == Codes.removedAt) {
            auto restored = ElementTraits::Restored(slot);
            if (index == 0)
                AddHead(restored);
            else if (index > 0 && index < GetCount())
                InsertBefore(FindIndex(index), restored);
            else
                AddTail(restored);
        } else if (code == Codes.removedHead) {
            AddHead(ElementTraits::Restored(slot));
        } else if (code == Codes.removedTail) {
            AddTail(ElementTraits::Restored(slot));
        }
    }

    // u32 version 1, the count, each element head to tail. Loading adds each at the tail, so it
    // is recorded inside an open group; stored objects that are null or not undoable are dropped.
    void Serialize(KVArchive& ar) override
    {
        if (KVUndoCollectionIO::IsStoring(ar)) {
            KVUndoCollectionIO::WriteHeader(ar, static_cast<uint32_t>(GetCount()));
            for (KVPOSITION pos = m_list.GetHeadPosition(); pos;)
                KVUndoCollectionIO::Write(ar, ElementTraits::Get(m_list.GetNext(pos)));
            return;
        }
        uint32_t count = KVUndoCollectionIO::ReadHeader(ar);
        for (uint32_t i = 0; i < count; ++i) {
            if constexpr (ElementTraits::kIsObject) {
                KVUndoObject* object = nullptr;
                if (!KVUndoCollectionIO::Read(ar, object) || !object)
                    continue;
                // The list's reference owns the object from here on.
                KVRef<KVUndoObject> hold(object);
                AddTail(object);
            } else {
                Element value;
                KVUndoCollectionIO::Read(ar, value);
                AddTail(value);
            }
        }
    }

protected:
    explicit KVUndoNodeList(int blockSize) : m_list(blockSize) {}

    int IndexOf(KVPOSITION node) const { return m_list.IndexOf(node); }

    KVNodeList<Element> m_list;

private:
    static constexpr uint32_t kNoIndex = 0xFFFFFFFF;
};
