// Undoable objects: reference counting and the recorders.
#include "core/undo/KVUndoObject.h"

#include <algorithm>
#include <memory>

#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVUndoObject, KVChangeObject)

KVUndoObject::~KVUndoObject() = default;

uint32_t KVUndoObject::AddRef()
{
    return ++m_refCount;
}

uint32_t KVUndoObject::Release()
{
    if (m_refCount > 0)
        --m_refCount;
    uint32_t count = m_refCount;
    if (count == 0 && IsUndoEnabled())
        delete this;
    return count;
}

void KVUndoObject::FreeUndoData(KVUndoData& record)
{
    switch (record.m_valueType) {
    case KVUndoValueType::text:
        delete[] record.GetValue<char16_t*>();
        break;
    case KVUndoValueType::heapBuffer:
        delete[] record.GetValue<uint8_t*>();
        break;
    case KVUndoValueType::object:
        // Adopting the record's reference releases it here.
        KVRef<KVUndoObject>::Adopt(record.GetOldObject());
        break;
    default:
        break;
    }
    record.Reset();
}

void KVUndoObject::OnUpdate(uint32_t, KVChangeArg) {}

template <class Fill>
bool KVUndoObject::Record(uint32_t code, KVUndoValueType type, const char16_t* actionName, bool merge, Fill&& fill)
{
    if (IsWorkerThreadQuiet())
        return false;
    KVUndoManager& m = GetUndoManager();
    if (!m.stampCounter || m.suppressionCount != 0 || !IsUndoEnabled())
        return false;

    KVUndoStack* stack = nullptr;
    if (m.undoing) {
        // The inverse of a change being undone goes onto the redo stack, whatever the depth.
        stack = m.redoStack;
    } else {
        if (m.groupDepth == 0)
            return false;
        stack = m.undoStack;
        // A merged change keeps the oldest value of its property within the group. The stamp
        // says this object recorded in the group; the code says which property it was, so a
        // second property changed in the same group is still recorded.
        if (merge && m.forceCount == 0 && !m.redoing && m_changeStamp == *m.stampCounter && stack &&
            stack->NewestGroupHas(this, code))
            return false;
    }
    if (!stack)
        return false;

    KVUndoData* record = stack->Head();
    if (!record || record->GetObject())
        record = &stack->PushNew();
    record->m_changeCode = code;
    record->m_valueType = type;
    record->m_length = 0;
    fill(*record);
    record->m_object.reset(this);
    if (m.undoing) {
        record->m_actionName = actionName;
    } else {
        if (actionName && record->m_actionName.IsEmpty())
            record->m_actionName = actionName;
        m_changeStamp = *m.stampCounter;
    }
    return true;
}

namespace {

KVString LoadName(uint32_t nameId)
{
    KVString name;
    if (nameId != 0)
        name.LoadString(nameId);
    return name;
}

const char16_t* NameOrNull(const KVString& name)
{
    return name.IsEmpty() ? nullptr : static_cast<const char16_t*>(name);
}

} // namespace

bool KVUndoObject::RecordByteChange(uint8_t oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::byteValue, actionName, merge,
                  [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordBoolChange(bool oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::boolValue, actionName, merge,
                  [&](KVUndoData& r) { r.SetValue<uint8_t>(oldValue ? 1 : 0); });
}

bool KVUndoObject::RecordBoolChangeById(bool oldValue, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordBoolChange(oldValue, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordDoubleChange(double oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::doubleValue, actionName, merge,
                  [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordDoubleChangeById(double oldValue, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordDoubleChange(oldValue, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordDWordChange(uint32_t oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::dwordValue, actionName, merge,
                  [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordDWordChangeById(uint32_t oldValue, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordDWordChange(oldValue, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordDWordArrayChange(const uint32_t* values, uint32_t count, uint32_t code,
                                          const char16_t* actionName, bool merge)
{
    uint32_t kept = values ? std::min(count, KVUndoData::kMaxDWords) : 0;
    return Record(code, KVUndoValueType::dwordArray, actionName, merge, [&](KVUndoData& r) {
        uint32_t copy[KVUndoData::kMaxDWords] = {};
        std::copy(values, values + kept, copy);
        r.SetValue(copy);
        r.m_length = kept;
    });
}

bool KVUndoObject::RecordDWordArrayChangeById(const uint32_t* values, uint32_t count, uint32_t code,
                                              uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordDWordArrayChange(values, count, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordLongChange(int32_t oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::longValue, actionName, merge,
                  [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordLongChangeById(int32_t oldValue, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordLongChange(oldValue, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordPointChange(const KVPoint& oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::point, actionName, merge, [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordRectChange(const KVRect& oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::rect, actionName, merge, [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordSizeChange(const KVUndoSize& oldValue, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::size, actionName, merge, [&](KVUndoData& r) { r.SetValue(oldValue); });
}

bool KVUndoObject::RecordPointerChange(void* ownedRecord, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::pointer, actionName, merge,
                  [&](KVUndoData& r) { r.SetValue(ownedRecord); });
}

bool KVUndoObject::RecordPointerChangeById(void* ownedRecord, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordPointerChange(ownedRecord, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordStringChange(const char16_t* oldText, uint32_t code, const char16_t* actionName, bool merge)
{
    std::u16string_view text = oldText ? std::u16string_view(oldText) : std::u16string_view();
    return Record(code, KVUndoValueType::text, actionName, merge, [&](KVUndoData& r) {
        auto copy = std::make_unique<char16_t[]>(text.size() + 1);
        std::copy(text.begin(), text.end(), copy.get());
        r.SetValue(copy.release());
    });
}

bool KVUndoObject::RecordStringChangeById(const char16_t* oldText, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordStringChange(oldText, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordBufferChange(const void* bytes, uint32_t count, uint32_t code, const char16_t* actionName,
                                      bool merge)
{
    if (!bytes)
        count = 0;
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    if (count <= KVUndoData::kValueBytes) {
        return Record(code, KVUndoValueType::buffer, actionName, merge, [&](KVUndoData& r) {
            uint8_t inline_[KVUndoData::kValueBytes] = {};
            std::copy(source, source + count, inline_);
            r.SetValue(inline_);
            r.m_length = count;
        });
    }
    return Record(code, KVUndoValueType::heapBuffer, actionName, merge, [&](KVUndoData& r) {
        auto copy = std::make_unique<uint8_t[]>(count);
        std::copy(source, source + count, copy.get());
        r.SetValue(copy.release());
        r.m_length = count;
    });
}

bool KVUndoObject::RecordBufferChangeById(const void* bytes, uint32_t count, uint32_t code, uint32_t nameId,
                                          bool merge)
{
    KVString name = LoadName(nameId);
    return RecordBufferChange(bytes, count, code, NameOrNull(name), merge);
}

bool KVUndoObject::RecordObjectChange(KVUndoObject* oldObject, uint32_t code, const char16_t* actionName, bool merge)
{
    return Record(code, KVUndoValueType::object, actionName, merge, [&](KVUndoData& r) {
        // The record owns one reference, given back by FreeUndoData.
        r.SetValue(KVRef<KVUndoObject>(oldObject).Detach());
    });
}

bool KVUndoObject::RecordObjectChangeById(KVUndoObject* oldObject, uint32_t code, uint32_t nameId, bool merge)
{
    KVString name = LoadName(nameId);
    return RecordObjectChange(oldObject, code, NameOrNull(name), merge);
}
