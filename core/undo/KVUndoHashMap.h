// The undoable hash maps' shared body: every insertion, change and removal is recorded on the
// map and notified under the map's own codes; object values are held by reference.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/KVHashTable.h"
#include "core/undo/KVUndoCollectionIO.h"
#include "core/undo/KVUndoCollectionRecords.h"
#include "core/undo/KVUndoObject.h"

struct KVUndoMapCodes {
    KVChangeCode added;
    KVChangeCode changed;
    KVChangeCode removed;
};

// What the map stores (Value) and how callers see it (Arg).
template <class Value>
struct KVUndoMapValue;

template <>
struct KVUndoMapValue<uint32_t> {
    using Arg = uint32_t;
    static constexpr bool kIsObject = false;
    static Arg Get(const uint32_t& value) { return value; }
    static uint32_t Make(Arg arg) { return arg; }
    static KVChangeArg Notify(Arg arg) { return arg; }
    static Arg Missing() { return 0xFFFFFFFF; }
};

template <>
struct KVUndoMapValue<KVRef<KVUndoObject>> {
    using Arg = KVUndoObject*;
    static constexpr bool kIsObject = true;
    static Arg Get(const KVRef<KVUndoObject>& value) { return value.get(); }
    static KVRef<KVUndoObject> Make(Arg arg) { return KVRef<KVUndoObject>(arg); }
    static KVChangeArg Notify(Arg arg) { return KVChangeArgOf(arg); }
    static Arg Missing() { return nullptr; }
};

template <class Key, class Value, class Traits>
class KVUndoHashMap : public KVUndoObject {
public:
    using ValueTraits = KVUndoMapValue<Value>;
    using ValueArg = typename ValueTraits::Arg;
    static constexpr bool kTextKeys = std::is_same_v<Key, KVString>;

    KVUndoHashMap(int blockSize, KVUndoMapCodes codes, Traits traits = Traits())
        : m_table(blockSize, traits), m_codes(codes) {}
    KVUndoHashMap(const KVUndoHashMap&) = delete;
    KVUndoHashMap& operator=(const KVUndoHashMap&) = delete;
    // Removes every entry without recording or notifying.
    ~KVUndoHashMap() override { m_table.RemoveAll(); }

    int GetCount() const { return m_table.GetCount(); }
    bool IsEmpty() const { return m_table.IsEmpty(); }
    uint32_t GetHashTableSize() const { return m_table.GetHashTableSize(); }
    void InitHashTable(uint32_t hashSize, bool allocNow = true) { m_table.InitHashTable(hashSize, allocNow); }
    bool HasTable() const { return m_table.HasTable(); }

    // Text keys only. The entries are placed again under the new rule, without recording.
    bool IsCaseSensitive() const
        requires kTextKeys
    {
        return m_table.GetTraits().caseSensitive;
    }
    void SetCaseSensitive(bool caseSensitive)
        requires kTextKeys
    {
        if (caseSensitive != IsCaseSensitive())
            m_table.SetTraits(Traits{caseSensitive});
    }

    bool Lookup(const Key& key, ValueArg& value) const
    {
        if (const auto* entry = m_table.Find(key)) {
            value = ValueTraits::Get(entry->value);
            return true;
        }
        value = ValueTraits::Missing();
        return false;
    }

    // An existing key records its old value under the changed code; a new one records the
    // added code. Both notify with the new value.
    void SetAt(const Key& key, ValueArg value)
    {
        if (auto* entry = m_table.Find(key)) {
            RecordChange(m_codes.changed, key, ValueTraits::Get(entry->value));
            entry->value = ValueTraits::Make(value);
            NotifyChange(m_codes.changed, ValueTraits::Notify(value));
            return;
        }
        auto* entry = m_table.Insert(key);
        entry->value = ValueTraits::Make(value);
        RecordChange(m_codes.added, key, ValueArg());
        NotifyChange(m_codes.added, ValueTraits::Notify(value));
    }

    // False when absent. Records the removed value and notifies with it.
    bool RemoveKey(const Key& key)
    {
        const auto* entry = m_table.Find(key);
        if (!entry)
            return false;
        // Held until after the notification, so that an object value is still alive for it.
        Value removed = entry->value;
        RecordChange(m_codes.removed, key, ValueTraits::Get(removed));
        m_table.Remove(key);
        NotifyChange(m_codes.removed, ValueTraits::Notify(ValueTraits::Get(removed)));
        return true;
    }

    // Records every entry as removed, in bucket order, then frees the table, entries and blocks.
    // Nothing is notified.
    void RemoveAll()
    {
        KVPOSITION pos = m_table.GetStartPosition();
        while (pos) {
            const auto* entry = m_table.NextEntry(pos);
            RecordChange(m_codes.removed, entry->key, ValueTraits::Get(entry->value));
        }
        m_table.RemoveAll();
    }

    KVPOSITION GetStartPosition() const { return m_table.GetStartPosition(); }
    void GetNextAssoc(KVPOSITION& pos, Key& key, ValueArg& value) const
    {
        if (const auto* entry = m_table.NextEntry(pos)) {
            key = entry->key;
            value = ValueTraits::Get(entry->value);
        }
    }

    void FreeUndoData(KVUndoData& record) override
    {
        if (IsOwnCode(record.m_changeCode)) {
            if constexpr (kTextKeys)
                TakePairRecord(record);
            else
                FreeSlotRecord(record);
        }
        KVUndoObject::FreeUndoData(record);
    }

    void ApplyUndo(KVUndoData& record) override
    {
        if (!IsOwnCode(record.m_changeCode))
            return;
        Key key{};
        Value old{};
        if constexpr (kTextKeys) {
            std::unique_ptr<KVUndoKeyPair> pair = TakePairRecord(record);
            if (!pair)
                return;
            key = pair->key;
            if constexpr (ValueTraits::kIsObject)
                old = pair->object;
            else
                old = pair->value;
        } else {
            KVUndoSlot slot = GetSlot(record);
            key = slot.key;
            if constexpr (ValueTraits::kIsObject)
                old = ValueTraits::Make(slot.object);
            else
                old = slot.value;
        }
        if (record.m_changeCode == m_codes.added)
            RemoveKey(key);
        else
            SetAt(key, ValueTraits::Get(old));
    }

    // u32 version 1, the count, then key and value of each entry in bucket order. Loading adds
    // each entry through SetAt, so it is recorded inside an open group. New entries go to the
    // head of their bucket's chain: added in reverse, the entries of a bucket come back in the
    // order they were stored, so that a map read and stored again gives the same bytes.
    void Serialize(KVArchive& ar) override
    {
        if (KVUndoCollectionIO::IsStoring(ar)) {
            WriteEntries(ar, [](const auto&) { return true; });
            return;
        }
        uint32_t count = KVUndoCollectionIO::ReadHeader(ar);
        std::vector<std::pair<Key, Value>> read;
        for (uint32_t i = 0; i < count; ++i) {
            Key key{};
            KVUndoCollectionIO::Read(ar, key);
            ValueArg value{};
            if constexpr (ValueTraits::kIsObject) {
                if (!KVUndoCollectionIO::Read(ar, value))
                    continue;
                // Held from here on, then by the map's reference.
                read.emplace_back(key, KVRef<KVUndoObject>(value));
            } else {
                KVUndoCollectionIO::Read(ar, value);
                read.emplace_back(key, value);
            }
        }
        for (auto it = read.rbegin(); it != read.rend(); ++it)
            SetAt(it->first, ValueTraits::Get(it->second));
    }

protected:
    template <class Filter>
    void WriteEntries(KVArchive& ar, Filter&& wanted) const
    {
        uint32_t count = 0;
        KVPOSITION pos = m_table.GetStartPosition();
        while (pos) {
            if (wanted(*m_table.NextEntry(pos)))
                ++count;
        }
        KVUndoCollectionIO::WriteHeader(ar, count);
        pos = m_table.GetStartPosition();
        while (pos) {
            const auto* entry = m_table.NextEntry(pos);
            if (!wanted(*entry))
                continue;
            KVUndoCollectionIO::Write(ar, entry->key);
            KVUndoCollectionIO::Write(ar, ValueTraits::Get(entry->value));
        }
    }

    KVHashTable<Key, Value, Traits> m_table;

private:
    bool IsOwnCode(uint32_t code) const
    {
        return code == m_codes.added || code == m_codes.changed || code == m_codes.removed;
    }

    void RecordChange(KVChangeCode code, const Key& key, ValueArg old)
    {
        uint32_t oldValue = 0;
        KVUndoObject* oldObject = nullptr;
        if constexpr (ValueTraits::kIsObject)
            oldObject = old;
        else
            oldValue = old;
        if constexpr (kTextKeys)
            RecordPairChange(*this, code, key, oldValue, oldObject);
        else
            RecordSlotChange(*this, code, key, oldValue, oldObject);
    }

    KVUndoMapCodes m_codes;
};
