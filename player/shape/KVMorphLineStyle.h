// Morph line styles: MORPHLINESTYLE (widths and colours) and MORPHLINESTYLE2 (with caps, joins
// and an optional morph fill).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "player/shape/KVLineStyle.h"
#include "player/shape/KVMorphFillStyle.h"

class KVMorphLineStyle : public KVMorphFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVMorphLineStyle)
public:
    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVMorphLineStyle>(*this); }
    uint32_t GetColor() const override { return m_current.m_color; }
    // Line styles are always equal.
    bool IsEqual(const KVFillStyle&) const override { return true; }
    void Interpolate(int32_t ratio) override;
    bool IsLineStyle() const override { return true; }
    uint32_t GetWidth() const override { return m_current.m_width; }
    uint32_t GetMaxWidth() const override { return std::max(m_start.m_width, m_end.m_width); }
    uint32_t GetGroupColor() const override { return m_start.m_color; }
    // Start width, end width, start colour, end colour.
    void ReadSWF(KVArchive& ar);
    void WriteSWF(KVArchive& ar) const override;

    KVLineStyle m_current;
    KVLineStyle m_end;
    KVLineStyle m_start;
};

class KVMorphLineStyle2 : public KVMorphFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVMorphLineStyle2)
public:
    KVMorphLineStyle2() = default;
    KVMorphLineStyle2(const KVMorphLineStyle2& other);

    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVMorphLineStyle2>(*this); }
    uint32_t GetColor() const override { return m_current.m_color; }
    bool IsEqual(const KVFillStyle&) const override { return true; }
    void Interpolate(int32_t ratio) override;
    bool IsLineStyle() const override { return true; }
    uint32_t GetWidth() const override { return m_current.m_width; }
    uint32_t GetMaxWidth() const override { return std::max(m_start.m_width, m_end.m_width); }
    uint32_t GetGroupColor() const override { return m_start.m_color; }
    KVFillStyleBitmap* GetBitmapFill() override { return m_fill ? m_fill->GetBitmapFill() : nullptr; }
    void SyncBitmapFill() override
    {
        if (m_fill)
            m_fill->SyncBitmapFill();
    }
    // Widths, flag bytes, miter limit, then the colours or a MORPHFILLSTYLE.
    void ReadSWF(KVArchive& ar);
    void WriteSWF(KVArchive& ar) const override;

    KVLineStyle2 m_current;   // flags and miter limit live here
    KVLineStyle m_end;
    KVLineStyle m_start;
    std::unique_ptr<KVMorphFillStyle> m_fill;   // with the has-fill flag; interpolated with the line
};
