// The glow and drop-shadow filters: a tinted, blurred copy of the object put behind or inside it.
#include "player/filters/KVSurfaceFilterApply.h"
#include "player/surface/KVRenderBitmap.h"

using namespace kvfilter;

void ApplyGlowFilter(const KVRenderSurfaceFilterGlow& filter, KVRenderBitmap& surface, int32_t scaleX,
                     int32_t scaleY)
{
    if (surface.GetPixelCount() == 0)
        return;
    KVRenderBitmap layer;
    layer.SetSize(surface.GetWidth(), surface.GetHeight());
    layer.Erase();
    const KVSpanPixel colour = ColourVector(filter.m_color);
    if (filter.m_flags & 0x80)
        layer.ShiftInverted(surface, colour, 0, 0);
    else
        layer.ShiftTinted(surface, colour, 0, 0);
    BlurPasses(layer, filter.m_flags & 0x1F, ScaledSize(filter.m_blurX, scaleX), ScaledSize(filter.m_blurY, scaleY));
    ApplyStrength(layer, filter.m_strength);
    CompositeLayer(Composite::glow, filter.m_flags, surface, layer);
}

void ApplyDropShadowFilter(const KVRenderSurfaceFilterDropShadow& filter, KVRenderBitmap& surface, int32_t scaleX,
                           int32_t scaleY)
{
    if (surface.GetPixelCount() == 0)
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    Offset(filter.m_distance, filter.m_angle, scaleX, scaleY, dx, dy);
    KVRenderBitmap layer;
    layer.SetSize(surface.GetWidth(), surface.GetHeight());
    layer.Erase();
    layer.ShiftTinted(surface, ColourVector(filter.m_color), dx, dy);
    BlurPasses(layer, filter.m_flags & 0x1F, ScaledSize(filter.m_blurX, scaleX), ScaledSize(filter.m_blurY, scaleY));
    ApplyStrength(layer, filter.m_strength);
    CompositeLayer(Composite::dropShadow, filter.m_flags, surface, layer);
}
