// A doubly linked list of object pointers that stores each object as a tag. It owns nothing.
#pragma once

#include "core/collections/KVNodeList.h"
#include "core/object/KVObject.h"

class KVObList : public KVObject, public KVNodeList<KVObject*> {
    KV_DECLARE_SERIAL(KVObList)
public:
    explicit KVObList(int blockSize = 10) : KVNodeList(blockSize) {}

    // Count prefix, then each object as a tag; loading appends each object read (null for an
    // unregistered class id) at the tail.
    void Serialize(KVArchive& ar) override;
};
