// The global object's own functions and constants, and the integer reading they share.
#pragma once

#include <cstdint>

#include "script/value/KVRenderActionObject.h"

// The player version scripts see through getVersion and System.capabilities.version.
inline constexpr const char16_t* kActionPlayerVersion = u"WIN 8,00,00,00";

class KVRenderActionGlobal {
public:
    // Installs NaN, Infinity, -Infinity and the global functions on the global object.
    static void RegisterMethods(KVRenderActionObject& global);
    // Removes every member that refers to a counted object (a level-0 reset).
    static void ReleaseObjectReferences(KVRenderActionObject& global);
};

// An argument read as an integer: a text's leading decimal digits, a boolean as 1 or 0, a number
// truncated toward zero; anything else 0.
int32_t ActionInteger(const KVRenderActionObject& value, int version);
