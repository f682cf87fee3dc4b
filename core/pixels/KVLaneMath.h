// Lane arithmetic shared by the span kernels: the 16-bit vector semantics (low half of a
// product, saturating adds) and wide integer helpers that cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/pixels/KVSpanPixel.h"

namespace kvlane {

// The low 16 bits of a 16 x 16 product, shifted right by 8 (a vector multiply-low lane).
inline uint32_t MulLo8(uint32_t a, uint32_t b)
{
    return static_cast<uint16_t>(a * b) >> 8;
}

// A 16-bit factor such as 255 - alpha, wrapped as a vector subtraction wraps.
inline uint32_t Factor16(int32_t value)
{
    return static_cast<uint16_t>(value);
}

inline uint16_t AddSat16(uint32_t a, uint32_t b)
{
    uint32_t sum = a + b;
    return static_cast<uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
}

// A result of plain integer code, kept to the lane range 0..255: the >> 8 products can carry a sum
// to 256 (screen of 255 on 255), and colour lanes above their alpha could take it below 0.
inline uint16_t Store(int64_t value)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 255));
}

inline uint16_t Clamp255(int64_t value)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 255));
}

// dA' = min(255, sA + dA - (sA * dA >> 8)).
inline uint16_t UnionAlpha(int64_t sA, int64_t dA)
{
    return Store(std::min<int64_t>(255, sA + dA - ((sA * dA) >> 8)));
}

// Composes each source pixel onto its destination pixel: colour(s, d, sA, dA) gives each colour
// lane (kept to 0..255), then alpha(sA, dA) the alpha lane, both from the alphas before the pixel
// changed.
template <typename ColourFn, typename AlphaFn>
void BlendLanes(const KVSpanPixel* source, KVSpanPixel* destination, int count, ColourFn colour, AlphaFn alpha)
{
    for (int p = 0; p < count; ++p) {
        const KVSpanPixel& s = source[p];
        KVSpanPixel& d = destination[p];
        const int64_t sA = s.A();
        const int64_t dA = d.A();
        for (int i = 0; i < 3; ++i)
            d.lane[i] = Store(colour(int64_t{s.lane[i]}, int64_t{d.lane[i]}, sA, dA));
        d.lane[kLaneA] = alpha(sA, dA);
    }
}

} // namespace kvlane
