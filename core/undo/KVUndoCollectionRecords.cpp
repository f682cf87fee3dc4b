// Old values recorded by the undoable collections.
#include "core/undo/KVUndoCollectionRecords.h"

#include <algorithm>
#include <string_view>

#include "core/undo/KVUndoObject.h"

bool RecordSlotChange(KVUndoObject& owner, uint32_t code, uint32_t key, uint32_t value, KVUndoObject* object,
                      const char16_t* text)
{
    std::unique_ptr<char16_t[]> copy;
    if (text) {
        std::u16string_view view(text);
        copy = std::make_unique<char16_t[]>(view.size() + 1);
        std::copy(view.begin(), view.end(), copy.get());
    }
    KVUndoSlot slot{key, value, object, copy.get()};
    if (!owner.RecordBufferChange(&slot, sizeof slot, code))
        return false;
    // Now owned by the record.
    copy.release();
    KVRef<KVUndoObject>(object).Detach();
    return true;
}

KVUndoSlot GetSlot(const KVUndoData& record)
{
    if (record.m_valueType != KVUndoValueType::buffer || record.GetLength() != sizeof(KVUndoSlot))
        return KVUndoSlot{};
    return record.GetValue<KVUndoSlot>();
}

void FreeSlotRecord(KVUndoData& record)
{
    if (record.m_valueType != KVUndoValueType::buffer || record.GetLength() != sizeof(KVUndoSlot))
        return;
    KVUndoSlot slot = record.GetValue<KVUndoSlot>();
    delete[] slot.text;
    KVRef<KVUndoObject>::Adopt(slot.object);
    record.SetValue(KVUndoSlot{});
}

bool RecordPairChange(KVUndoObject& owner, uint32_t code, const KVString& key, uint32_t value, KVUndoObject* object)
{
    auto pair = std::make_unique<KVUndoKeyPair>();
    pair->key = key;
    pair->value = value;
    pair->object.reset(object);
    if (!owner.RecordPointerChange(pair.get(), code))
        return false;
    pair.release();
    return true;
}

std::unique_ptr<KVUndoKeyPair> TakePairRecord(KVUndoData& record)
{
    if (record.m_valueType != KVUndoValueType::pointer)
        return nullptr;
    return std::unique_ptr<KVUndoKeyPair>(static_cast<KVUndoKeyPair*>(record.TakePointer()));
}
