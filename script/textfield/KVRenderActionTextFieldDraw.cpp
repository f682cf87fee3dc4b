// KVRenderActionTextField: drawing the background, border, glyphs, underlines, selection and caret
// through the player's rasterizer.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "player/display/KVRenderDrawPass.h"
#include "player/raster/KVRasterizer.h"
#include "player/raster/KVTextRasterizer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderTagCode.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

using F = KVRenderActionTextFormat::Property;

constexpr uint32_t kOpaqueBlack = 0x000000FF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kHostGrey = 0xA0A0A0FF;
constexpr uint32_t kHostCaret = 0x808080FF;
constexpr int32_t kBorderWidth = 20;
constexpr int32_t kUnderlineHeight = 20;

uint32_t Inverted(uint32_t word)
{
    return (~word & 0xFFFFFF00u) | (word & 0xFFu);
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void KVRenderActionTextField::GetRecordRect(const KVRenderCharacterRecord& record, KVRect& rect) const
{
    const KVPoint origin = GetScrollOrigin();
    rect = KVRect(Saturate(int64_t{record.m_x} + origin.x), Saturate(int64_t{record.m_top} + origin.y),
                  Saturate(int64_t{record.m_x} + record.m_advance + origin.x),
                  Saturate(int64_t{record.m_bottom} + origin.y));
}

void KVRenderActionTextField::GetUnderlineRect(const KVRenderCharacterRecord& record, KVRect& rect) const
{
    const KVPoint origin = GetScrollOrigin();
    const int64_t centre = int64_t{record.m_baseline} + record.m_descent / 2 + origin.y;
    rect = KVRect(Saturate(int64_t{record.m_x} + origin.x), Saturate(centre - kUnderlineHeight / 2),
                  Saturate(int64_t{record.m_x} + record.m_advance + origin.x),
                  Saturate(centre + kUnderlineHeight / 2));
}

uint32_t KVRenderActionTextField::GetCaretColor() const
{
    if (!m_caretVisible || (m_state & kStatePointerSelecting) || m_selectionEnd - m_selectionStart > 1)
        return 0;
    if (m_state & kStateHostEditing)
        return kHostCaret;
    const Node* node = m_current;
    if (node && (node->record.m_flags & kRecordEndMarker))
        node = node->prev;
    KVRenderActionObject* format = node ? node->record.GetTextFormat() : nullptr;
    if (format && format->GetType() == kActionTextFormat)
        return static_cast<KVRenderActionTextFormat*>(format)->GetColorWord();
    return m_defaultFormat.GetColorWord();
}

void KVRenderActionTextField::Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                   const KVRenderColorTransform& parentColor)
{
    if (m_changes & (kChangeText | kChangeFormat | kChangeLayout | kChangeAutoSize))
        Relayout(true);
    if (!m_visible || IsRemoved())
        return;
    KVRenderColorTransform color = parentColor;
    color.Concat(m_colorTransform);
    color.UpdateIdentityFlag();
    KVRenderMatrix world = m_matrix;
    world.Concat(parentWorld);
    m_uniformShift = 0;
    if (m_values[kUniformScaling].ToBoolean(Version()))
        MakeUniform(world);
    DrawField(pass, world, color);
}

void KVRenderActionTextField::MakeUniform(KVRenderMatrix& world)
{
    // Both axes take the smaller scale; the rotation and translation stay. Right and centred
    // text then moves by the width the field lost, so it keeps to its edge.
    KVPoint scale;
    int32_t angleX = 0, angleY = 0;
    world.GetScaleAndRotation(scale, angleX, angleY);
    const int32_t uniform = std::min(scale.x, scale.y);
    if (uniform <= 0 || scale.x == scale.y)
        return;
    const double s = uniform / 65536.0;
    const double x = angleX / 65536.0 * std::numbers::pi / 180, y = angleY / 65536.0 * std::numbers::pi / 180;
    auto fixed = [](double v) { return static_cast<int32_t>(std::clamp(std::lround(v * 65536), -0x7FFFFFFFL, 0x7FFFFFFFL)); };
    world.a = fixed(s * std::cos(x));
    world.b = fixed(s * std::sin(x));
    world.c = fixed(-s * std::sin(y));
    world.d = fixed(s * std::cos(y));
    if (m_fieldBounds.left != kKVRectUnset)
        m_uniformShift = Saturate((int64_t{m_fieldBounds.right} - m_fieldBounds.left) * (scale.x - uniform) / uniform);
}

void KVRenderActionTextField::DrawField(KVRenderDrawPass& pass, const KVRenderMatrix& world,
                                        const KVRenderColorTransform& color)
{
    if (!pass.target.rasterizer)
        return;
    KVRasterizer& rasterizer = *pass.target.rasterizer;
    const KVRenderColorTransform* transform = color.IsIdentity() ? nullptr : &color;
    const int version = Version();
    // Drawn as a mask, the field adds its glyphs (and underlines) to the mask's shape; its box,
    // selection and caret are no part of it.
    KVRasterFillStyle* maskRecord = pass.NewMaskRecord(this);
    if (pass.maskHead && !maskRecord)
        return;

    const bool background = m_values[kBackground].ToBoolean(version);
    const bool border = m_values[kBorder].ToBoolean(version);
    if ((background || border) && m_fieldBounds.left != kKVRectUnset && !maskRecord)
        KVShapeRasterizer::RasterizeWithStyles(pass.target, this, world, transform, m_fieldBounds,
                                               border ? kBorderWidth : 0, m_borderWord, background, m_backgroundWord,
                                               pass.clip);

    // Styles: the colours of the map, each inverted, then black, white and the caret colour.
    KVShapeDrawParams params;
    params.owner = this;
    params.matrix = world;
    params.colorTransform = transform;
    params.clip = pass.clip;
    const uint32_t layer = rasterizer.NextLayer();
    const size_t n = m_colorWords.size();
    std::vector<KVRasterFillStyle*> styles(2 * n + 3, nullptr);
    const bool host = (m_state & kStateHostEditing) != 0;
    auto style = [&](size_t index) {
        if (maskRecord)
            return maskRecord;
        if (!styles[index]) {
            uint32_t word = kOpaqueBlack;
            if (index < n)
                word = m_colorWords[index];
            else if (index < 2 * n)
                word = Inverted(m_colorWords[index - n]);
            else if (index == 2 * n + 1)
                word = kOpaqueWhite;
            else if (index == 2 * n + 2)
                word = GetCaretColor();
            // Light text would vanish on the editing host's white: it shows grey there.
            if (host && index < 2 * n && (word >> 24) > 160 && ((word >> 16) & 0xFF) > 160 && ((word >> 8) & 0xFF) > 160)
                word = kHostGrey;
            styles[index] = KVTextRasterizer::MakeRecordStyle(rasterizer, params, word, layer, static_cast<int>(index));
        }
        return styles[index];
    };

    const KVPoint origin = GetScrollOrigin();
    const int32_t visibleTop = m_fieldBounds.top == kKVRectUnset ? INT32_MIN : m_fieldBounds.top;
    const int32_t visibleBottom = m_fieldBounds.bottom == kKVRectUnset ? INT32_MAX : m_fieldBounds.bottom;
    auto drawRecord = [&](const KVRenderCharacterRecord& record) {
        const KVRenderActionTextFormat& format = FormatOf(record);
        const size_t colorIndex = record.m_colorIndex < n ? record.m_colorIndex : 0;
        const bool selected = (record.m_flags & kRecordSelected) != 0 && !maskRecord;
        if (selected) {
            KVRect box;
            GetRecordRect(record, box);
            KVShapeRasterizer::RasterizeOutline(box, pass.target, world, style(colorIndex), nullptr, false);
        }
        KVRasterFillStyle* glyphStyle = style(selected ? colorIndex + n : colorIndex);
        if (KVRenderShapeDef* shape = record.m_glyph) {
            const KVRenderFontDef* font = GlyphFont(format);
            int64_t scale = int64_t{record.m_size} * 64;
            if (font && font->GetKind() == kTagDefineFont3 && !(record.m_flags & kRecordFallbackGlyph))
                scale /= 20;
            const int32_t s = Saturate(scale);
            int64_t shift = 0;
            if (format.GetAlignCode() == KVRenderCharacterLine::kAlignRight)
                shift = m_uniformShift;
            else if (format.GetAlignCode() == KVRenderCharacterLine::kAlignCenter)
                shift = m_uniformShift / 2;
            KVRenderMatrix glyph(s, 0, 0, s, Saturate(int64_t{record.m_x} + origin.x + shift),
                                 Saturate(int64_t{record.m_baseline} + origin.y));
            KVRenderMatrix placed;
            glyph.Multiply(placed, world);
            shape->ParseTagData();
            const KVWideMatrix device = KVWideMatrix::Concat(placed, pass.target.deviceMatrix);
            KVShapeRasterizer::RasterizeEdges(*shape, rasterizer, device, glyphStyle, 1, nullptr, 0, false, true,
                                              false, 0);
        }
        if (format.Get(F::kUnderline).ToBoolean(version) && !(record.m_flags & kRecordBullet) &&
            record.m_advance > 0) {
            KVRect bar;
            GetUnderlineRect(record, bar);
            KVShapeRasterizer::RasterizeOutline(bar, pass.target, world, glyphStyle, nullptr, false);
        }
    };

    for (const auto& line : m_lines) {
        if (int64_t{line->m_bottom} + origin.y < visibleTop || int64_t{line->m_top} + origin.y > visibleBottom)
            continue;
        for (Node* own = line->GetOwnRecords().GetHead(); own; own = own->next)
            drawRecord(own->record);
        const KVTypedPtrArray<KVRenderCharacterRecord>& records = line->GetRecords();
        for (int i = 0; i < records.GetSize(); ++i) {
            KVRenderCharacterRecord& record = *records[i];
            record.m_shownX = record.m_x;
            if (record.m_glyph || (record.m_flags & kRecordSelected))
                drawRecord(record);
        }
    }

    if (m_caretVisible && m_caretRect.left != kKVRectUnset && GetCaretColor() != 0 && !maskRecord)
        KVShapeRasterizer::RasterizeOutline(m_caretRect, pass.target, world, style(2 * n + 2), nullptr, false);
}
