// Built-in methods by table number and index, as ASnative and ASSetNative name them.
#pragma once

#include <cstdint>
#include <span>

#include "script/builtins/KVActionClassTable.h"

// The native at (table, index): null when the player has no such table, a native that does nothing
// for an index its table leaves unused.
KVActionNative FindNativeById(int32_t table, int32_t index);

// The method tables the numbered tables are drawn from.
std::span<const KVActionMethodEntry> GlobalMethodEntries();
std::span<const KVActionMethodEntry> ObjectMethodEntries();
std::span<const KVActionMethodEntry> ObjectStaticMethodEntries();
std::span<const KVActionMethodEntry> ArrayMethodEntries();
std::span<const KVActionMethodEntry> DateMethodEntries();
std::span<const KVActionMethodEntry> MathMethodEntries();
