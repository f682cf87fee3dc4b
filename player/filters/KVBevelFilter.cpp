// The bevel, gradient-glow and gradient-bevel filters: blurred copies moved along the light's
// angle, coloured by two colours or a gradient ramp.
#include "core/pixels/KVCompositeKernels.h"
#include "player/filters/KVSurfaceFilterApply.h"
#include "player/shape/KVFillStyleGradient.h"
#include "player/surface/KVRenderBitmap.h"

using namespace kvfilter;

namespace {

void Blur(KVRenderBitmap& layer, const KVRenderSurfaceFilterBevel& filter, int32_t scaleX, int32_t scaleY)
{
    BlurPasses(layer, filter.m_flags & 0x0F, ScaledSize(filter.m_blurX, scaleX), ScaledSize(filter.m_blurY, scaleY));
}

// A cleared layer of the surface's size and flags.
void Prepare(KVRenderBitmap& layer, const KVRenderBitmap& surface)
{
    layer.SetSize(surface.GetWidth(), surface.GetHeight());
    layer.Erase();
    layer.SetFlags(surface.GetFlags());
}

} // namespace

void ApplyBevelFilter(const KVRenderSurfaceFilterBevel& filter, KVRenderBitmap& surface, int32_t scaleX,
                      int32_t scaleY)
{
    if (surface.GetPixelCount() == 0)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    Offset(filter.m_distance, filter.m_angle, scaleX, scaleY, dx, dy);
    const KVSpanPixel highlight = ColourVector(filter.m_color);
    const KVSpanPixel shadow = ColourVector(filter.m_shadowColor);
    KVRenderBitmap layer1;
    KVRenderBitmap layer2;
    KVRenderBitmap layer3;
    Prepare(layer1, surface);
    Prepare(layer2, surface);
    Prepare(layer3, surface);
    layer1.ShiftTinted(surface, highlight, 0, 0);
    Blur(layer1, filter, scaleX, scaleY);
    layer2.ShiftTinted(layer1, highlight, dx, dy);
    layer3.ShiftTinted(layer1, shadow, -dx, -dy);
    ApplyStrength(layer2, filter.m_strength);
    ApplyStrength(layer3, filter.m_strength);
    // Where the lit and the shaded copy overlap they cancel.
    CompositeSpanXor(layer3.GetPixels(), layer2.GetPixels(), static_cast<int>(layer2.GetPixelCount()));
    CompositeLayer(Composite::bevel, filter.m_flags, surface, layer2);
}

void ApplyGradientGlowFilter(const KVRenderSurfaceFilterGradientGlow& filter, KVRenderBitmap& surface,
                             int32_t scaleX, int32_t scaleY)
{
    if (surface.GetPixelCount() == 0)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    Offset(filter.m_distance, filter.m_angle, scaleX, scaleY, dx, dy);
    KVFillStyleGradient gradient;
    BuildFilterGradient(filter.m_gradient, true, gradient);
    KVRenderBitmap layer1;
    KVRenderBitmap layer2;
    layer1.Assign(surface);
    Blur(layer1, filter, scaleX, scaleY);
    ApplyStrength(layer1, filter.m_strength);
    layer2.ShiftGradient(layer1, gradient, dx, dy);
    CompositeLayer(Composite::glow, filter.m_flags, surface, layer2);
}

void ApplyGradientBevelFilter(const KVRenderSurfaceFilterGradientBevel& filter, KVRenderBitmap& surface,
                              int32_t scaleX, int32_t scaleY)
{
    if (surface.GetPixelCount() == 0)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    Offset(filter.m_distance, filter.m_angle, scaleX, scaleY, dx, dy);
    KVFillStyleGradient gradient;
    BuildFilterGradient(filter.m_gradient, false, gradient);
    KVRenderBitmap layer1;
    KVRenderBitmap layer2;
    KVRenderBitmap layer3;
    Prepare(layer1, surface);
    Prepare(layer2, surface);
    Prepare(layer3, surface);
    layer1.ShiftTinted(surface, MakeSpanPixel(255, 255, 255, 255), 0, 0);
    Blur(layer1, filter, scaleX, scaleY);
    ApplyStrength(layer1, filter.m_strength);
    layer2.ShiftGradientHalf(layer1, gradient, dx, dy, false);
    layer3.ShiftGradientHalf(layer1, gradient, -dx, -dy, true);
    const int count = static_cast<int>(layer2.GetPixelCount());
    CompositeSpanAlphaDifference(layer2.GetPixels(), layer3.GetPixels(), count);
    PremultiplySpan(layer2.GetPixels(), count);
    CompositeLayer(Composite::gradientBevel, filter.m_flags, surface, layer2);
}
