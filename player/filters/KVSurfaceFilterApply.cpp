// Dispatch of the filter kinds and the steps they share: sizes, offsets, strength and composites.
#include "player/filters/KVSurfaceFilterApply.h"

#include <algorithm>
#include <cmath>

#include "core/pixels/KVCompositeKernels.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/surface/KVRenderBitmap.h"

void ApplySurfaceFilter(const KVRenderSurfaceFilter& filter, KVRenderBitmap& surface, int32_t scaleX,
                        int32_t scaleY)
{
    switch (filter.GetFilterId()) {
    case kFilterDropShadow:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterDropShadow*>(&filter))
            ApplyDropShadowFilter(*f, surface, scaleX, scaleY);
        break;
    case kFilterBlur:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterBlur*>(&filter))
            ApplyBlurFilter(*f, surface, scaleX, scaleY);
        break;
    case kFilterGlow:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterGlow*>(&filter))
            ApplyGlowFilter(*f, surface, scaleX, scaleY);
        break;
    case kFilterBevel:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterBevel*>(&filter))
            ApplyBevelFilter(*f, surface, scaleX, scaleY);
        break;
    case kFilterGradientGlow:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterGradientGlow*>(&filter))
            ApplyGradientGlowFilter(*f, surface, scaleX, scaleY);
        break;
    case kFilterColorMatrix:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterColor*>(&filter))
            ApplyColorMatrixFilter(*f, surface);
        break;
    case kFilterGradientBevel:
        if (auto* f = dynamic_cast<const KVRenderSurfaceFilterGradientBevel*>(&filter))
            ApplyGradientBevelFilter(*f, surface, scaleX, scaleY);
        break;
    default:
        // The convolution filter is carried and written but draws nothing.
        break;
    }
}

void ApplySurfaceFilters(const KVRenderFilterList& filters, KVRenderBitmap& surface, int32_t scaleX,
                         int32_t scaleY)
{
    for (const auto& filter : filters)
        if (filter)
            ApplySurfaceFilter(*filter, surface, scaleX, scaleY);
}

namespace kvfilter {

int64_t ScaledSize(int32_t blur, int32_t scale) { return (int64_t{blur} * scale) >> 16; }

KVSpanPixel ColourVector(uint32_t rgba)
{
    return MakeSpanPixel((rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24, 0);
}

namespace {

int32_t RoundAway(double value)
{
    const double rounded = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    return static_cast<int32_t>(std::clamp(rounded, -1.0e9, 1.0e9));
}

} // namespace

void Offset(int32_t distance, int32_t angle, int32_t scaleX, int32_t scaleY, int32_t& dx, int32_t& dy)
{
    const double radians = angle / 65536.0;
    const double pixelsX = static_cast<double>((int64_t{distance} * scaleX) >> 16) / 65536.0;
    const double pixelsY = static_cast<double>((int64_t{distance} * scaleY) >> 16) / 65536.0;
    dx = RoundAway(std::cos(radians) * pixelsX);
    dy = RoundAway(std::sin(radians) * pixelsY);
}

void ApplyStrength(KVRenderBitmap& layer, uint16_t strength)
{
    if (strength == 256)
        return;
    // The kernel's factor is signed: strengths of 128 and more already saturate every lane.
    const auto factor = static_cast<int16_t>(std::min<uint16_t>(strength, INT16_MAX));
    ScaleSpanClamped(layer.GetPixels(), factor, static_cast<int>(layer.GetPixelCount()));
}

void BuildFilterGradient(const KVRenderFilterGradient& stops, bool premultiply, KVFillStyleGradient& gradient)
{
    const int count = std::clamp(stops.m_count, 0, KVRenderFilterGradient::kMaxStops);
    for (int i = 0; i < count; ++i)
        gradient.AddStop(stops.m_ratios[size_t(i)], stops.m_colors[size_t(i)]);
    gradient.BuildColorRamp(premultiply);
}

void CompositeLayer(Composite kind, uint8_t flags, KVRenderBitmap& surface, KVRenderBitmap& layer)
{
    const bool inner = (flags & 0x80) != 0;
    const bool knockout = (flags & 0x40) != 0;
    const bool onTop = (flags & 0x10) != 0 && (kind == Composite::bevel || kind == Composite::gradientBevel);
    const int count = static_cast<int>(std::min(surface.GetPixelCount(), layer.GetPixelCount()));
    KVSpanPixel* s = surface.GetPixels();
    KVSpanPixel* l = layer.GetPixels();
    if (count <= 0)
        return;
    if (onTop) {
        if (!inner && !knockout)
            BlendSpanOverlay(s, l, count);
        surface.Assign(layer);
        return;
    }
    if (!inner && !knockout) {
        CompositeSpanUnder(s, l, count);
    } else if (knockout && !inner) {
        KnockOutSpan(s, l, count);
    } else if (inner && !knockout) {
        if (kind == Composite::bevel) {
            CompositeSpanDestAtop(s, l, count);
            surface.Assign(layer);
        } else {
            CompositeSpanAtop(s, l, count);
        }
    } else if (kind == Composite::dropShadow) {
        EraseSpanByAlpha(s, l, count);
    } else {
        CopySpanInside(s, l, count);
    }
}

} // namespace kvfilter
