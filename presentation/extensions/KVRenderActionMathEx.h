// The player's Math extension: the easing equations as Math natives, and the "__KVMath" class.
#pragma once

#include "script/library/KVRenderActionMath.h"

class KVRenderActionContext;

class KVRenderActionMathEx : public KVRenderActionMath {
public:
    // The "allocator" of Math and "__KVMath": a new object whose prototype is "__KVMath"'s.
    static void Allocate(KVRenderActionContext& context, int argumentCount);
    // Puts the 28 easing natives ("KVLinearTween" ... "KVEaseInOutBounce") on an object.
    static void RegisterMethods(KVRenderActionObject& target);
};
