// Drawing static text: each record's glyph shapes placed along its baseline in its colour.
#include "player/raster/KVTextRasterizer.h"

#include <algorithm>

#include "player/raster/KVDrawMaskLink.h"
#include "player/raster/KVRasterizer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderTextDef.h"

namespace {

constexpr uint8_t kTextOpaqueAlpha = 250;

// Glyphs are drawn at 1024 units to the em (DefineFont3: 20480): h × 64 in 16.16 is h / 1024.
KVRenderMatrix GlyphMatrix(const KVRenderTextRecord& record, const KVRenderFontDef& font)
{
    int64_t scale = int64_t{record.m_height} * 64;
    if (font.GetKind() == kTagDefineFont3)
        scale /= 20;
    const int32_t s = static_cast<int32_t>(std::clamp<int64_t>(scale, INT32_MIN, INT32_MAX));
    return KVRenderMatrix(s, 0, 0, s, record.m_x, record.m_y);
}

KVRenderFontDef* FontOf(const KVRenderTextDef& text, const KVRenderTextRecord& record)
{
    if (record.m_font)
        return record.m_font;
    KVRenderDefinition* definition = text.LookupCharacter(record.m_fontId);
    return definition && definition->IsKindOf(KV_RUNTIME_CLASS(KVRenderFontDef))
               ? static_cast<KVRenderFontDef*>(definition)
               : nullptr;
}

int32_t AddWrapped(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

KVRasterFillStyle* KVTextRasterizer::MakeRecordStyle(KVRasterizer& rasterizer, const KVShapeDrawParams& params,
                                                     uint32_t color, uint32_t layer, int index)
{
    KVRasterFillStyle* r = rasterizer.AllocateRasterStyles(1);
    r->Reset();
    r->owner = params.owner;
    r->key = static_cast<int32_t>((layer << 16) + static_cast<uint32_t>(index & 0xFFFF));
    r->clip = params.clip;
    r->blendMode = params.blendMode;
    bool showsBelow = false;
    if (params.colorTransform) {
        uint32_t out = color;
        showsBelow = params.colorTransform->ApplyToPixels(&color, &out, 1);
        KVShapeRasterizer::SetSolidColor(*r, out);
    } else {
        showsBelow = KVShapeRasterizer::SetSolidColor(*r, color) < kTextOpaqueAlpha;
    }
    const uint8_t blend = params.blendMode;
    r->SetFlag4(showsBelow || blend == 10 || blend == 11 || blend == 12);
    return r;
}

bool KVTextRasterizer::Draw(KVRenderTextDef& text, const KVShapeDrawTarget& target, const KVShapeDrawParams& params,
                            KVRasterFillStyle* style)
{
    if (!target.rasterizer)
        return false;
    KVRasterizer& rasterizer = *target.rasterizer;
    const uint32_t layer = rasterizer.NextLayer();
    KVRenderMatrix combined;
    text.GetTextMatrix().Multiply(combined, params.matrix);

    // Every record then uses one style: the caller's, the hit record or the mask record.
    KVRasterFillStyle* fixed = style;
    if (!fixed && params.maskMode) {
        fixed = LinkMaskRecords(params);
        if (!fixed)
            return true;
    } else if (!fixed && params.ownerOverride) {
        fixed = rasterizer.AllocateRasterStyles(1);
        fixed->Reset();
        fixed->owner = params.ownerOverride->owner;
        fixed->key = static_cast<int32_t>(layer << 16);
        fixed->clip = params.clip;
        fixed->kind = KVRasterFillStyle::kKindSolid;
    }

    KVRasterFillStyle* current = fixed;
    uint32_t currentColor = 0;
    int index = 0;
    for (const auto& record : text.GetRecords()) {
        KVRenderFontDef* font = FontOf(text, *record);
        if (!font)
            continue;
        if (!fixed && (!current || record->m_color != currentColor)) {
            current = MakeRecordStyle(rasterizer, params, record->m_color, layer, index++);
            currentColor = record->m_color;
        }
        KVRenderMatrix glyph = GlyphMatrix(*record, *font);
        for (int i = 0; i < record->GetGlyphCount(); ++i) {
            if (KVRenderShapeDef* shape = font->GetGlyphShape(record->m_glyphs[size_t(i)])) {
                shape->ParseTagData();
                KVRenderMatrix placed;
                glyph.Multiply(placed, combined);
                const KVWideMatrix device = KVWideMatrix::Concat(placed, target.deviceMatrix);
                KVShapeRasterizer::RasterizeEdges(*shape, rasterizer, device, current, 1, nullptr, 0, false, true,
                                                  false, 0);
                shape->DetachInstance();
            }
            glyph.tx = AddWrapped(glyph.tx, i < int(record->m_advances.size()) ? record->m_advances[size_t(i)] : 0);
        }
    }
    return true;
}
