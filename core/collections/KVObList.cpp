// The object-pointer list and its stored form.
#include "core/collections/KVObList.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVObList, KVObject, 2006, 0)

void KVObList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        for (KVPOSITION pos = GetHeadPosition(); pos;)
            ar.WriteObject(GetNext(pos));
    } else {
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i)
            AddTail(ar.ReadObject());
    }
}
