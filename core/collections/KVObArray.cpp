// The object-pointer array and its stored form.
#include "core/collections/KVObArray.h"

#include <memory>

#include "core/collections/FreeReadObject.h"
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
        const uint32_t count = ar.ReadCount();
        try {
            for (uint32_t i = 0; i < count; ++i) {
                std::unique_ptr<KVObject> object(ar.ReadObject());
                Add(object.get());
                object.release();
            }
        } catch (...) {
            // The objects read so far are known to nobody else yet: an array that fails part way
            // frees them, as the reader frees an object that fails.
            for (int i = 0; i < GetSize(); ++i)
                FreeReadObject(GetAt(i));
            RemoveAll();
            throw;
        }
    }
}
