// Freeing what a failed load of an object list or array had read.
#include "core/collections/FreeReadObject.h"

#include "core/collections/KVObArray.h"
#include "core/collections/KVObList.h"

void FreeReadObject(KVObject* object)
{
    if (auto* list = dynamic_cast<KVObList*>(object)) {
        while (!list->IsEmpty())
            FreeReadObject(list->RemoveHead());
    } else if (auto* array = dynamic_cast<KVObArray*>(object)) {
        for (int i = 0; i < array->GetSize(); ++i)
            FreeReadObject(array->GetAt(i));
        array->RemoveAll();
    }
    delete object;
}
