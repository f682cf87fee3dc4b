// KVPresentationProperty: copy and stored form.
#include "presentation/model/KVPresentationProperty.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVPresentationProperty, KVObject, 1108, kKVSchemaVersionable | 1)

void KVPresentationProperty::Copy(const KVPresentationProperty& other)
{
    if (&other == this)
        return;
    m_id = other.m_id;
    m_value = other.m_value;
    m_caption = other.m_caption;
    m_key = other.m_key;
}

void KVPresentationProperty::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteDWord(static_cast<uint32_t>(m_id));
        ar.WriteString(m_value);
        ar.WriteString(m_caption);
        ar.WriteString(m_key);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    m_id = static_cast<int32_t>(ar.ReadDWord());
    m_value = ar.ReadString();
    m_caption = ar.ReadString();
    m_key = ar.ReadString();
}
