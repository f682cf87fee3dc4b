// The colour-matrix filter: a 4 x 5 matrix over the stored (premultiplied) lanes.
#include <algorithm>
#include <cmath>

#include "player/filters/KVSurfaceFilterApply.h"
#include "player/surface/KVRenderBitmap.h"

namespace {

float Row(const float* m, double r, double g, double b, double a)
{
    const double value = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
    return static_cast<float>(std::clamp(value, 0.0, 255.0));
}

uint16_t Scaled(float alpha, float value)
{
    return static_cast<uint16_t>((static_cast<int32_t>(std::trunc(alpha * value)) >> 8) & 0xFF);
}

} // namespace

void ApplyColorMatrixFilter(const KVRenderSurfaceFilterColor& filter, KVRenderBitmap& surface)
{
    const int64_t count = surface.GetPixelCount();
    const float* m = filter.m_matrix.data();
    KVSpanPixel* pixels = surface.GetPixels();
    for (int64_t i = 0; i < count; ++i) {
        KVSpanPixel& p = pixels[i];
        const double r = p.R();
        const double g = p.G();
        const double b = p.B();
        const double a = p.A();
        const float red = Row(m, r, g, b, a);
        const float green = Row(m + 5, r, g, b, a);
        const float blue = Row(m + 10, r, g, b, a);
        const float alpha = Row(m + 15, r, g, b, a);
        p = MakeSpanPixel(Scaled(alpha, blue), Scaled(alpha, green), Scaled(alpha, red),
                          static_cast<int>(std::trunc(alpha)));
    }
}
