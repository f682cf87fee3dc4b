// LINESTYLE (width and colour) and LINESTYLE2 (caps, joins, miter limit and an optional fill).
#pragma once

#include <cstdint>
#include <memory>

#include "player/shape/KVFillStyle.h"

// Shares the solid colour's runtime class, so a line style is of kind KVFillStyleColor.
class KVLineStyle : public KVFillStyleColor {
public:
    KVLineStyle() = default;
    KVLineStyle(uint32_t color, uint16_t width) : KVFillStyleColor(color), m_width(width) {}

    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVLineStyle>(*this); }
    bool IsLineStyle() const override { return true; }
    uint32_t GetWidth() const override { return m_width; }

    // u16 width, colour.
    virtual void ReadSWF(KVArchive& ar);
    virtual void WriteSWF(KVArchive& ar) const;

    uint16_t m_width = 1;   // twips
};

class KVLineStyle2 : public KVLineStyle {
public:
    // Flag word: first SWF flag byte << 8 | second.
    static constexpr uint16_t kStartCapMask = 0xC000;
    static constexpr uint16_t kJoinMask = 0x3000;
    static constexpr uint16_t kJoinMiter = 0x2000;
    static constexpr uint16_t kHasFill = 0x0800;
    static constexpr uint16_t kNoHScale = 0x0400;
    static constexpr uint16_t kNoVScale = 0x0200;
    static constexpr uint16_t kPixelHinting = 0x0100;
    static constexpr uint16_t kNoClose = 0x0004;
    static constexpr uint16_t kEndCapMask = 0x0003;

    KVLineStyle2() = default;
    KVLineStyle2(const KVLineStyle2& other);
    KVLineStyle2& operator=(const KVLineStyle2& other);

    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVLineStyle2>(*this); }
    KVFillStyleBitmap* GetBitmapFill() override { return m_fill ? m_fill->GetBitmapFill() : nullptr; }

    bool HasMiterLimit() const { return (m_flags & kJoinMask) == kJoinMiter; }
    bool HasFillFlag() const { return (m_flags & kHasFill) != 0; }

    void ReadSWF(KVArchive& ar) override;
    void WriteSWF(KVArchive& ar) const override;
    // The flag bytes, the miter limit for miter joins, then colour or fill (the part after the width;
    // shared with the morph line style).
    void ReadAfterWidth(KVArchive& ar);
    void ReadFlagsAndMiter(KVArchive& ar);
    void WriteFlagsAndMiter(KVArchive& ar) const;
    void WriteColorOrFill(KVArchive& ar) const;

    uint16_t m_flags = 0;
    uint16_t m_miterLimit = 0;              // 8.8
    std::unique_ptr<KVFillStyle> m_fill;    // null when none
};

// A fill style record as SWF stores it after its type byte: the type byte itself chooses a gradient
// (0x10 bit), a bitmap (0x40 bit) or a solid colour. Shared by shapes and filled line styles.
std::unique_ptr<KVFillStyle> ReadFillStyleRecord(KVArchive& ar, uint8_t type);
// The type or kind byte and the record.
void WriteFillStyleRecord(KVArchive& ar, const KVFillStyle& style);
