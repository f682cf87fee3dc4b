// The string list and its stored form.
#include "core/collections/KVStringList.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVStringList, KVObject, 2009, 0)

void KVStringList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        for (KVPOSITION pos = GetHeadPosition(); pos;)
            ar.WriteString(GetNext(pos));
    } else {
        uint32_t count = ar.ReadCount();
        for (uint32_t i = 0; i < count; ++i)
            AddTail(ar.ReadString());
    }
}
