// The fill-style base shared by fills, line styles and morph styles, and the solid colour fill.
#pragma once

#include <cstdint>
#include <memory>

#include "core/object/KVObject.h"

class KVArchive;
class KVRenderBitmapDef;

// Colours are 0xRRGGBBAA.
inline constexpr uint8_t ColorRed(uint32_t c) { return static_cast<uint8_t>(c >> 24); }
inline constexpr uint8_t ColorGreen(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
inline constexpr uint8_t ColorBlue(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
inline constexpr uint8_t ColorAlpha(uint32_t c) { return static_cast<uint8_t>(c); }
inline constexpr uint32_t MakeColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return ((r & 0xFF) << 24) | ((g & 0xFF) << 16) | ((b & 0xFF) << 8) | (a & 0xFF);
}
inline constexpr bool ColorsDiffer(uint32_t a, uint32_t b) { return a != b; }

// Fill type bytes as SWF stores them.
enum KVFillType : uint8_t {
    kFillSolid = 0x00,
    kFillLinearGradient = 0x10,
    kFillRadialGradient = 0x12,
    kFillFocalGradient = 0x13,
    kFillRepeatingBitmap = 0x40,
    kFillClippedBitmap = 0x41,
    kFillRepeatingBitmapHard = 0x42,
    kFillClippedBitmapHard = 0x43,
};

// Abstract: every style carries a transparency flag and the style-group stamp its shape gives it.
// Styles are written as SWF bytes by their shapes, never through the archive's object tags.
class KVFillStyle : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVFillStyle)
public:
    KVFillStyle() = default;
    KVFillStyle(const KVFillStyle&) = default;
    KVFillStyle& operator=(const KVFillStyle&) = default;
    ~KVFillStyle() override = default;

    void Serialize(KVArchive&) override {}

    // Recomputes and returns whether drawing the style may show what lies below.
    virtual bool UpdateTransparency() = 0;
    virtual std::unique_ptr<KVFillStyle> Clone() const = 0;
    virtual uint32_t GetColor() const = 0;
    virtual bool IsBitmap() const { return false; }
    virtual bool IsSolid() const { return false; }
    virtual bool IsGradient() const { return false; }
    virtual bool IsEqual(const KVFillStyle&) const { return true; }
    virtual bool IsSimple() const { return true; }

    // Morph styles: sets the current value at a ratio in 16.16 (0..65535).
    virtual void Interpolate(int32_t) {}
    virtual bool IsMorphBitmap() const { return false; }
    virtual bool IsMorphSolid() const { return false; }
    virtual bool IsMorphGradient() const { return false; }

    // Line styles (plain and morph): the width drawn now, the largest width the style can take,
    // and the colour that picks its stacking bucket. Fills answer 0 and their colour.
    virtual bool IsLineStyle() const { return false; }
    virtual uint32_t GetWidth() const { return 0; }
    virtual uint32_t GetMaxWidth() const { return GetWidth(); }
    virtual uint32_t GetGroupColor() const { return GetColor(); }
    // The bitmap fills inside the style (a filled line style holds one); null when none.
    virtual class KVFillStyleBitmap* GetBitmapFill() { return nullptr; }
    // Morph styles: hands the bitmap fill's id and resolved bitmap on to their other embedded fills.
    virtual void SyncBitmapFill() {}

    bool IsTransparent() const { return m_transparent != 0; }

    uint8_t m_transparent = 0;
    uint32_t m_group = 0;
    uint32_t m_group2 = 0;
};

class KVFillStyleColor : public KVFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVFillStyleColor)
public:
    KVFillStyleColor() = default;
    explicit KVFillStyleColor(uint32_t color) : m_color(color) { UpdateTransparency(); }

    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVFillStyleColor>(*this); }
    uint32_t GetColor() const override { return m_color; }
    bool IsSolid() const override { return true; }
    bool IsEqual(const KVFillStyle& other) const override;

    // The colour, RGB or RGBA by the archive's alpha flag.
    void ReadSWF(KVArchive& ar);
    void WriteSWF(KVArchive& ar) const;

    uint32_t m_color = 0x000000FF;
};
