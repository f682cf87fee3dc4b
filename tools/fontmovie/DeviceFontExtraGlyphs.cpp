// AddExtraGlyphs: the bullet (U+2022) joins the 8-bit glyph set of each device font.
#include "tools/fontmovie/DeviceFontExtraGlyphs.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/fonts/KVFont.h"
#include "core/fonts/KVGlyphOutline.h"
#include "platform/fonts/FontFace.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/text/KVSystemFontDef.h"

namespace kvtools {
namespace {

// Above the 8-bit range, in ascending order.
constexpr uint32_t kExtraCodes[] = {0x2022};
constexpr int64_t kEmUnits = 1024;

} // namespace

bool AddExtraGlyphs(KVRenderFontDef& fontDef, const KVFont& font)
{
    int32_t emSize = 0;
    std::unique_ptr<kvp::FontFace> face = OpenFaceAtEmSize(font, emSize);
    if (!face)
        return false;

    std::vector<uint32_t> codes;
    std::vector<int32_t> advances;
    std::vector<KVRect> bounds;
    for (int i = 0; i < fontDef.GetGlyphCount(); ++i) {
        codes.push_back(static_cast<uint32_t>(fontDef.GetCodeForGlyph(i)));
        advances.push_back(fontDef.GetAdvance(i));
        bounds.push_back(fontDef.GetGlyphBounds(i));
    }
    std::vector<uint8_t> native;
    for (uint32_t code : kExtraCodes) {
        kvp::GlyphMetrics metrics;
        KVGlyphOutline outline;
        if (!face->GetGlyphOutline(code, native, metrics) ||
            outline.LoadNative(native.data(), static_cast<uint32_t>(native.size())) != 1)
            continue;
        KVRect box;
        KVRenderShapeDef* shape = ConvertGlyphOutline(outline, box, emSize);
        shape->ModifyDefinitionFlags(0, KVRenderDefinition::kCountedOnce);
        const auto advance = static_cast<int32_t>(int64_t{static_cast<uint16_t>(metrics.cellIncX)} * kEmUnits / emSize);
        // The font holds the glyph's one reference.
        fontDef.AddGlyph(shape, advance, box);
        codes.push_back(code);
        advances.push_back(advance);
        bounds.push_back(box);
    }
    fontDef.SetCodeTable(codes);
    fontDef.SetAdvances(advances);
    fontDef.SetGlyphBounds(bounds);
    return true;
}

} // namespace kvtools
