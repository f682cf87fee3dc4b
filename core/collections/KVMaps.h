// The plain hash maps keyed by integers and pointers.
#pragma once

#include <cstdint>

#include "core/collections/KVHashMap.h"

class KVMapDWordToDWord : public KVHashMap<uint32_t, uint32_t, KVShiftHashTraits<uint32_t>, KVMapMiss::minusOne> {
    KV_DECLARE_RUNTIME_CLASS(KVMapDWordToDWord)
public:
    using KVHashMap::KVHashMap;
};

class KVMapDWordToPtr : public KVHashMap<uint32_t, void*, KVShiftHashTraits<uint32_t>, KVMapMiss::null> {
    KV_DECLARE_RUNTIME_CLASS(KVMapDWordToPtr)
public:
    using KVHashMap::KVHashMap;
};

class KVMapPtrToPtr : public KVHashMap<void*, void*, KVShiftHashTraits<void*>, KVMapMiss::unchanged> {
    KV_DECLARE_RUNTIME_CLASS(KVMapPtrToPtr)
public:
    using KVHashMap::KVHashMap;
};

class KVMapPtrToDWord : public KVHashMap<void*, uint32_t, KVShiftHashTraits<void*>, KVMapMiss::minusOne> {
    KV_DECLARE_RUNTIME_CLASS(KVMapPtrToDWord)
public:
    using KVHashMap::KVHashMap;
};

class KVMapWordToPtr : public KVHashMap<uint16_t, void*, KVShiftHashTraits<uint16_t>, KVMapMiss::unchanged> {
    KV_DECLARE_RUNTIME_CLASS(KVMapWordToPtr)
public:
    using KVHashMap::KVHashMap;
};

class KVMapPtrToString : public KVHashMap<void*, KVString, KVShiftHashTraits<void*>, KVMapMiss::unchanged> {
    KV_DECLARE_RUNTIME_CLASS(KVMapPtrToString)
public:
    using KVHashMap::KVHashMap;
};
