// Named undoable objects.
#include "core/undo/KVNamedUndoObject.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVNamedUndoObject, KVUndoObject, 2004, kKVSchemaVersionable | 1)

KVNamedUndoObject::KVNamedUndoObject(const KVNamedUndoObject& other)
    : KVUndoObject(other), m_name(other.m_name), m_value(other.m_value)
{
}

KVNamedUndoObject& KVNamedUndoObject::operator=(const KVNamedUndoObject& other)
{
    CopyFrom(other);
    return *this;
}

void KVNamedUndoObject::CopyFrom(const KVNamedUndoObject& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_value = other.m_value;
}

void KVNamedUndoObject::SetName(const char16_t* name)
{
    if (m_name == (name ? name : u""))
        return;
    RecordStringChange(m_name, kKVChangeName, nullptr, true);
    m_name = name;
    NotifyChange(kKVChangeName, KVChangeArgOf(static_cast<const char16_t*>(m_name)));
}

void KVNamedUndoObject::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kKVChangeName && record.m_valueType == KVUndoValueType::text) {
        // Copied out: the record's text is freed right after this call.
        KVString oldName(record.GetText());
        SetName(oldName);
    }
}

void KVNamedUndoObject::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteString(m_name);
        ar.WriteDWord(m_value);
    } else {
        if (ar.ReadDWord() != 1)
            ThrowArchiveException(KVArchiveException::badSchema);
        m_name = ar.ReadString();
        m_value = ar.ReadDWord();
    }
}
