// Runtime-class record of the rectangle array.
#include "core/collections/KVRectArray.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVRectArray, KVObject)
