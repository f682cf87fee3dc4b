// Linear, radial and focal gradient fills with their precomputed 256-entry colour ramp.
#pragma once

#include <array>
#include <cstdint>

#include "player/shape/KVFillStyle.h"
#include "swf/model/KVRenderMatrix.h"

struct KVRenderColorTransform;

// One ramp entry: four lanes 0..255 (premultiplied where the ramp was built so).
struct KVRampEntry {
    uint16_t b = 0;
    uint16_t g = 0;
    uint16_t r = 0;
    uint16_t a = 0;

    friend bool operator==(const KVRampEntry&, const KVRampEntry&) = default;
};
using KVColorRamp = std::array<KVRampEntry, 256>;

class KVFillStyleGradient : public KVFillStyle {
    KV_DECLARE_RUNTIME_CLASS(KVFillStyleGradient)
public:
    static constexpr int kMaxStops = 15;

    KVFillStyleGradient() = default;
    explicit KVFillStyleGradient(uint8_t type) : m_type(type) {}
    KVFillStyleGradient(const KVFillStyleGradient& other) : KVFillStyle(other) { CopyFrom(other); }
    KVFillStyleGradient& operator=(const KVFillStyleGradient& other)
    {
        if (&other != this) {
            KVFillStyle::operator=(other);
            CopyFrom(other);
        }
        return *this;
    }

    bool UpdateTransparency() override;
    std::unique_ptr<KVFillStyle> Clone() const override { return std::make_unique<KVFillStyleGradient>(*this); }
    // The first stop's colour.
    uint32_t GetColor() const override { return m_stopCount > 0 ? m_colors[0] : 0; }
    bool IsGradient() const override { return true; }
    bool IsEqual(const KVFillStyle& other) const override;
    bool IsSimple() const override { return m_stopCount == 1; }

    // Copies the gradient fields and the ramp as it is (the ramp is not rebuilt).
    void CopyFrom(const KVFillStyleGradient& other);
    // Type, matrix, stop count, then ratio and colour stop by stop.
    bool IsSame(const KVFillStyleGradient& other) const;

    // Appends a stop; false when the gradient is full.
    bool AddStop(uint8_t ratio, uint32_t color);
    void BuildColorRamp(bool premultiply) { BuildRamp(m_colors.data(), premultiply, m_ramp); }
    // The ramp of the stop colours passed through the transform, premultiplied; true when any
    // transformed alpha is below 255.
    bool BuildTransformedRamp(const KVRenderColorTransform& transform, KVColorRamp& ramp) const;

    // GRADIENT (FOCALGRADIENT for type 0x13) after the MATRIX; the type byte is the caller's.
    void ReadSWF(KVArchive& ar);
    void WriteSWF(KVArchive& ar) const;

    uint8_t m_type = kFillLinearGradient;
    uint8_t m_stopCount = 0;
    uint8_t m_spreadMode = 0;
    uint8_t m_interpolationMode = 0;
    std::array<uint8_t, kMaxStops> m_ratios{};
    std::array<uint32_t, kMaxStops> m_colors{};
    KVColorRamp m_ramp{};
    KVRenderMatrix m_matrix;
    uint16_t m_focalPoint = 0;   // 8.8

private:
    void BuildRamp(const uint32_t* colors, bool premultiply, KVColorRamp& ramp) const;
};
