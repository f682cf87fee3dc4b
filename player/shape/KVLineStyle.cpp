// LINESTYLE (width and colour) and LINESTYLE2 (caps, joins, miter limit and an optional fill).
#include "player/shape/KVLineStyle.h"

#include "core/file/KVArchive.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVFillStyleGradient.h"

void KVLineStyle::ReadSWF(KVArchive& ar)
{
    m_width = ar.ReadWord();
    KVFillStyleColor::ReadSWF(ar);
    UpdateTransparency();
}

void KVLineStyle::WriteSWF(KVArchive& ar) const
{
    ar.WriteWord(m_width);
    KVFillStyleColor::WriteSWF(ar);
}

KVLineStyle2::KVLineStyle2(const KVLineStyle2& other)
    : KVLineStyle(other), m_flags(other.m_flags), m_miterLimit(other.m_miterLimit),
      m_fill(other.m_fill ? other.m_fill->Clone() : nullptr)
{
}

KVLineStyle2& KVLineStyle2::operator=(const KVLineStyle2& other)
{
    if (&other != this) {
        KVLineStyle::operator=(other);
        m_flags = other.m_flags;
        m_miterLimit = other.m_miterLimit;
        m_fill = other.m_fill ? other.m_fill->Clone() : nullptr;
    }
    return *this;
}

void KVLineStyle2::ReadSWF(KVArchive& ar)
{
    m_width = ar.ReadWord();
    ReadAfterWidth(ar);
}

void KVLineStyle2::ReadFlagsAndMiter(KVArchive& ar)
{
    uint8_t first = ar.ReadByte();
    uint8_t second = ar.ReadByte();
    m_flags = static_cast<uint16_t>((first << 8) | second);
    if (HasMiterLimit())
        m_miterLimit = ar.ReadWord();
}

void KVLineStyle2::ReadAfterWidth(KVArchive& ar)
{
    ReadFlagsAndMiter(ar);
    if (!HasFillFlag()) {
        KVFillStyleColor::ReadSWF(ar);
        UpdateTransparency();
        return;
    }
    m_fill = ReadFillStyleRecord(ar, ar.ReadByte());
}

void KVLineStyle2::WriteFlagsAndMiter(KVArchive& ar) const
{
    ar.WriteByte(static_cast<uint8_t>(m_flags >> 8));
    ar.WriteByte(static_cast<uint8_t>(m_flags));
    if (HasMiterLimit())
        ar.WriteWord(m_miterLimit);
}

void KVLineStyle2::WriteColorOrFill(KVArchive& ar) const
{
    if (!HasFillFlag())
        KVFillStyleColor::WriteSWF(ar);
    else if (m_fill)
        WriteFillStyleRecord(ar, *m_fill);
}

void KVLineStyle2::WriteSWF(KVArchive& ar) const
{
    ar.WriteWord(m_width);
    WriteFlagsAndMiter(ar);
    WriteColorOrFill(ar);
}

std::unique_ptr<KVFillStyle> ReadFillStyleRecord(KVArchive& ar, uint8_t type)
{
    if (type & 0x10) {
        auto gradient = std::make_unique<KVFillStyleGradient>(type);
        gradient->ReadSWF(ar);
        return gradient;
    }
    if (type & 0x40) {
        auto bitmap = std::make_unique<KVFillStyleBitmap>(type);
        bitmap->ReadSWF(ar);
        return bitmap;
    }
    auto solid = std::make_unique<KVFillStyleColor>();
    solid->ReadSWF(ar);
    solid->UpdateTransparency();
    return solid;
}

void WriteFillStyleRecord(KVArchive& ar, const KVFillStyle& style)
{
    if (style.IsGradient()) {
        const auto& gradient = static_cast<const KVFillStyleGradient&>(style);
        ar.WriteByte(gradient.m_type);
        gradient.WriteSWF(ar);
    } else if (style.IsBitmap()) {
        const auto& bitmap = static_cast<const KVFillStyleBitmap&>(style);
        ar.WriteByte(bitmap.m_kind);
        bitmap.WriteSWF(ar);
    } else {
        ar.WriteByte(kFillSolid);
        ar.WriteColor(style.GetColor());
    }
}
