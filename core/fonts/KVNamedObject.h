// A persistent object with a full name, a name and a value: the base of the font records.
#pragma once

#include <cstdint>

#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVNamedObject : public KVObject {
    KV_DECLARE_SERIAL(KVNamedObject)
public:
    static constexpr uint32_t kVersion = 1;

    KVNamedObject() = default;
    KVNamedObject(const KVNamedObject&) = default;
    KVNamedObject& operator=(const KVNamedObject&) = default;

    // Version, full name, name, value; any stored version but 1 throws archive exception 8.
    void Serialize(KVArchive& ar) override;

    // Empties the name and sets the value to 0.
    virtual void ClearName();
    virtual void SetName(const KVString& name);

    KVString GetFullName() const { return m_fullName; }
    void SetFullName(const KVString& fullName) { m_fullName = fullName; }
    const KVString& GetName() const { return m_name; }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }

protected:
    // Reads or writes a version word and checks it when loading.
    static void SerializeVersion(KVArchive& ar, uint32_t version);

    KVString m_fullName;
    KVString m_name;
    uint32_t m_value = 0;
};
