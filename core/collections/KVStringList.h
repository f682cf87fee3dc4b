// A doubly linked list of strings (copied in); Find compares exactly.
#pragma once

#include "core/collections/KVNodeList.h"
#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVStringList : public KVObject, public KVNodeList<KVString> {
    KV_DECLARE_SERIAL(KVStringList)
public:
    explicit KVStringList(int blockSize = 10) : KVNodeList(blockSize) {}

    // Count prefix, then each string; loading appends at the tail.
    void Serialize(KVArchive& ar) override;
};
