// The parameters of the eight SWF bitmap filters that placements and button records carry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/object/KVObject.h"

// SWF FILTER ids.
enum KVRenderFilterId : int32_t {
    kFilterDropShadow = 0,
    kFilterBlur = 1,
    kFilterGlow = 2,
    kFilterBevel = 3,
    kFilterGradientGlow = 4,
    kFilterConvolution = 5,
    kFilterColorMatrix = 6,
    kFilterGradientBevel = 7,
    kFilterLastId = 7,
};

class KVRenderSurfaceFilter : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilter)
public:
    explicit KVRenderSurfaceFilter(int32_t filterId) : m_filterId(filterId) {}
    KVRenderSurfaceFilter(const KVRenderSurfaceFilter&) = default;
    KVRenderSurfaceFilter& operator=(const KVRenderSurfaceFilter&) = default;

    int32_t GetFilterId() const { return m_filterId; }

    virtual std::unique_ptr<KVRenderSurfaceFilter> Clone() const = 0;
    // Raises the pair (16.16 pixels) to how far the filter reaches beyond the object; the kinds
    // that do not spread (colour matrix, convolution) set it back to (0, 0).
    virtual void GetExtent(int32_t& x, int32_t& y) const;

protected:
    int32_t m_filterId;
};

class KVRenderSurfaceFilterBlur : public KVRenderSurfaceFilter {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterBlur)
public:
    KVRenderSurfaceFilterBlur() : KVRenderSurfaceFilter(kFilterBlur) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;
    void GetExtent(int32_t& x, int32_t& y) const override;
    // Blur passes (the blur family keeps them in the top five bits).
    virtual int GetQuality() const { return m_flags >> 3; }

    int32_t m_blurX = 0;   // 16.16 pixels
    int32_t m_blurY = 0;
    uint8_t m_flags = 0;

protected:
    explicit KVRenderSurfaceFilterBlur(int32_t filterId) : KVRenderSurfaceFilter(filterId) {}
};

class KVRenderSurfaceFilterGlow : public KVRenderSurfaceFilterBlur {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterGlow)
public:
    KVRenderSurfaceFilterGlow() : KVRenderSurfaceFilterBlur(kFilterGlow) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;

    uint32_t m_color = 0;      // 0xRRGGBBAA
    uint16_t m_strength = 0;   // 8.8
};

class KVRenderSurfaceFilterDropShadow : public KVRenderSurfaceFilterBlur {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterDropShadow)
public:
    KVRenderSurfaceFilterDropShadow() : KVRenderSurfaceFilterBlur(kFilterDropShadow) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;
    void GetExtent(int32_t& x, int32_t& y) const override;

    uint32_t m_color = 0;      // 0xRRGGBBAA; the highlight colour of the bevel kinds
    int32_t m_angle = 0;       // 16.16 radians
    int32_t m_distance = 0;    // 16.16 pixels
    uint16_t m_strength = 0;   // 8.8

protected:
    explicit KVRenderSurfaceFilterDropShadow(int32_t filterId) : KVRenderSurfaceFilterBlur(filterId) {}
};

class KVRenderSurfaceFilterBevel : public KVRenderSurfaceFilterDropShadow {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterBevel)
public:
    KVRenderSurfaceFilterBevel() : KVRenderSurfaceFilterDropShadow(kFilterBevel) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;
    // The bevel kinds keep four pass bits under four mode bits.
    int GetQuality() const override { return m_flags >> 4; }

    uint32_t m_shadowColor = 0;   // 0xRRGGBBAA

protected:
    explicit KVRenderSurfaceFilterBevel(int32_t filterId) : KVRenderSurfaceFilterDropShadow(filterId) {}
};

// The colour stops of the two gradient filters; the colour ramp is built from them when drawn.
struct KVRenderFilterGradient {
    static constexpr int kMaxStops = 15;

    int m_count = 0;
    std::array<uint32_t, kMaxStops> m_colors{};   // 0xRRGGBBAA
    std::array<uint8_t, kMaxStops> m_ratios{};

    friend bool operator==(const KVRenderFilterGradient&, const KVRenderFilterGradient&) = default;
};

class KVRenderSurfaceFilterGradientGlow : public KVRenderSurfaceFilterBevel {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterGradientGlow)
public:
    KVRenderSurfaceFilterGradientGlow() : KVRenderSurfaceFilterBevel(kFilterGradientGlow) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;

    KVRenderFilterGradient m_gradient;
};

class KVRenderSurfaceFilterGradientBevel : public KVRenderSurfaceFilterBevel {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterGradientBevel)
public:
    KVRenderSurfaceFilterGradientBevel() : KVRenderSurfaceFilterBevel(kFilterGradientBevel) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;

    KVRenderFilterGradient m_gradient;
};

class KVRenderSurfaceFilterConvolution : public KVRenderSurfaceFilter {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterConvolution)
public:
    KVRenderSurfaceFilterConvolution() : KVRenderSurfaceFilter(kFilterConvolution) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;

    uint8_t m_matrixX = 0;
    uint8_t m_matrixY = 0;
    float m_divisor = 0;
    float m_bias = 0;
    std::vector<float> m_matrix;   // matrix x * matrix y values, row by row
    uint32_t m_defaultColor = 0;   // 0xRRGGBBAA
    uint8_t m_flags = 0;
};

class KVRenderSurfaceFilterColor : public KVRenderSurfaceFilter {
    KV_DECLARE_RUNTIME_CLASS(KVRenderSurfaceFilterColor)
public:
    KVRenderSurfaceFilterColor() : KVRenderSurfaceFilter(kFilterColorMatrix) {}

    std::unique_ptr<KVRenderSurfaceFilter> Clone() const override;

    // Rows red, green, blue, alpha; each row the factors of R, G, B, A and an offset.
    std::array<float, 20> m_matrix{};
};

class KVArchive;

// A new filter of the id's class with its defaults; null for an unknown id.
std::unique_ptr<KVRenderSurfaceFilter> CreateSurfaceFilter(int32_t filterId);

// The FILTER record bodies after the id byte. Colours are always RGBA here.
void ReadSWFDropShadowFilter(KVArchive& ar, KVRenderSurfaceFilterDropShadow& filter);
void ReadSWFBlurFilter(KVArchive& ar, KVRenderSurfaceFilterBlur& filter);
void ReadSWFGlowFilter(KVArchive& ar, KVRenderSurfaceFilterGlow& filter);
void ReadSWFBevelFilter(KVArchive& ar, KVRenderSurfaceFilterBevel& filter);
void ReadSWFGradientGlowFilter(KVArchive& ar, KVRenderSurfaceFilterGradientGlow& filter);
void ReadSWFGradientBevelFilter(KVArchive& ar, KVRenderSurfaceFilterGradientBevel& filter);
void ReadSWFConvolutionFilter(KVArchive& ar, KVRenderSurfaceFilterConvolution& filter);
void ReadSWFColorMatrixFilter(KVArchive& ar, KVRenderSurfaceFilterColor& filter);

// Whole FILTER records, id byte first.
void WriteSWFDropShadowFilter(KVArchive& ar, const KVRenderSurfaceFilterDropShadow& filter);
void WriteSWFBlurFilter(KVArchive& ar, const KVRenderSurfaceFilterBlur& filter);
void WriteSWFGlowFilter(KVArchive& ar, const KVRenderSurfaceFilterGlow& filter);
void WriteSWFBevelFilter(KVArchive& ar, const KVRenderSurfaceFilterBevel& filter);
// Also writes the gradient bevel, under its own id.
void WriteSWFGradientGlowFilter(KVArchive& ar, const KVRenderSurfaceFilterBevel& filter,
                                const KVRenderFilterGradient& gradient);
void WriteSWFConvolutionFilter(KVArchive& ar, const KVRenderSurfaceFilterConvolution& filter);
void WriteSWFColorMatrixFilter(KVArchive& ar, const KVRenderSurfaceFilterColor& filter);

// The record of a filter whose id byte was just read; null for an id above 7 (the caller ends
// its list there).
std::unique_ptr<KVRenderSurfaceFilter> ReadSWFFilter(KVArchive& ar, int32_t filterId);
// The record of any filter, by its id.
void WriteSWFFilter(KVArchive& ar, const KVRenderSurfaceFilter& filter);

// A filter list as placements and button records hold it.
using KVRenderFilterList = std::vector<std::unique_ptr<KVRenderSurfaceFilter>>;

KVRenderFilterList CloneFilterList(const KVRenderFilterList& filters);
// u8 count, then the records; an id above 7 ends the list, keeping the filters read before it.
KVRenderFilterList ReadSWFFilterList(KVArchive& ar);
void WriteSWFFilterList(KVArchive& ar, const KVRenderFilterList& filters);
