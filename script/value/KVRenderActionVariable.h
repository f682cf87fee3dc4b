// One member of a script object: its name, its value and its flags, linked in insertion order.
#pragma once

#include <cstdint>
#include <memory>

#include "script/value/KVRenderActionObject.h"

class KVRenderActionVariable {
public:
    KVRenderActionVariable(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
        : m_name(name), m_value(value), m_flags(flags), m_nameLength(name.GetLength())
    {
    }
    KVRenderActionVariable(const KVRenderActionVariable&) = delete;
    KVRenderActionVariable& operator=(const KVRenderActionVariable&) = delete;
    virtual ~KVRenderActionVariable() = default;

    const KVString& GetName() const { return m_name; }
    KVRenderActionObject& GetValue() { return m_value; }
    const KVRenderActionObject& GetValue() const { return m_value; }
    uint16_t GetMemberFlags() const { return m_flags; }
    void SetMemberFlags(uint16_t flags) { m_flags = flags; }
    bool IsHidden() const { return (m_flags & kMemberHidden) != 0; }
    // A member the engine keeps on a built-in prototype for itself (a class's object maker, the
    // length that texts and arrays read through): listings never show it, whatever flags a
    // script gives it.
    void MarkUnlisted() { m_unlisted = true; }
    bool IsUnlisted() const { return m_unlisted; }
    KVRenderActionVariable* GetNext() const { return m_next; }
    // The plain value a getter/setter pair keeps (the member's value before it became one).
    void KeepPlainValue(const KVRenderActionObject& value) { m_plain = std::make_unique<KVRenderActionObject>(value); }
    const KVRenderActionObject* GetPlainValue() const { return m_plain.get(); }

private:
    friend class KVRenderActionObject;

    KVString m_name;
    KVRenderActionObject m_value;
    KVRenderActionVariable* m_next = nullptr;
    uint16_t m_flags = 0;
    // How many calls of this property's getter and setter are running, counted together (a
    // getter that writes the property and a setter that reads it recurse through both); past
    // the limit a read or write uses the plain value kept here instead of calling them again.
    uint8_t m_accessorDepth = 0;
    bool m_unlisted = false;
    // The name's length, kept beside the link so that a member search need not read each name's text.
    int32_t m_nameLength = 0;
    std::unique_ptr<KVRenderActionObject> m_plain;
};
