// How a script's write to a TextFormat property is turned into the value the format keeps.
#pragma once

#include <optional>

#include "script/text/KVRenderActionTextFormat.h"

class KVRenderActionContext;

// The value a script write (or a constructor argument) stores, valueOf/toString of objects run in
// the given context; none when the write leaves the property as it was (an align that names no
// alignment). Whole numbers of version-8 writes round to the nearest; the constructor and older writes wrap.
std::optional<KVRenderActionObject> CoerceTextFormatValue(KVRenderActionContext& context,
                                                          KVRenderActionTextFormat::Property property,
                                                          const KVRenderActionObject& value, bool fromConstructor);

// The display setting a script write gives: only the exact words "inline" and "none" differ from
// "block".
KVRenderActionTextFormat::Display CoerceTextFormatDisplay(KVRenderActionContext& context,
                                                          const KVRenderActionObject& value);

// Font names are kept to this many characters.
constexpr int kTextFormatFontNameLimit = 64;
