// Undo records.
#include "core/undo/KVUndoData.h"

#include <utility>

#include "core/undo/KVUndoObject.h"

KVUndoData::KVUndoData() = default;

KVUndoData::KVUndoData(KVUndoData&& other) noexcept
    : m_object(std::move(other.m_object)),
      m_changeCode(other.m_changeCode),
      m_valueType(other.m_valueType),
      m_actionName(std::move(other.m_actionName)),
      m_length(other.m_length),
      m_flags(other.m_flags)
{
    std::memcpy(m_value, other.m_value, kValueBytes);
    other.Reset();
}

KVUndoData::~KVUndoData() = default;

void KVUndoData::Reset()
{
    m_object = nullptr;
    m_changeCode = 0;
    m_valueType = KVUndoValueType::none;
    m_length = 0;
    m_flags = 0;
    m_actionName.Empty();
    std::memset(m_value, 0, kValueBytes);
}

uint32_t KVUndoData::GetDWordAt(uint32_t index) const
{
    if (index >= kMaxDWords)
        return 0;
    uint32_t value;
    std::memcpy(&value, m_value + index * sizeof(uint32_t), sizeof value);
    return value;
}

const char16_t* KVUndoData::GetText() const
{
    const char16_t* text = GetValue<const char16_t*>();
    return text ? text : u"";
}

const uint8_t* KVUndoData::GetBytes() const
{
    if (m_valueType == KVUndoValueType::heapBuffer)
        return GetValue<const uint8_t*>();
    return m_value;
}

void* KVUndoData::TakePointer()
{
    void* pointer = GetPointer();
    SetValue<void*>(nullptr);
    return pointer;
}
