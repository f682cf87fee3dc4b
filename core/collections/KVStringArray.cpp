// The string array and its stored form.
#include "core/collections/KVStringArray.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVStringArray, KVObject, 2008, 0)

void KVStringArray::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar.WriteString(KVArray::GetAt(i));
    } else {
        RemoveAll();
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i)
            Add(ar.ReadString());
    }
}
