// Runtime-class records of the plain hash maps.
#include "core/collections/KVMaps.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVMapDWordToDWord, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVMapDWordToPtr, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVMapPtrToPtr, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVMapPtrToDWord, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVMapWordToPtr, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVMapPtrToString, KVObject)
