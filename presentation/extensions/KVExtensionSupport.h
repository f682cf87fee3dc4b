// Helpers the script extensions share: reading arguments, linking new objects to their class and
// replacing a class's allocator.
#pragma once

#include <cstdint>

#include "script/builtins/KVActionClassTable.h"
#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;
class KVRenderActionContext;

// Member flags of the extension natives: hidden and not deletable.
constexpr uint16_t kExtensionMemberFlags = kMemberBuiltIn;

// Pops min(argument count, wanted) arguments, first argument first, each through ToNumber; the
// remaining wanted slots get NaN, and arguments beyond wanted are dropped.
void PopNumberArguments(KVRenderActionContext& context, int argumentCount, int wanted, double* values);

// ToNumber truncated toward zero to 32 bits (outside that range, NaN included, INT32_MIN).
int32_t ToInteger32(KVRenderActionContext& context, const KVRenderActionObject& value);
// ToNumber truncated to 64 bits and cut to its low 32 (NaN and values past 64 bits give 0).
uint32_t ToLow32(KVRenderActionContext& context, const KVRenderActionObject& value);

// Gives the object the "prototype" of the global class as "__proto__" (hidden), when both exist.
void LinkToGlobalClass(KVActionRuntime& runtime, KVRenderActionObject& object, const char16_t* className);

// Makes the native the "allocator" of the prototype, over the read-only member the class made.
void ReplaceAllocator(KVRenderActionObject& prototype, KVActionNative allocator);
