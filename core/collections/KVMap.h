// The general hash-map template (the HTML reader's text → u32 and text → character tables).
#pragma once

#include <type_traits>

#include "core/collections/KVHashMap.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

template <class KEY>
struct KVMapKeyTraits {
    using Type = KVShiftHashTraits<KEY>;
};
template <>
struct KVMapKeyTraits<KVString> {
    using Type = KVStringHashTraits;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class KVMap : public KVHashMap<KEY, VALUE, typename KVMapKeyTraits<KEY>::Type> {
    using Base = KVHashMap<KEY, VALUE, typename KVMapKeyTraits<KEY>::Type>;

public:
    explicit KVMap(int blockSize = 10) : Base(blockSize) {}

    // Count prefix, then each entry in bucket order: the key as a one-element string list
    // (u32 1, then the string) and the value as raw bytes.
    void Serialize(KVArchive& ar) override
    {
        static_assert(std::is_trivially_copyable_v<VALUE>, "map values are stored as raw bytes");
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(this->GetCount()));
            KVPOSITION pos = this->GetStartPosition();
            while (pos) {
                const auto* entry = this->m_table.NextEntry(pos);
                WriteKey(ar, entry->key);
                WriteValue(ar, entry->value);
            }
        } else {
            uint32_t count = ar.ReadCount();
            for (uint32_t i = 0; i < count; ++i) {
                KEY key = ReadKey(ar);
                VALUE value = ReadValue(ar);
                this->SetAt(key, value);
            }
        }
    }

private:
    static void WriteKey(KVArchive& ar, const KEY& key)
    {
        if constexpr (std::is_same_v<KEY, KVString>) {
            KVString copy(key);
            SerializeElements(ar, &copy, 1);
        } else {
            WriteValueBytes(ar, key);
        }
    }

    static KEY ReadKey(KVArchive& ar)
    {
        if constexpr (std::is_same_v<KEY, KVString>) {
            // Exactly one string per key; anything else is a broken stream, not a longer list.
            if (ar.ReadDWord() != 1)
                ThrowArchiveException(KVArchiveException::badSchema);
            return ar.ReadString();
        } else {
            return ReadValueBytes<KEY>(ar);
        }
    }

    static void WriteValue(KVArchive& ar, const VALUE& value) { WriteValueBytes(ar, value); }
    static VALUE ReadValue(KVArchive& ar) { return ReadValueBytes<VALUE>(ar); }

    template <class T>
    static void WriteValueBytes(KVArchive& ar, const T& value)
    {
        if constexpr (std::is_integral_v<T> && sizeof(T) == 4)
            ar.WriteDWord(static_cast<uint32_t>(value));
        else if constexpr (std::is_integral_v<T> && sizeof(T) == 2)
            ar.WriteWord(static_cast<uint16_t>(value));
        else if constexpr (std::is_integral_v<T> && sizeof(T) == 1)
            ar.WriteByte(static_cast<uint8_t>(value));
        else
            ar.Write(&value, sizeof(T));
    }

    template <class T>
    static T ReadValueBytes(KVArchive& ar)
    {
        if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
            return static_cast<T>(ar.ReadDWord());
        } else if constexpr (std::is_integral_v<T> && sizeof(T) == 2) {
            return static_cast<T>(ar.ReadWord());
        } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
            return static_cast<T>(ar.ReadByte());
        } else {
            T value{};
            if (ar.Read(&value, sizeof(T)) != sizeof(T))
                ThrowArchiveException(KVArchiveException::endOfFile);
            return value;
        }
    }
};
