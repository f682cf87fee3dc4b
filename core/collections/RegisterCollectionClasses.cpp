// The stored collection classes, entered in the class registry at start-up.
#include "core/collections/RegisterCollectionClasses.h"

#include "core/collections/KVObArray.h"
#include "core/collections/KVObList.h"
#include "core/collections/KVStringArray.h"
#include "core/collections/KVStringList.h"

void RegisterCollectionClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVObArray));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVObList));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVStringArray));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVStringList));
}
