// The timeline's slider state: a value, an object the slider holds and its rectangle.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoObject.h"

class KVAppAnimationTimeSlider {
public:
    uint32_t value = 0;
    // Released when the slider goes.
    KVRef<KVUndoObject> object;
    KVRect rect;
};
