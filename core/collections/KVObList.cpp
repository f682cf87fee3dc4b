// The object-pointer list and its stored form.
#include "core/collections/KVObList.h"

#include <memory>

#include "core/collections/FreeReadObject.h"
#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVObList, KVObject, 2006, 0)

void KVObList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        for (KVPOSITION pos = GetHeadPosition(); pos;)
            ar.WriteObject(GetNext(pos));
    } else {
        const uint32_t count = ar.ReadCount();
        const auto kept = GetCount();
        try {
            for (uint32_t i = 0; i < count; ++i) {
                std::unique_ptr<KVObject> object(ar.ReadObject());
                AddTail(object.get());
                object.release();
            }
        } catch (...) {
            // The objects read so far are known to nobody else yet: a list that fails part way
            // frees them, as the reader frees an object that fails.
            while (GetCount() > kept)
                FreeReadObject(RemoveTail());
            throw;
        }
    }
}
