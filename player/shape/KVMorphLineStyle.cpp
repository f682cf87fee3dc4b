// Morph line styles: MORPHLINESTYLE (widths and colours) and MORPHLINESTYLE2 (with caps, joins
// and an optional morph fill).
#include "player/shape/KVMorphLineStyle.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVMorphLineStyle, KVMorphFillStyle)
KV_IMPLEMENT_RUNTIME_CLASS(KVMorphLineStyle2, KVMorphFillStyle)

bool KVMorphLineStyle::UpdateTransparency()
{
    m_transparent = m_current.UpdateTransparency() ? 1 : 0;
    return m_transparent != 0;
}

void KVMorphLineStyle::Interpolate(int32_t ratio)
{
    m_current.m_color = MorphColor(m_start.m_color, m_end.m_color, ratio);
    m_current.m_width = static_cast<uint16_t>(MorphValue(m_start.m_width, m_end.m_width, ratio));
    UpdateTransparency();
}

void KVMorphLineStyle::ReadSWF(KVArchive& ar)
{
    m_start.m_width = ar.ReadWord();
    m_end.m_width = ar.ReadWord();
    m_start.m_color = ar.ReadColor();
    m_end.m_color = ar.ReadColor();
    m_start.UpdateTransparency();
    m_end.UpdateTransparency();
    m_current = m_start;
    UpdateTransparency();
}

void KVMorphLineStyle::WriteSWF(KVArchive& ar) const
{
    ar.WriteWord(m_start.m_width);
    ar.WriteWord(m_end.m_width);
    ar.WriteColor(m_start.m_color);
    ar.WriteColor(m_end.m_color);
}

KVMorphLineStyle2::KVMorphLineStyle2(const KVMorphLineStyle2& other)
    : KVMorphFillStyle(other), m_current(other.m_current), m_end(other.m_end), m_start(other.m_start)
{
    if (other.m_fill)
        m_fill.reset(static_cast<KVMorphFillStyle*>(other.m_fill->Clone().release()));
}

bool KVMorphLineStyle2::UpdateTransparency()
{
    bool transparent = m_current.UpdateTransparency();
    if (m_fill)
        transparent = m_fill->UpdateTransparency();
    m_transparent = transparent ? 1 : 0;
    return transparent;
}

void KVMorphLineStyle2::Interpolate(int32_t ratio)
{
    m_current.m_color = MorphColor(m_start.m_color, m_end.m_color, ratio);
    m_current.m_width = static_cast<uint16_t>(MorphValue(m_start.m_width, m_end.m_width, ratio));
    if (m_fill)
        m_fill->Interpolate(ratio);
    UpdateTransparency();
}

void KVMorphLineStyle2::ReadSWF(KVArchive& ar)
{
    m_start.m_width = ar.ReadWord();
    m_end.m_width = ar.ReadWord();
    m_current.ReadFlagsAndMiter(ar);
    // The has-fill flag is followed by a MORPHFILLSTYLE, start and end values interleaved.
    if (m_current.HasFillFlag()) {
        m_fill = KVMorphFillStyle::Read(ar, ar.ReadByte());
        m_start.m_color = m_end.m_color = m_fill->GetColor();
    }
    m_current.m_width = m_start.m_width;
    if (!m_current.HasFillFlag()) {
        m_start.m_color = ar.ReadColor();
        m_end.m_color = ar.ReadColor();
    }
    m_start.UpdateTransparency();
    m_end.UpdateTransparency();
    m_current.m_color = m_start.m_color;
    UpdateTransparency();
}

void KVMorphLineStyle2::WriteSWF(KVArchive& ar) const
{
    ar.WriteWord(m_start.m_width);
    ar.WriteWord(m_end.m_width);
    m_current.WriteFlagsAndMiter(ar);
    if (!m_current.HasFillFlag()) {
        ar.WriteColor(m_start.m_color);
        ar.WriteColor(m_end.m_color);
    } else if (m_fill) {
        m_fill->WriteSWF(ar);
    } else {
        // A has-fill style without its fill: a solid fill of the line colours keeps the record whole.
        ar.WriteByte(kFillSolid);
        ar.WriteColor(m_start.m_color);
        ar.WriteColor(m_end.m_color);
    }
}
