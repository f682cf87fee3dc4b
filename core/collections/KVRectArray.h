// A growable array of rectangles, stored as one raw block.
#pragma once

#include "core/collections/KVArray.h"
#include "core/geometry/KVRect.h"

class KVRectArray : public KVArray<KVRect, const KVRect&> {
    KV_DECLARE_RUNTIME_CLASS(KVRectArray)
public:
    using KVArray::KVArray;
};
