// The fill-style base shared by fills, line styles and morph styles, and the solid colour fill.
#include "player/shape/KVFillStyle.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVFillStyle, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVFillStyleColor, KVFillStyle)

bool KVFillStyleColor::UpdateTransparency()
{
    m_transparent = ColorAlpha(m_color) < 255 ? 1 : 0;
    return m_transparent != 0;
}

bool KVFillStyleColor::IsEqual(const KVFillStyle& other) const
{
    // Line styles share this kind, so a line equals a fill of its colour.
    return other.IsKindOf(KV_RUNTIME_CLASS(KVFillStyleColor)) &&
           !ColorsDiffer(static_cast<const KVFillStyleColor&>(other).m_color, m_color);
}

void KVFillStyleColor::ReadSWF(KVArchive& ar)
{
    m_color = ar.ReadColor();
}

void KVFillStyleColor::WriteSWF(KVArchive& ar) const
{
    ar.WriteColor(m_color);
}
