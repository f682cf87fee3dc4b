// Helpers shared by the definition and scene blocks: constants, guards and class packaging.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"
#include "presentation/script/KVPresentationDefinition.h"

class KVRenderDictionary;

namespace kvscene {

// Push [name] for a pooled text.
KVPushValue Constant(const char16_t* text);

// Push ["_global"]; GetVariable; Push [name]: the start of _global[name] reads and writes.
void PushGlobalMember(KVPresentationDefinition& d, const KVString& name);

// if (!_global[name]) { ... }: the branch is closed by EndIf before the End action.
void BeginClassGuard(KVPresentationDefinition& d, const KVString& name);

// ASSetPropFlags(_global[name].prototype, null, flags).
void HidePrototype(KVPresentationDefinition& d, const KVString& name, int32_t flags);

// A new exported sprite under "__Packages." + class name, whose init action carries the block,
// inserted into the root's first frame. False (and nothing added) without a root sprite.
bool AddClassSprite(KVRenderDictionary* dictionary, const KVString& className, const KVString& baseClassName,
                    const std::vector<uint8_t>& block);

} // namespace kvscene
