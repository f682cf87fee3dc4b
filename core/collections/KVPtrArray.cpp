// Runtime-class record of the pointer array.
#include "core/collections/KVPtrArray.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVPtrArray, KVObject)
