// A growable array of object pointers that stores each object as a tag. It owns nothing.
#pragma once

#include "core/collections/KVArray.h"

class KVObArray : public KVArray<KVObject*, KVObject*> {
    KV_DECLARE_SERIAL(KVObArray)
public:
    using KVArray::KVArray;

    // Count prefix, then each element written as a tagged object (null as the empty tag).
    void Serialize(KVArchive& ar) override;
};
