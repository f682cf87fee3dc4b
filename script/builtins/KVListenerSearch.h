// The lookup every listener list shares: AsBroadcaster's and the built-in Key, Mouse, Selection and Stage.
#pragma once

#include <cstdint>

#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionOperators.h"

// The last listener equal (==) to the given one, or -1: scripts add and remove listeners by ==.
inline int32_t FindEqualListener(KVRenderActionContext& context, KVRenderActionArray& listeners,
                                 const KVRenderActionObject& listener)
{
    for (int32_t i = listeners.GetCount(); i-- > 0;) {
        KVRenderActionObject* element = listeners.GetAt(i);
        if (LooseEquals(context, element ? *element : KVRenderActionObject(), listener))
            return i;
    }
    return -1;
}
