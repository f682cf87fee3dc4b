// The player's Color extension: brightness, contrast, tint, negative, inversion and single
// channels of the target clip's colour transform.
#pragma once

#include "script/library/KVRenderActionColor.h"

class KVRenderActionContext;

class KVRenderActionColorEx : public KVRenderActionColor {
public:
    // The "allocator" of Color in the player: a Color without target linked to Color.prototype;
    // the Color constructor then binds the clip.
    static void Allocate(KVRenderActionContext& context, int argumentCount);
    // Puts the 38 natives ("KVReset" ... "KVGetBlueOffset") on an object.
    static void RegisterMethods(KVRenderActionObject& target);
};
