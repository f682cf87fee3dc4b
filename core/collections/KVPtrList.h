// A doubly linked list of untyped pointers; not stored.
#pragma once

#include "core/collections/KVNodeList.h"
#include "core/object/KVObject.h"

class KVPtrList : public KVObject, public KVNodeList<void*> {
    KV_DECLARE_RUNTIME_CLASS(KVPtrList)
public:
    explicit KVPtrList(int blockSize = 10) : KVNodeList(blockSize) {}
};
