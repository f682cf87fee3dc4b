// The object-pointer array and its stored form.
#include "core/collections/KVObArray.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVObArray, KVObject, 2005, 0)

void KVObArray::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            ar.WriteObject(GetAt(i));
    } else {
        // Elements are added as they arrive, so a broken count ends at the data's end.
        RemoveAll();
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i)
            Add(ar.ReadObject());
    }
}
