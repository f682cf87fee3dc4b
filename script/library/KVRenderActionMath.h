// The Math object: constants and functions (tag 16); the presentation's math object reuses them.
#pragma once

#include "script/value/KVRenderActionObject.h"

class KVRenderActionContext;

class KVRenderActionMath : public KVRenderActionObject {
public:
    KVRenderActionMath()
    {
        SetObject();
        SetType(kActionMath);
    }

    // Puts the constants and functions on an object (the Math object or an extension's prototype).
    static void RegisterMethods(KVRenderActionObject& target);
    // The constructor native of classes built on Math: only drops its arguments.
    static void Construct(KVRenderActionContext& context, int argumentCount);
};
