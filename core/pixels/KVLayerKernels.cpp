// The layer kernels of the bitmap filters, the premultiply and scaling kernels, and the two
// helpers kept with them.
#include <atomic>
#include <cstdlib>

#include "core/pixels/KVCompositeKernels.h"
#include "core/pixels/KVLaneMath.h"

using namespace kvlane;

void CompositeSpanUnder(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    for (int p = 0; p < count; ++p) {
        KVSpanPixel& t = first[p];
        const KVSpanPixel& u = second[p];
        const uint32_t f = Factor16(255 - static_cast<int32_t>(t.A()));
        for (int i = 0; i < 4; ++i)
            t.lane[i] = AddSat16(t.lane[i], MulLo8(u.lane[i], f));
    }
}

void CompositeSpanAtop(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    auto atop = [](KVSpanPixel& t, const KVSpanPixel& u) {
        const uint32_t keep = Factor16(255 - static_cast<int32_t>(u.A()));
        const uint32_t inside = MulLo8(t.A(), u.A());
        for (int i = 0; i < 4; ++i)
            t.lane[i] = Clamp255(AddSat16(MulLo8(t.lane[i], keep), MulLo8(u.lane[i], inside)));
    };
    // Two pixels a step; a step whose two first-span alphas are both 0 is left alone. An odd last
    // pixel is paired with a transparent one.
    for (int p = 0; p < count; p += 2) {
        const bool pair = p + 1 < count;
        if (first[p].A() == 0 && (!pair || first[p + 1].A() == 0))
            continue;
        atop(first[p], second[p]);
        if (pair)
            atop(first[p + 1], second[p + 1]);
    }
}

void KnockOutSpan(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    for (int p = 0; p < count; ++p)
        first[p] = first[p].A() >= 254 ? KVSpanPixel{} : second[p];
}

void CopySpanInside(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    for (int p = 0; p < count; ++p) {
        const uint32_t tA = first[p].A();
        if (tA == 0)
            continue;
        first[p] = second[p];
        first[p].lane[kLaneA] = Store((int64_t{second[p].A()} * tA) >> 8);
    }
}

void EraseSpanByAlpha(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    for (int p = 0; p < count; ++p) {
        const int64_t tA = first[p].A();
        if (tA == 0)
            continue;
        const KVSpanPixel& u = second[p];
        const int64_t f = ((255 - int64_t{u.A()}) * tA) >> 8;
        for (int i = 0; i < 3; ++i)
            first[p].lane[i] = Store((u.lane[i] * f) >> 8);
        first[p].lane[kLaneA] = Store(f);
    }
}

void CompositeSpanDestAtop(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    BlendLanes(
        source, destination, count,
        [](int64_t s, int64_t d, int64_t sA, int64_t dA) { return ((s * (255 - dA)) >> 8) + ((d * sA) >> 8); },
        [](int64_t sA, int64_t) { return Store(sA); });
}

void CompositeSpanXor(const KVSpanPixel* source, KVSpanPixel* destination, int count)
{
    BlendLanes(
        source, destination, count,
        [](int64_t s, int64_t d, int64_t sA, int64_t dA) { return ((s * (255 - dA)) >> 8) + ((d * (255 - sA)) >> 8); },
        [](int64_t sA, int64_t dA) { return Clamp255(sA + dA - 2 * ((dA * sA) >> 8)); });
}

void CompositeSpanAlphaDifference(KVSpanPixel* first, const KVSpanPixel* second, int count)
{
    for (int p = 0; p < count; ++p) {
        const int32_t tA = first[p].A();
        const int32_t uA = second[p].A();
        if (uA > tA)
            first[p] = second[p];
        first[p].lane[kLaneA] = static_cast<uint16_t>(std::abs(tA - uA));
    }
}

void PremultiplySpan(KVSpanPixel* span, int count)
{
    for (int p = 0; p < count; ++p) {
        const int64_t a = span[p].A();
        for (int i = 0; i < 3; ++i)
            span[p].lane[i] = Store((span[p].lane[i] * a) >> 8);
    }
}

void ScaleSpanClamped(KVSpanPixel* span, int16_t factor, int count)
{
    for (int p = 0; p < count; ++p)
        for (uint16_t& lane : span[p].lane)
            lane = Clamp255((int64_t{lane} * factor) >> 8);
}

void ScaleSpanPerLaneClamped(KVSpanPixel* span, const int16_t* factors, int count)
{
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < 4; ++i)
            span[p].lane[i] = Clamp255((int64_t{span[p].lane[i]} * factors[i]) >> 8);
}

uint32_t ReverseBytes32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

namespace {
std::atomic<uint32_t> g_randomSeed{1};
}

uint32_t NextRandom31()
{
    // One shared seed; the exchange loop keeps concurrent callers from losing a step.
    uint32_t seed = g_randomSeed.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = seed * 1812433253u + 12345u;
    } while (!g_randomSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
    return next & 0x7FFFFFFF;
}
