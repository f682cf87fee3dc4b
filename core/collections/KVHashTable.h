// The chained hash table under every map: fixed bucket count, new entries at the head of their
// bucket's chain, iteration bucket by bucket from 0. This order reaches stored files.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/collections/KVPlex.h"
#include "core/collections/KVPosition.h"
#include "core/string/KVString.h"

inline constexpr uint32_t kKVDefaultHashSize = 17;

// Integer and pointer keys: the value shifted right by 4.
template <class Key>
struct KVShiftHashTraits {
    uint64_t Hash(const Key& key) const
    {
        if constexpr (std::is_pointer_v<Key>)
            return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key) >> 4);
        else
            return static_cast<uint64_t>(key) >> 4;
    }
    bool Equal(const Key& a, const Key& b) const { return a == b; }
};

// Text keys: h = h * 33 + unit; without case sensitivity A-Z are folded to a-z before
// hashing and comparing.
struct KVStringHashTraits {
    bool caseSensitive = true;

    static char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

    uint64_t Hash(const KVString& key) const
    {
        if (caseSensitive)
            return HashKey(key);
        uint32_t hash = 0;
        for (char16_t c : key.View())
            hash = hash * 33u + Fold(c);
        return hash;
    }

    bool Equal(const KVString& a, const KVString& b) const
    {
        if (caseSensitive)
            return a.View() == b.View();
        if (a.GetLength() != b.GetLength())
            return false;
        for (int i = 0; i < a.GetLength(); ++i) {
            if (Fold(a[i]) != Fold(b[i]))
                return false;
        }
        return true;
    }
};

template <class Key, class Value, class Traits>
class KVHashTable {
public:
    struct Entry {
        Entry* pNext;
        uint32_t nBucket;
        Key key;
        Value value;
    };

    explicit KVHashTable(int blockSize = 10, Traits traits = Traits()) : m_traits(traits), m_pool(blockSize) {}
    KVHashTable(const KVHashTable&) = delete;
    KVHashTable& operator=(const KVHashTable&) = delete;
    ~KVHashTable() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    uint32_t GetHashTableSize() const { return m_nHashTableSize; }
    bool HasTable() const { return m_pHashTable != nullptr; }
    bool HasBlocks() const { return m_pool.HasBlocks(); }
    const Traits& GetTraits() const { return m_traits; }

    // Changes how keys hash and compare; the entries are placed again in bucket order, and of
    // keys that now compare equal the one placed last keeps its value.
    void SetTraits(const Traits& traits)
    {
        std::vector<std::pair<Key, Value>> entries;
        entries.reserve(static_cast<size_t>(m_nCount));
        KVPOSITION pos = GetStartPosition();
        while (pos) {
            Entry* entry = NextEntry(pos);
            entries.emplace_back(entry->key, std::move(entry->value));
        }
        RemoveAll();
        m_traits = traits;
        for (auto& [key, value] : entries)
            FindOrInsert(key)->value = std::move(value);
    }

    // Drops every entry, then takes the new bucket count; the table is allocated now or on the
    // first insertion.
    void InitHashTable(uint32_t hashSize, bool allocNow = true)
    {
        RemoveAll();
        m_nHashTableSize = hashSize > 0 ? hashSize : 1;
        if (allocNow)
            AllocTable();
    }

    uint32_t BucketOf(const Key& key) const
    {
        return static_cast<uint32_t>(m_traits.Hash(key) % m_nHashTableSize);
    }

    Entry* Find(const Key& key) const
    {
        if (!m_pHashTable)
            return nullptr;
        for (Entry* entry = m_pHashTable[BucketOf(key)]; entry; entry = entry->pNext) {
            if (m_traits.Equal(entry->key, key))
                return entry;
        }
        return nullptr;
    }

    // A new entry with a value-initialised value at the head of its bucket's chain. The key
    // must not be present.
    Entry* Insert(const Key& key)
    {
        if (!m_pHashTable)
            AllocTable();
        uint32_t bucket = BucketOf(key);
        Entry* entry = m_pool.New(Entry{m_pHashTable[bucket], bucket, key, Value()});
        m_pHashTable[bucket] = entry;
        ++m_nCount;
        return entry;
    }

    Entry* FindOrInsert(const Key& key, bool* inserted = nullptr)
    {
        Entry* entry = Find(key);
        if (inserted)
            *inserted = entry == nullptr;
        return entry ? entry : Insert(key);
    }

    // Unlinks and frees the entry of the key, handing its value to `removed`. Removing the last
    // entry frees the table and the blocks.
    bool Remove(const Key& key, Value* removed = nullptr)
    {
        if (!m_pHashTable)
            return false;
        Entry** link = &m_pHashTable[BucketOf(key)];
        for (Entry* entry = *link; entry; link = &entry->pNext, entry = entry->pNext) {
            if (m_traits.Equal(entry->key, key)) {
                *link = entry->pNext;
                if (removed)
                    *removed = std::move(entry->value);
                m_pool.Delete(entry);
                if (--m_nCount == 0)
                    RemoveAll();
                return true;
            }
        }
        return false;
    }

    // Frees every entry, the table and the blocks; the bucket count stays.
    void RemoveAll()
    {
        if (m_pHashTable) {
            for (uint32_t bucket = 0; bucket < m_nHashTableSize; ++bucket) {
                Entry* entry = m_pHashTable[bucket];
                while (entry) {
                    Entry* next = entry->pNext;
                    m_pool.Delete(entry);
                    entry = next;
                }
            }
        }
        m_pHashTable.reset();
        m_nCount = 0;
        m_pool.FreeAll();
    }

    KVPOSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : KVStartPosition(); }

    // The entry at the position; the position moves to the next entry of the chain or to the
    // first entry of the next non-empty bucket, null after the last.
    Entry* NextEntry(KVPOSITION& pos) const
    {
        assert(pos);
        Entry* entry = nullptr;
        if (pos == KVStartPosition()) {
            entry = FirstEntryFrom(0);
            if (!entry) {
                pos = nullptr;
                return nullptr;
            }
        } else {
            entry = reinterpret_cast<Entry*>(pos);
        }
        Entry* next = entry->pNext ? entry->pNext : FirstEntryFrom(entry->nBucket + 1);
        pos = reinterpret_cast<KVPOSITION>(next);
        return entry;
    }

private:
    void AllocTable()
    {
        m_pHashTable.reset(new Entry*[m_nHashTableSize]());
    }

    Entry* FirstEntryFrom(uint32_t bucket) const
    {
        if (!m_pHashTable)
            return nullptr;
        for (; bucket < m_nHashTableSize; ++bucket) {
            if (m_pHashTable[bucket])
                return m_pHashTable[bucket];
        }
        return nullptr;
    }

    Traits m_traits;
    std::unique_ptr<Entry*[]> m_pHashTable;
    uint32_t m_nHashTableSize = kKVDefaultHashSize;
    int m_nCount = 0;
    KVNodePool<Entry> m_pool;
};
