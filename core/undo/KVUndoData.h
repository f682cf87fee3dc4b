// One recorded change: the object, its old value by value type, the change code and the group's name.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"
#include "core/undo/KVRef.h"

class KVUndoObject;

// How the old value of a record is held.
enum class KVUndoValueType : uint32_t {
    none = 0,
    byteValue = 2,    // one byte
    boolValue = 3,    // one flag byte
    doubleValue = 4,  // a 64-bit float
    dwordValue = 6,   // a u32
    dwordArray = 7,   // up to 8 u32 (count in the length)
    longValue = 11,   // an i32
    point = 13,       // two i32
    rect = 14,        // four i32
    size = 15,        // two i32
    pointer = 16,     // a record the recording class allocated and frees itself
    text = 17,        // a heap copy of a zero-terminated UTF-16 text, freed by the base
    heapBuffer = 18,  // a heap copy of more than 32 bytes, freed by the base
    buffer = 19,      // up to 32 bytes inside the record
    object = 20,      // an undoable object with a reference taken (may be null)
};

// A width and a height.
struct KVUndoSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const KVUndoSize&, const KVUndoSize&) = default;
};

class KVUndoData {
public:
    static constexpr size_t kValueBytes = 32;
    static constexpr uint32_t kMaxDWords = 8;
    static constexpr uint32_t kGroupHead = 0x1;

    KVUndoData();
    // Moving hands over everything the record owns; the source is left reset.
    KVUndoData(KVUndoData&& other) noexcept;
    KVUndoData& operator=(KVUndoData&& other) = delete;
    KVUndoData(const KVUndoData&) = delete;
    KVUndoData& operator=(const KVUndoData&) = delete;
    virtual ~KVUndoData();

    // Clears object, code, value type, flags, length and name. Owned old values must have been
    // freed first (`KVUndoObject::FreeUndoData`).
    void Reset();

    KVUndoObject* GetObject() const { return m_object.get(); }
    bool IsGroupHead() const { return (m_flags & kGroupHead) != 0; }

    // Raw access to the old value, for trivially copyable values of up to 32 bytes.
    template <class T>
    T GetValue() const
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kValueBytes);
        T value;
        std::memcpy(&value, m_value, sizeof(T));
        return value;
    }
    template <class T>
    void SetValue(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kValueBytes);
        std::memcpy(m_value, &value, sizeof(T));
    }

    uint8_t GetByte() const { return GetValue<uint8_t>(); }
    bool GetBool() const { return GetValue<uint8_t>() != 0; }
    double GetDouble() const { return GetValue<double>(); }
    uint32_t GetDWord() const { return GetValue<uint32_t>(); }
    int32_t GetLong() const { return GetValue<int32_t>(); }
    KVPoint GetPoint() const { return GetValue<KVPoint>(); }
    KVRect GetRect() const { return GetValue<KVRect>(); }
    KVUndoSize GetSize() const { return GetValue<KVUndoSize>(); }
    void* GetPointer() const { return GetValue<void*>(); }
    // Value type 7: the recorded values (GetLength of them).
    uint32_t GetDWordAt(uint32_t index) const;
    // Value type 17: the old text (never null for a text record).
    const char16_t* GetText() const;
    // Value types 18 and 19: the old bytes (GetLength of them).
    const uint8_t* GetBytes() const;
    // Value type 20: the recorded object.
    KVUndoObject* GetOldObject() const { return GetValue<KVUndoObject*>(); }
    uint32_t GetLength() const { return m_length; }

    // Value type 16: hands the recorded pointer to the caller and clears it in the record.
    void* TakePointer();

    KVRef<KVUndoObject> m_object;  // the object that changed; a reference is held
    uint32_t m_changeCode = 0;
    KVUndoValueType m_valueType = KVUndoValueType::none;
    KVString m_actionName;         // the group's user-visible name
    uint32_t m_length = 0;         // bytes for types 18 and 19, values for type 7
    uint32_t m_flags = 0;

private:
    alignas(8) unsigned char m_value[kValueBytes] = {};
};
