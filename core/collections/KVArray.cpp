// Runtime-class records of the plain-value arrays.
#include "core/collections/KVArray.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVIntArray, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVDWORDArray, KVObject)
