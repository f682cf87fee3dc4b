// Font definitions built from installed system fonts: every character of a face's range becomes a
// glyph shape in the 1024-unit em square, with advances, bounds and metrics.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/KVRect.h"

class KVFont;
class KVGlyphOutline;
class KVRenderFontDef;
class KVRenderShapeDef;

namespace kvp {
class FontFace;
}

// Fills a new font definition from the face. With `buildBody` the DefineFont2 body is written and
// the in-memory glyphs dropped (the body carries them); with `ansiMetrics` the 8-bit character
// range is used, else the face's whole range. False when the face is refused, cannot be opened or
// the body cannot be built. Codes without an outline get no glyph.
bool CreateFromSystemFont(KVRenderFontDef& fontDef, const KVFont& font, bool buildBody, bool ansiMetrics);

// A glyph shape from an outline in font units of an em square of `emSize`; `bounds` receives the
// scaled box with y pointing down. The shape has no reference yet: the caller takes the first.
// With `filled`, its edges carry fill 0 on their left, as a font's glyphs read from a movie do, so
// that the shape draws as it is; else they carry no style (a font's body gives them theirs).
KVRenderShapeDef* ConvertGlyphOutline(const KVGlyphOutline& outline, KVRect& bounds, int32_t emSize,
                                      bool filled = false);

// The font's face opened with one device unit per font unit (a character height of its em
// square); `emSize` receives the em square. Null when the em square is 0 or above 65535 or the
// face cannot be opened.
std::unique_ptr<kvp::FontFace> OpenFaceAtEmSize(const KVFont& font, int32_t& emSize);
