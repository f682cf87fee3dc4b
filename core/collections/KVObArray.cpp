// The object-pointer array and its stored form.
#include "core/collections/KVObArray.h"

#include <memory>

#include "core/collections/KVObList.h"
#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVObArray, KVObject, 2005, 0)

namespace {

// What a failed load read is freed whole: a list or an array read inside it owns nothing, so
// its elements are freed with it.
void FreeRead(KVObject* object)
{
    if (auto* list = dynamic_cast<KVObList*>(object)) {
        while (!list->IsEmpty())
            FreeRead(list->RemoveHead());
    } else if (auto* array = dynamic_cast<KVObArray*>(object)) {
        for (int i = 0; i < array->GetSize(); ++i)
            FreeRead(array->GetAt(i));
        array->RemoveAll();
    }
    delete object;
}

} // namespace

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
                FreeRead(GetAt(i));
            RemoveAll();
            throw;
        }
    }
}
