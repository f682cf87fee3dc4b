// The shape of a built-in class's tables, and the helpers that install them.
#pragma once

#include <cstdint>
#include <span>

#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;

struct KVActionMethodEntry {
    const char16_t* name;
    KVActionNative native;
    uint16_t flags;
};

struct KVActionPropertyEntry {
    const char16_t* name;
    KVActionNativeGetter getter;
    KVActionNativeSetter setter;
    uint16_t flags;
};

// Puts native methods (tag 19 values) on an object.
void InstallMethods(KVRenderActionObject& target, std::span<const KVActionMethodEntry> methods);
// Keeps an own member of a built-in prototype out of every listing (see KVRenderActionVariable).
void MarkUnlisted(KVRenderActionObject& target, const char16_t* name);
// Puts native properties on an object.
void InstallProperties(KVRenderActionObject& target, std::span<const KVActionPropertyEntry> properties);
// A global class: a constructor function object on _global whose "prototype" is the given object
// (which gets "constructor"). Answers the constructor.
KVRenderActionObject* DefineGlobalClass(KVActionRuntime& runtime, const char16_t* name, KVActionNative constructor,
                                        KVRenderActionObject& prototype);
// A new prototype object inheriting Object.prototype (when there is one) with the Object methods.
KVActionRef NewClassPrototype(KVActionRuntime& runtime);
