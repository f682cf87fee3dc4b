// The map interface shared by the plain hash maps, over the chained hash table.
#pragma once

#include "core/collections/KVHashTable.h"
#include "core/object/KVObject.h"

// What a lookup that misses leaves in the out-parameter.
enum class KVMapMiss { unchanged, minusOne, null };

template <class Key, class Value, class Traits, KVMapMiss Miss = KVMapMiss::unchanged>
class KVHashMap : public KVObject {
public:
    using Table = KVHashTable<Key, Value, Traits>;

    explicit KVHashMap(int blockSize = 10, Traits traits = Traits()) : m_table(blockSize, traits) {}

    int GetCount() const { return m_table.GetCount(); }
    int GetSize() const { return m_table.GetCount(); }
    bool IsEmpty() const { return m_table.IsEmpty(); }
    uint32_t GetHashTableSize() const { return m_table.GetHashTableSize(); }
    void InitHashTable(uint32_t hashSize, bool allocNow = true) { m_table.InitHashTable(hashSize, allocNow); }

    bool Lookup(const Key& key, Value& value) const
    {
        if (const auto* entry = m_table.Find(key)) {
            value = entry->value;
            return true;
        }
        if constexpr (Miss == KVMapMiss::minusOne)
            value = static_cast<Value>(-1);
        else if constexpr (Miss == KVMapMiss::null)
            value = Value();
        return false;
    }

    // The value slot of the key, added with a zero or empty value when absent.
    Value& GetOrAdd(const Key& key) { return m_table.FindOrInsert(key)->value; }
    Value& operator[](const Key& key) { return GetOrAdd(key); }
    void SetAt(const Key& key, const Value& value) { GetOrAdd(key) = value; }

    bool RemoveKey(const Key& key) { return m_table.Remove(key); }
    void RemoveAll() { m_table.RemoveAll(); }

    KVPOSITION GetStartPosition() const { return m_table.GetStartPosition(); }
    void GetNextAssoc(KVPOSITION& pos, Key& key, Value& value) const
    {
        if (const auto* entry = m_table.NextEntry(pos)) {
            key = entry->key;
            value = entry->value;
        }
    }

    // For tests and callers that inspect the table's state.
    const Table& GetTable() const { return m_table; }

protected:
    Table m_table;
};
