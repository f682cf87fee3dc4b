// Applying the eight bitmap filters to an RGBA surface, with the object's scale on screen.
#pragma once

#include <cstdint>

#include "core/pixels/KVSpanPixel.h"
#include "swf/tags/KVRenderSurfaceFilter.h"

class KVFillStyleGradient;
class KVRenderBitmap;

// Runs the filter on the surface; scale x and y are 16.16 (0x10000 = the object's own size).
void ApplySurfaceFilter(const KVRenderSurfaceFilter& filter, KVRenderBitmap& surface, int32_t scaleX,
                        int32_t scaleY);
// Each filter of the list in turn.
void ApplySurfaceFilters(const KVRenderFilterList& filters, KVRenderBitmap& surface, int32_t scaleX,
                         int32_t scaleY);

// The per-kind algorithms.
void ApplyBlurFilter(const KVRenderSurfaceFilterBlur& filter, KVRenderBitmap& surface, int32_t scaleX,
                     int32_t scaleY);
void ApplyGlowFilter(const KVRenderSurfaceFilterGlow& filter, KVRenderBitmap& surface, int32_t scaleX,
                     int32_t scaleY);
void ApplyDropShadowFilter(const KVRenderSurfaceFilterDropShadow& filter, KVRenderBitmap& surface,
                           int32_t scaleX, int32_t scaleY);
void ApplyBevelFilter(const KVRenderSurfaceFilterBevel& filter, KVRenderBitmap& surface, int32_t scaleX,
                      int32_t scaleY);
void ApplyGradientGlowFilter(const KVRenderSurfaceFilterGradientGlow& filter, KVRenderBitmap& surface,
                             int32_t scaleX, int32_t scaleY);
void ApplyGradientBevelFilter(const KVRenderSurfaceFilterGradientBevel& filter, KVRenderBitmap& surface,
                              int32_t scaleX, int32_t scaleY);
void ApplyColorMatrixFilter(const KVRenderSurfaceFilterColor& filter, KVRenderBitmap& surface);

// Box-blur passes: each a horizontal then a vertical running-sum pass; sizes in 16.16 pixels.
void BlurPasses(KVRenderBitmap& surface, int passes, int64_t sizeX, int64_t sizeY);

// Shared steps of the filters.
namespace kvfilter {

// (blur * scale) >> 16 in 64 bits.
int64_t ScaledSize(int32_t blur, int32_t scale);
// The lanes (blue, green, red, 0) of a colour word 0xRRGGBBAA; its alpha takes no part.
KVSpanPixel ColourVector(uint32_t rgba);
// The whole-pixel offset of a distance at an angle (16.16 radians), each axis scaled.
void Offset(int32_t distance, int32_t angle, int32_t scaleX, int32_t scaleY, int32_t& dx, int32_t& dy);
// Every lane times strength (8.8), clamped to 255; nothing at 1.0.
void ApplyStrength(KVRenderBitmap& layer, uint16_t strength);
// The gradient of a filter record with its 256-entry ramp.
void BuildFilterGradient(const KVRenderFilterGradient& stops, bool premultiply, KVFillStyleGradient& gradient);

enum class Composite { glow, dropShadow, bevel, gradientBevel };
// Puts the effect layer into the surface as the filter's flags say (the layer may be changed).
void CompositeLayer(Composite kind, uint8_t flags, KVRenderBitmap& surface, KVRenderBitmap& layer);

} // namespace kvfilter
