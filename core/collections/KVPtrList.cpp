// Runtime-class record of the pointer list.
#include "core/collections/KVPtrList.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVPtrList, KVObject)
