// Small helpers for tools that build movie-model objects directly.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/tags/KVRenderDoAction.h"

namespace kvtools {

// The model counts references only on objects with undo enabled; enabling it at once makes the
// owner's reference the one that deletes the object.
template <class T>
T* Counted(T* object)
{
    object->EnableUndo();
    return object;
}

inline void SetActions(KVRenderDoAction& tag, const std::vector<uint8_t>& bytes)
{
    tag.SetActionBytes(bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace kvtools
