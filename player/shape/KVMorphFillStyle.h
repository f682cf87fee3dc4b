// Morph fills: each holds the start and end values from the file and a current value that
// Interpolate sets for a ratio, which is what gets drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "player/shape/KVFillStyle.h"
#include "player/shape/KVFillStyleBitmap.h"
#include "player/shape/KVFillStyleGradient.h"


// v = start + (((end - start) * ratio) >> 16), ratio 0..65535 in 16.16.
inline int32_t MorphValue(int64_t start, int64_t end, int32_t ratio)
{
    return static_cast<int32_t>(start + (((end - start) * ratio) >> 16));
}
uint32_t MorphColor(uint32_t start, uint32_t end, int32_t ratio);
void MorphMatrix(const KVRenderMatrix& start, const KVRenderMatrix& end, int32_t ratio, KVRenderMatrix& out);

class KVMorphFillStyle : public KVFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVMorphFillStyle)
public:
    // MORPHFILLSTYLE after its type byte; the type byte chooses the class.
    static std::unique_ptr<KVMorphFillStyle> Read(KVArchive& ar, uint8_t type);
    // The type byte and the record in reading order.
    virtual void WriteSWF(KVArchive& ar) const = 0;
};

class KVMorphFillStyleColor : public KVMorphFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVMorphFillStyleColor)
public:
    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVMorphFillStyleColor>(*this); }
    uint32_t GetColor() const override { return m_current.m_color; }
    bool IsEqual(const KVFillStyle& other) const override;
    void Interpolate(int32_t ratio) override;
    bool IsMorphSolid() const override { return true; }
    void WriteSWF(KVArchive& ar) const override;

    KVFillStyleColor m_current;
    KVFillStyleColor m_end;
    KVFillStyleColor m_start;
};

class KVMorphFillStyleGradient : public KVMorphFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVMorphFillStyleGradient)
public:
    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVMorphFillStyleGradient>(*this); }
    uint32_t GetColor() const override { return m_current.GetColor(); }
    bool IsEqual(const KVFillStyle& other) const override;
    bool IsSimple() const override { return m_current.IsSimple(); }
    void Interpolate(int32_t ratio) override;
    bool IsMorphGradient() const override { return true; }
    void WriteSWF(KVArchive& ar) const override;

    KVFillStyleGradient m_current;
    KVFillStyleGradient m_end;
    KVFillStyleGradient m_start;
};

class KVMorphFillStyleBitmap : public KVMorphFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVMorphFillStyleBitmap)
public:
    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVMorphFillStyleBitmap>(*this); }
    uint32_t GetColor() const override { return 0; }
    bool IsEqual(const KVFillStyle&) const override { return false; }
    void Interpolate(int32_t ratio) override;
    bool IsMorphBitmap() const override { return true; }
    KVFillStyleBitmap* GetBitmapFill() override { return &m_current; }
    void SyncBitmapFill() override;
    void WriteSWF(KVArchive& ar) const override;

    KVFillStyleBitmap m_current;
    KVFillStyleBitmap m_end;
    KVFillStyleBitmap m_start;
};
