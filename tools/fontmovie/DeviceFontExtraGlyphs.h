// Glyphs the device fonts carry beyond their 8-bit range (the bullet of bulleted text fields).
#pragma once

class KVFont;
class KVRenderFontDef;

namespace kvtools {

// Appends the extra glyphs the face has to a font definition built in memory (glyphs not yet
// dropped); codes stay ascending. False when the face cannot be opened.
bool AddExtraGlyphs(KVRenderFontDef& fontDef, const KVFont& font);

} // namespace kvtools
