// The theme's font definition for an installed face: found by family or face name with matching
// bold and italic, else made from the face and added to the theme (which records "Add Font: %s").
#pragma once

#include "core/string/KVString.h"

class KVFont;
class KVOAssetBase;
class KVRenderFontDef;

KVRenderFontDef* FindOrAddThemeFont(KVOAssetBase& theme, const KVString& familyName, const KVFont& face);
