// The base of named model objects: a name whose changes are undoable and a plain value.
#pragma once

#include "core/undo/KVUndoObject.h"

inline constexpr KVChangeCode kKVChangeName = 100;

class KVNamedUndoObject : public KVUndoObject {
    KV_DECLARE_SERIAL(KVNamedUndoObject)
public:
    KVNamedUndoObject() = default;
    KVNamedUndoObject(const KVNamedUndoObject& other);
    // Copies name and value without recording.
    KVNamedUndoObject& operator=(const KVNamedUndoObject& other);
    void CopyFrom(const KVNamedUndoObject& other);

    KVString GetName() const { return m_name; }
    // Nothing when equal; else records the old name (merged within a group), assigns and
    // notifies with the new text as argument.
    virtual void SetName(const char16_t* name);

    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }

    void ApplyUndo(KVUndoData& record) override;
    // u32 version 1, the name, the u32 value.
    void Serialize(KVArchive& ar) override;

private:
    KVString m_name;
    uint32_t m_value = 0;
};
