// The opaque position through which lists and maps are walked.
#pragma once

#include <cstdint>

struct KVPositionTag;
using KVPOSITION = KVPositionTag*;

// The position a map walk starts from: all bits set, distinct from every node and from null.
inline KVPOSITION KVStartPosition()
{
    return reinterpret_cast<KVPOSITION>(~uintptr_t{0});
}
