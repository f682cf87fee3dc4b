// SWF FILTER records: reading and writing the eight filter kinds and the filter lists.
#include <algorithm>

#include "core/file/KVArchive.h"
#include "swf/tags/KVRenderSurfaceFilter.h"

namespace {

// FILTER colours always carry alpha, whatever the enclosing tag uses.
class AlphaColors {
public:
    explicit AlphaColors(KVArchive& ar) : m_ar(ar), m_old(ar.GetAlpha()) { ar.SetAlpha(true); }
    ~AlphaColors() { m_ar.SetAlpha(m_old); }
    AlphaColors(const AlphaColors&) = delete;
    AlphaColors& operator=(const AlphaColors&) = delete;

private:
    KVArchive& m_ar;
    bool m_old;
};

int32_t ReadFixed(KVArchive& ar)
{
    return static_cast<int32_t>(ar.ReadDWord());
}

void WriteFixed(KVArchive& ar, int32_t value)
{
    ar.WriteDWord(static_cast<uint32_t>(value));
}

// Blur x and y, angle, distance, strength and flags: the tail shared by the shadow kinds.
void ReadShadowTail(KVArchive& ar, KVRenderSurfaceFilterDropShadow& filter)
{
    filter.m_blurX = ReadFixed(ar);
    filter.m_blurY = ReadFixed(ar);
    filter.m_angle = ReadFixed(ar);
    filter.m_distance = ReadFixed(ar);
    filter.m_strength = ar.ReadWord();
    filter.m_flags = ar.ReadByte();
}

void WriteShadowTail(KVArchive& ar, const KVRenderSurfaceFilterDropShadow& filter)
{
    WriteFixed(ar, filter.m_blurX);
    WriteFixed(ar, filter.m_blurY);
    WriteFixed(ar, filter.m_angle);
    WriteFixed(ar, filter.m_distance);
    ar.WriteWord(filter.m_strength);
    ar.WriteByte(filter.m_flags);
}

// The whole record is read so that the list stays in step; stops past the fifteenth have no
// room in the gradient and are dropped.
void ReadGradientRecord(KVArchive& ar, KVRenderSurfaceFilterBevel& filter, KVRenderFilterGradient& gradient)
{
    AlphaColors alpha(ar);
    const int count = ar.ReadByte();
    gradient = KVRenderFilterGradient();
    gradient.m_count = std::min(count, KVRenderFilterGradient::kMaxStops);
    for (int i = 0; i < count; ++i) {
        const uint32_t color = ar.ReadColor();
        if (i < KVRenderFilterGradient::kMaxStops)
            gradient.m_colors[i] = color;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t ratio = ar.ReadByte();
        if (i < KVRenderFilterGradient::kMaxStops)
            gradient.m_ratios[i] = ratio;
    }
    ReadShadowTail(ar, filter);
}

template <class Filter, void (*Read)(KVArchive&, Filter&)>
std::unique_ptr<KVRenderSurfaceFilter> ReadAs(KVArchive& ar)
{
    auto filter = std::make_unique<Filter>();
    Read(ar, *filter);
    return filter;
}

template <class Filter, void (*Write)(KVArchive&, const Filter&)>
void WriteAs(KVArchive& ar, const KVRenderSurfaceFilter& filter)
{
    Write(ar, static_cast<const Filter&>(filter));
}

void WriteGradientGlowAs(KVArchive& ar, const KVRenderSurfaceFilter& filter)
{
    const auto& glow = static_cast<const KVRenderSurfaceFilterGradientGlow&>(filter);
    WriteSWFGradientGlowFilter(ar, glow, glow.m_gradient);
}

void WriteGradientBevelAs(KVArchive& ar, const KVRenderSurfaceFilter& filter)
{
    const auto& bevel = static_cast<const KVRenderSurfaceFilterGradientBevel&>(filter);
    WriteSWFGradientGlowFilter(ar, bevel, bevel.m_gradient);
}

struct FilterRecordKind {
    int32_t id;
    const char* name;
    std::unique_ptr<KVRenderSurfaceFilter> (*read)(KVArchive&);
    void (*write)(KVArchive&, const KVRenderSurfaceFilter&);
};

constexpr FilterRecordKind kFilterKinds[] = {
    {kFilterDropShadow, "DropShadow",
     &ReadAs<KVRenderSurfaceFilterDropShadow, &ReadSWFDropShadowFilter>,
     &WriteAs<KVRenderSurfaceFilterDropShadow, &WriteSWFDropShadowFilter>},
    {kFilterBlur, "Blur", &ReadAs<KVRenderSurfaceFilterBlur, &ReadSWFBlurFilter>,
     &WriteAs<KVRenderSurfaceFilterBlur, &WriteSWFBlurFilter>},
    {kFilterGlow, "Glow", &ReadAs<KVRenderSurfaceFilterGlow, &ReadSWFGlowFilter>,
     &WriteAs<KVRenderSurfaceFilterGlow, &WriteSWFGlowFilter>},
    {kFilterBevel, "Bevel", &ReadAs<KVRenderSurfaceFilterBevel, &ReadSWFBevelFilter>,
     &WriteAs<KVRenderSurfaceFilterBevel, &WriteSWFBevelFilter>},
    {kFilterGradientGlow, "GradientGlow",
     &ReadAs<KVRenderSurfaceFilterGradientGlow, &ReadSWFGradientGlowFilter>, &WriteGradientGlowAs},
    {kFilterConvolution, "Convolution",
     &ReadAs<KVRenderSurfaceFilterConvolution, &ReadSWFConvolutionFilter>,
     &WriteAs<KVRenderSurfaceFilterConvolution, &WriteSWFConvolutionFilter>},
    {kFilterColorMatrix, "ColorMatrix", &ReadAs<KVRenderSurfaceFilterColor, &ReadSWFColorMatrixFilter>,
     &WriteAs<KVRenderSurfaceFilterColor, &WriteSWFColorMatrixFilter>},
    {kFilterGradientBevel, "GradientBevel",
     &ReadAs<KVRenderSurfaceFilterGradientBevel, &ReadSWFGradientBevelFilter>, &WriteGradientBevelAs},
};

const FilterRecordKind* FindKind(int32_t filterId)
{
    for (const auto& kind : kFilterKinds) {
        if (kind.id == filterId)
            return &kind;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<KVRenderSurfaceFilter> CreateSurfaceFilter(int32_t filterId)
{
    switch (filterId) {
    case kFilterDropShadow: return std::make_unique<KVRenderSurfaceFilterDropShadow>();
    case kFilterBlur: return std::make_unique<KVRenderSurfaceFilterBlur>();
    case kFilterGlow: return std::make_unique<KVRenderSurfaceFilterGlow>();
    case kFilterBevel: return std::make_unique<KVRenderSurfaceFilterBevel>();
    case kFilterGradientGlow: return std::make_unique<KVRenderSurfaceFilterGradientGlow>();
    case kFilterConvolution: return std::make_unique<KVRenderSurfaceFilterConvolution>();
    case kFilterColorMatrix: return std::make_unique<KVRenderSurfaceFilterColor>();
    case kFilterGradientBevel: return std::make_unique<KVRenderSurfaceFilterGradientBevel>();
    default: return nullptr;
    }
}

void ReadSWFDropShadowFilter(KVArchive& ar, KVRenderSurfaceFilterDropShadow& filter)
{
    AlphaColors alpha(ar);
    filter.m_color = ar.ReadColor();
    ReadShadowTail(ar, filter);
}

void ReadSWFBlurFilter(KVArchive& ar, KVRenderSurfaceFilterBlur& filter)
{
    filter.m_blurX = ReadFixed(ar);
    filter.m_blurY = ReadFixed(ar);
    filter.m_flags = ar.ReadByte();
}

void ReadSWFGlowFilter(KVArchive& ar, KVRenderSurfaceFilterGlow& filter)
{
    AlphaColors alpha(ar);
    filter.m_color = ar.ReadColor();
    filter.m_blurX = ReadFixed(ar);
    filter.m_blurY = ReadFixed(ar);
    filter.m_strength = ar.ReadWord();
    filter.m_flags = ar.ReadByte();
}

void ReadSWFBevelFilter(KVArchive& ar, KVRenderSurfaceFilterBevel& filter)
{
    AlphaColors alpha(ar);
    filter.m_shadowColor = ar.ReadColor();
    filter.m_color = ar.ReadColor();
    ReadShadowTail(ar, filter);
}

void ReadSWFGradientGlowFilter(KVArchive& ar, KVRenderSurfaceFilterGradientGlow& filter)
{
    ReadGradientRecord(ar, filter, filter.m_gradient);
}

void ReadSWFGradientBevelFilter(KVArchive& ar, KVRenderSurfaceFilterGradientBevel& filter)
{
    ReadGradientRecord(ar, filter, filter.m_gradient);
}

void ReadSWFConvolutionFilter(KVArchive& ar, KVRenderSurfaceFilterConvolution& filter)
{
    AlphaColors alpha(ar);
    filter.m_matrixX = ar.ReadByte();
    filter.m_matrixY = ar.ReadByte();
    filter.m_divisor = ar.ReadFloat();
    filter.m_bias = ar.ReadFloat();
    filter.m_matrix.assign(size_t{filter.m_matrixX} * filter.m_matrixY, 0.0f);
    for (float& value : filter.m_matrix)
        value = ar.ReadFloat();
    filter.m_defaultColor = ar.ReadColor();
    filter.m_flags = ar.ReadByte();
}

void ReadSWFColorMatrixFilter(KVArchive& ar, KVRenderSurfaceFilterColor& filter)
{
    for (float& value : filter.m_matrix)
        value = ar.ReadFloat();
}

void WriteSWFDropShadowFilter(KVArchive& ar, const KVRenderSurfaceFilterDropShadow& filter)
{
    AlphaColors alpha(ar);
    ar.WriteByte(kFilterDropShadow);
    ar.WriteColor(filter.m_color);
    WriteShadowTail(ar, filter);
}

void WriteSWFBlurFilter(KVArchive& ar, const KVRenderSurfaceFilterBlur& filter)
{
    ar.WriteByte(kFilterBlur);
    WriteFixed(ar, filter.m_blurX);
    WriteFixed(ar, filter.m_blurY);
    ar.WriteByte(filter.m_flags);
}

void WriteSWFGlowFilter(KVArchive& ar, const KVRenderSurfaceFilterGlow& filter)
{
    AlphaColors alpha(ar);
    ar.WriteByte(kFilterGlow);
    ar.WriteColor(filter.m_color);
    WriteFixed(ar, filter.m_blurX);
    WriteFixed(ar, filter.m_blurY);
    ar.WriteWord(filter.m_strength);
    ar.WriteByte(filter.m_flags);
}

void WriteSWFBevelFilter(KVArchive& ar, const KVRenderSurfaceFilterBevel& filter)
{
    AlphaColors alpha(ar);
    ar.WriteByte(kFilterBevel);
    ar.WriteColor(filter.m_shadowColor);
    ar.WriteColor(filter.m_color);
    WriteShadowTail(ar, filter);
}

void WriteSWFGradientGlowFilter(KVArchive& ar, const KVRenderSurfaceFilterBevel& filter,
                                const KVRenderFilterGradient& gradient)
{
    AlphaColors alpha(ar);
    const int count = std::clamp(gradient.m_count, 0, KVRenderFilterGradient::kMaxStops);
    ar.WriteByte(static_cast<uint8_t>(filter.GetFilterId()));
    ar.WriteByte(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i)
        ar.WriteColor(gradient.m_colors[i]);
    for (int i = 0; i < count; ++i)
        ar.WriteByte(gradient.m_ratios[i]);
    WriteShadowTail(ar, filter);
}

void WriteSWFConvolutionFilter(KVArchive& ar, const KVRenderSurfaceFilterConvolution& filter)
{
    AlphaColors alpha(ar);
    ar.WriteByte(kFilterConvolution);
    ar.WriteByte(filter.m_matrixX);
    ar.WriteByte(filter.m_matrixY);
    ar.WriteFloat(filter.m_divisor);
    ar.WriteFloat(filter.m_bias);
    // The record holds exactly x * y values; a matrix of another size is cut or padded with 0.
    const size_t cells = size_t{filter.m_matrixX} * filter.m_matrixY;
    for (size_t i = 0; i < cells; ++i)
        ar.WriteFloat(i < filter.m_matrix.size() ? filter.m_matrix[i] : 0.0f);
    ar.WriteColor(filter.m_defaultColor);
    ar.WriteByte(filter.m_flags);
}

void WriteSWFColorMatrixFilter(KVArchive& ar, const KVRenderSurfaceFilterColor& filter)
{
    ar.WriteByte(kFilterColorMatrix);
    for (float value : filter.m_matrix)
        ar.WriteFloat(value);
}

std::unique_ptr<KVRenderSurfaceFilter> ReadSWFFilter(KVArchive& ar, int32_t filterId)
{
    const FilterRecordKind* kind = FindKind(filterId);
    return kind ? kind->read(ar) : nullptr;
}

void WriteSWFFilter(KVArchive& ar, const KVRenderSurfaceFilter& filter)
{
    if (const FilterRecordKind* kind = FindKind(filter.GetFilterId()))
        kind->write(ar, filter);
}

KVRenderFilterList ReadSWFFilterList(KVArchive& ar)
{
    KVRenderFilterList filters;
    const int count = ar.ReadByte();
    for (int i = 0; i < count; ++i) {
        auto filter = ReadSWFFilter(ar, ar.ReadByte());
        if (!filter)
            break;
        filters.push_back(std::move(filter));
    }
    return filters;
}

void WriteSWFFilterList(KVArchive& ar, const KVRenderFilterList& filters)
{
    const size_t count = std::min<size_t>(filters.size(), 255);
    ar.WriteByte(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
        WriteSWFFilter(ar, *filters[i]);
}
