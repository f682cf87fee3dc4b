// KVNamedObject: names, value and the stored form.
#include "core/fonts/KVNamedObject.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVNamedObject, KVObject, 2003, 0x80000001)

void KVNamedObject::SerializeVersion(KVArchive& ar, uint32_t version)
{
    if (ar.IsStoring())
        ar.WriteDWord(version);
    else if (ar.ReadDWord() != version)
        ThrowArchiveException(KVArchiveException::badSchema);
}

void KVNamedObject::Serialize(KVArchive& ar)
{
    SerializeVersion(ar, kVersion);
    if (ar.IsStoring()) {
        ar.WriteString(m_fullName);
        ar.WriteString(m_name);
        ar.WriteDWord(m_value);
    } else {
        m_fullName = ar.ReadString();
        m_name = ar.ReadString();
        m_value = ar.ReadDWord();
    }
}

void KVNamedObject::ClearName()
{
    m_name.Empty();
    m_value = 0;
}

void KVNamedObject::SetName(const KVString& name)
{
    m_name = name;
}
