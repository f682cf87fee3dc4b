// The player's Array extension: removing, finding and counting elements.
#pragma once

#include "script/builtins/KVRenderActionArray.h"

class KVRenderActionContext;

class KVRenderActionArrayEx : public KVRenderActionArray {
public:
    // The "allocator" of Array in the player: an empty array linked to Array.prototype.
    static void Allocate(KVRenderActionContext& context, int argumentCount);
    // Puts "KVRemoveElement", "KVSearch" and "KVGetAmount" on an object.
    static void RegisterMethods(KVRenderActionObject& target);
};

// The runtime's loose value equality of the extensions: the same object, numbers of any numeric
// kind within 1e-5, texts equal as text, booleans by value; nothing else is equal.
bool ExtensionValuesEqual(KVRenderActionContext& context, const KVRenderActionObject& a,
                          const KVRenderActionObject& b);
