// Morph fills: each holds the start and end values from the file and a current value that
// Interpolate sets for a ratio, which is what gets drawn.
#include "player/shape/KVMorphFillStyle.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderMatrix.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVMorphFillStyle, KVFillStyle)
KV_IMPLEMENT_RUNTIME_CLASS(KVMorphFillStyleColor, KVMorphFillStyle)
KV_IMPLEMENT_RUNTIME_CLASS(KVMorphFillStyleGradient, KVMorphFillStyle)
KV_IMPLEMENT_RUNTIME_CLASS(KVMorphFillStyleBitmap, KVMorphFillStyle)

uint32_t MorphColor(uint32_t start, uint32_t end, int32_t ratio)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t s = static_cast<int32_t>((start >> shift) & 0xFF);
        int32_t e = static_cast<int32_t>((end >> shift) & 0xFF);
        result |= (static_cast<uint32_t>(MorphValue(s, e, ratio)) & 0xFF) << shift;
    }
    return result;
}

void MorphMatrix(const KVRenderMatrix& start, const KVRenderMatrix& end, int32_t ratio, KVRenderMatrix& out)
{
    out.a = MorphValue(start.a, end.a, ratio);
    out.b = MorphValue(start.b, end.b, ratio);
    out.c = MorphValue(start.c, end.c, ratio);
    out.d = MorphValue(start.d, end.d, ratio);
    out.tx = MorphValue(start.tx, end.tx, ratio);
    out.ty = MorphValue(start.ty, end.ty, ratio);
}

std::unique_ptr<KVMorphFillStyle> KVMorphFillStyle::Read(KVArchive& ar, uint8_t type)
{
    if (type & 0x10) {
        auto style = std::make_unique<KVMorphFillStyleGradient>();
        for (KVFillStyleGradient* g : {&style->m_current, &style->m_end, &style->m_start})
            g->m_type = type;
        ReadSWFMatrix(ar, style->m_start.m_matrix);
        ReadSWFMatrix(ar, style->m_end.m_matrix);
        int count = ar.ReadByte();
        // A gradient holds at most 15 stops: further stops are read and dropped.
        for (int i = 0; i < count; ++i) {
            uint8_t startRatio = ar.ReadByte();
            uint32_t startColor = ar.ReadColor();
            uint8_t endRatio = ar.ReadByte();
            uint32_t endColor = ar.ReadColor();
            style->m_start.AddStop(startRatio, startColor);
            style->m_end.AddStop(endRatio, endColor);
        }
        for (KVFillStyleGradient* g : {&style->m_start, &style->m_end}) {
            g->UpdateTransparency();
            g->BuildColorRamp(true);
        }
        style->m_current = style->m_start;
        style->UpdateTransparency();
        return style;
    }
    if (type & 0x40) {
        auto style = std::make_unique<KVMorphFillStyleBitmap>();
        style->m_start.m_kind = type;
        style->m_start.m_idOffset = static_cast<int32_t>(ar.GetPosition());
        style->m_start.m_bitmapId = ar.ReadWord();
        ReadSWFMatrix(ar, style->m_start.m_matrix);
        ReadSWFMatrix(ar, style->m_end.m_matrix);
        style->m_current = style->m_start;
        style->SyncBitmapFill();
        return style;
    }
    auto style = std::make_unique<KVMorphFillStyleColor>();
    style->m_start.m_color = ar.ReadColor();
    style->m_end.m_color = ar.ReadColor();
    style->m_start.UpdateTransparency();
    style->m_end.UpdateTransparency();
    style->m_current = style->m_start;
    style->UpdateTransparency();
    return style;
}

// ---- solid ----

bool KVMorphFillStyleColor::UpdateTransparency()
{
    m_transparent = m_current.UpdateTransparency() ? 1 : 0;
    return m_transparent != 0;
}

bool KVMorphFillStyleColor::IsEqual(const KVFillStyle& other) const
{
    if (!other.IsKindOf(KV_RUNTIME_CLASS(KVMorphFillStyleColor)))
        return false;
    const auto& o = static_cast<const KVMorphFillStyleColor&>(other);
    return !ColorsDiffer(m_start.m_color, o.m_start.m_color) && !ColorsDiffer(m_end.m_color, o.m_end.m_color);
}

void KVMorphFillStyleColor::Interpolate(int32_t ratio)
{
    m_current.m_color = MorphColor(m_start.m_color, m_end.m_color, ratio);
    UpdateTransparency();
}

void KVMorphFillStyleColor::WriteSWF(KVArchive& ar) const
{
    ar.WriteByte(kFillSolid);
    ar.WriteColor(m_start.m_color);
    ar.WriteColor(m_end.m_color);
}

// ---- gradient ----

bool KVMorphFillStyleGradient::UpdateTransparency()
{
    m_transparent = m_current.UpdateTransparency() ? 1 : 0;
    return m_transparent != 0;
}

bool KVMorphFillStyleGradient::IsEqual(const KVFillStyle& other) const
{
    if (!other.IsKindOf(KV_RUNTIME_CLASS(KVMorphFillStyleGradient)))
        return false;
    const auto& o = static_cast<const KVMorphFillStyleGradient&>(other);
    return m_start.IsSame(o.m_start) && m_end.IsSame(o.m_end);
}

void KVMorphFillStyleGradient::Interpolate(int32_t ratio)
{
    if (m_start.m_stopCount != m_end.m_stopCount) {
        // Unpaired stops cannot be blended: nothing is drawn.
        m_current.m_stopCount = 0;
        return;
    }
    MorphMatrix(m_start.m_matrix, m_end.m_matrix, ratio, m_current.m_matrix);
    m_current.m_stopCount = m_start.m_stopCount;
    for (int i = 0; i < m_start.m_stopCount; ++i) {
        size_t s = static_cast<size_t>(i);
        m_current.m_ratios[s] = static_cast<uint8_t>(MorphValue(m_start.m_ratios[s], m_end.m_ratios[s], ratio));
        m_current.m_colors[s] = MorphColor(m_start.m_colors[s], m_end.m_colors[s], ratio);
    }
    bool transparent = false;
    for (size_t e = 0; e < m_current.m_ramp.size(); ++e) {
        const KVRampEntry& a = m_start.m_ramp[e];
        const KVRampEntry& b = m_end.m_ramp[e];
        KVRampEntry& out = m_current.m_ramp[e];
        out.b = static_cast<uint16_t>(MorphValue(a.b, b.b, ratio));
        out.g = static_cast<uint16_t>(MorphValue(a.g, b.g, ratio));
        out.r = static_cast<uint16_t>(MorphValue(a.r, b.r, ratio));
        out.a = static_cast<uint16_t>(MorphValue(a.a, b.a, ratio));
        transparent = transparent || out.a != 255;
    }
    m_current.m_transparent = transparent ? 1 : 0;
    m_transparent = m_current.m_transparent;
}

void KVMorphFillStyleGradient::WriteSWF(KVArchive& ar) const
{
    ar.WriteByte(m_start.m_type);
    WriteSWFMatrix(ar, m_start.m_matrix);
    WriteSWFMatrix(ar, m_end.m_matrix);
    // Both ends are written with the start's count; a shorter end repeats its last stop.
    int count = m_start.m_stopCount;
    ar.WriteByte(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        size_t s = static_cast<size_t>(i);
        size_t e = static_cast<size_t>(m_end.m_stopCount == 0 ? 0 : std::min<int>(i, m_end.m_stopCount - 1));
        ar.WriteByte(m_start.m_ratios[s]);
        ar.WriteColor(m_start.m_colors[s]);
        ar.WriteByte(m_end.m_ratios[e]);
        ar.WriteColor(m_end.m_colors[e]);
    }
}

// ---- bitmap ----

bool KVMorphFillStyleBitmap::UpdateTransparency()
{
    m_transparent = m_current.UpdateTransparency() ? 1 : 0;
    return m_transparent != 0;
}

void KVMorphFillStyleBitmap::Interpolate(int32_t ratio)
{
    MorphMatrix(m_start.m_matrix, m_end.m_matrix, ratio, m_current.m_matrix);
}

void KVMorphFillStyleBitmap::SyncBitmapFill()
{
    for (KVFillStyleBitmap* other : {&m_end, &m_start}) {
        other->m_bitmap = m_current.m_bitmap;
        other->m_bitmapId = m_current.m_bitmapId;
        other->m_idOffset = m_current.m_idOffset;
        other->m_kind = m_current.m_kind;
    }
}

void KVMorphFillStyleBitmap::WriteSWF(KVArchive& ar) const
{
    ar.WriteByte(m_start.m_kind);
    ar.WriteWord(static_cast<uint16_t>(m_start.m_bitmapId));
    WriteSWFMatrix(ar, m_start.m_matrix);
    WriteSWFMatrix(ar, m_end.m_matrix);
}
