// Object identity of model objects: a 16-byte machine part and a 64-bit sequence number.
#pragma once

#include <cstdint>
#include <list>

#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVUniqueID : public KVObject {
    KV_DECLARE_SERIAL(KVUniqueID)
public:
    static constexpr int kSize = 24;

    KVUniqueID();  // a new id
    KVUniqueID(const KVUniqueID& other);
    KVUniqueID& operator=(const KVUniqueID& other);

    void Generate();
    void SetNull();
    bool IsNull() const;

    // Returns 24; copies the id only into a buffer of at least 24 bytes (a smaller one is zeroed).
    int GetBytes(uint8_t* buffer, int size) const;
    void SetBytes(const uint8_t* buffer, int size);
    // "%0.8x-%0.4x-%0.4x" of the sequence number.
    void Format(KVString* out) const;
    void Serialize(KVArchive& ar) override;

    // Seeds the machine part from the hardware-profile identifier text and the counter from the clock.
    static void InitializeNode(const char16_t* hardwareProfileId);
    static void ResetCounterFromClock();

    friend bool operator==(const KVUniqueID& a, const KVUniqueID& b);
    friend bool operator!=(const KVUniqueID& a, const KVUniqueID& b) { return !(a == b); }

private:
    uint8_t m_node[16] = {};
    uint32_t m_sequenceLow = 0;
    uint32_t m_sequenceHigh = 0;
};

// A stored list of ids.
class KVUniqueIDList : public KVObject {
    KV_DECLARE_SERIAL(KVUniqueIDList)
public:
    void AddTail(const KVUniqueID& id) { m_ids.push_back(id); }
    void RemoveAll() { m_ids.clear(); }
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    const std::list<KVUniqueID>& GetIds() const { return m_ids; }
    void Serialize(KVArchive& ar) override;

private:
    std::list<KVUniqueID> m_ids;
};

void RegisterUniqueIdClasses();
