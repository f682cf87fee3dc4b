// The blend-mode kernels: one source span composed onto one destination span.
#include "core/pixels/KVCompositeKernels.h"

#include <algorithm>

#include "core/pixels/KVLaneMath.h"

using namespace kvlane;

namespace {

// Normal source-over on one pixel with the vector lane semantics: the colour lanes keep the low
// half of each product and add with 16-bit saturation; alpha is then replaced by the union.
void NormalPixel(const KVSpanPixel& s, KVSpanPixel& d)
{
    const uint32_t sA = s.A();
    const uint32_t dA = d.A();
    const uint32_t f = Factor16(255 - static_cast<int32_t>(sA));
    for (int i = 0; i < 3; ++i)
        d.lane[i] = AddSat16(s.lane[i], MulLo8(d.lane[i], f));
    d.lane[kLaneA] = UnionAlpha(sA, dA);
}

// Runs colour (s, d, sA, dA) over the three colour lanes and sets alpha by the union rule.
template <typename ColourFn>
void UnionBlend(const KVSpanPixel* source, KVSpanPixel* destination, int count, ColourFn colour)
{
    BlendLanes(source, destination, count, colour, UnionAlpha);
}

// Add and subtract: dA' = clamp((dA * dA >> 8) + (sA * sA >> 8)).
uint16_t SquaredAlpha(int64_t sA, int64_t dA)
{
    return Clamp255(((dA * dA) >> 8) + ((sA * sA) >> 8));
}

// The second branch shared by overlay and hard light.
int64_t OverlayUpper(int64_t s, int64_t d, int64_t sA, int64_t dA, int64_t e)
{
    return ((d * (255 - sA)) >> 8) + ((s * (255 - dA)) >> 8) - ((2 * (sA - s) * (dA - d)) >> 8) + e;
}

int64_t OverlayLower(int64_t s, int64_t d, int64_t sA, int64_t dA)
{
    return ((s * (255 - dA)) >> 8) + ((d * (255 - sA)) >> 8) + ((2 * s * d) >> 8);
}

} // namespace

void BlendSpanNormal(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    // Two pixels a step; a step whose two source alphas are both 0 leaves the destination alone.
    // An odd last pixel is paired with a transparent one.
    for (int p = 0; p < count; p += 2) {
        const bool second = p + 1 < count;
        if (source[p].A() == 0 && (!second || source[p + 1].A() == 0))
            continue;
        NormalPixel(source[p], destination[p]);
        if (second)
            NormalPixel(source[p + 1], destination[p + 1]);
    }
}

void BlendPixelNormal(const KVSpanPixel* source, KVSpanPixel* destination)
{
    if (source->A() != 0)
        NormalPixel(*source, *destination);
}

void BlendSpanLayer(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    BlendLanes(
        source, destination, count,
        [](int64_t s, int64_t d, int64_t sA, int64_t dA) { return ((s * dA) >> 8) + ((d * (255 - sA)) >> 8); },
        [](int64_t, int64_t dA) { return static_cast<uint16_t>(dA); });
}

void BlendSpanMultiply(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count, [](int64_t s, int64_t d, int64_t sA, int64_t dA) {
        return ((d * s) >> 8) + ((d * (255 - sA)) >> 8) + ((s * (255 - dA)) >> 8);
    });
}

void BlendSpanScreen(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count,
               [](int64_t s, int64_t d, int64_t, int64_t) { return d + s - ((d * s) >> 8); });
}

void BlendSpanLighten(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count, [](int64_t s, int64_t d, int64_t sA, int64_t dA) {
        if (s * dA > d * sA)
            return s + ((d * (255 - sA)) >> 8);
        return d + ((s * (255 - dA)) >> 8);
    });
}

void BlendSpanDarken(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count, [](int64_t s, int64_t d, int64_t sA, int64_t dA) {
        if (s * dA < d * sA)
            return s + ((d * (255 - sA)) >> 8);
        return d + ((s * (255 - dA)) >> 8);
    });
}

void BlendSpanDifference(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count, [](int64_t s, int64_t d, int64_t sA, int64_t dA) {
        const int64_t m = std::min((s * dA) >> 8, (d * sA) >> 8);
        return d + s - 2 * m;
    });
}

void BlendSpanAdd(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    BlendLanes(
        source, destination, count, [](int64_t s, int64_t d, int64_t, int64_t) { return s + d; }, SquaredAlpha);
}

void BlendSpanSubtract(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    BlendLanes(
        source, destination, count, [](int64_t s, int64_t d, int64_t, int64_t) { return std::max<int64_t>(0, d - s); },
        SquaredAlpha);
}

void BlendSpanInvert(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count, [](int64_t, int64_t d, int64_t sA, int64_t) {
        return (((255 - d) * sA) >> 8) + ((d * (255 - sA)) >> 8);
    });
}

void BlendSpanAlpha(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    for (int p = 0; p < count; ++p) {
        const int64_t sA = source[p].A();
        for (uint16_t& lane : destination[p].lane)
            lane = Store((lane * sA) >> 8);
    }
}

void BlendSpanOverlay(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    for (int p = 0; p < count; ++p) {
        const KVSpanPixel& s = source[p];
        KVSpanPixel& d = destination[p];
        const int64_t sA = s.A();
        if (sA == 0)
            continue;
        const int64_t dA = d.A();
        const int64_t e = (dA * sA) >> 8;
        for (int i = 0; i < 3; ++i) {
            const int64_t sx = s.lane[i];
            const int64_t dx = d.lane[i];
            d.lane[i] = Store(2 * dx <= dA ? OverlayLower(sx, dx, sA, dA) : OverlayUpper(sx, dx, sA, dA, e));
        }
        d.lane[kLaneA] = Clamp255(sA - e + dA);
    }
}

void BlendSpanHardLight(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    UnionBlend(source, destination, count, [](int64_t s, int64_t d, int64_t sA, int64_t dA) {
        return 2 * s <= sA ? OverlayLower(s, d, sA, dA) : OverlayUpper(s, d, sA, dA, (dA * sA) >> 8);
    });
}
