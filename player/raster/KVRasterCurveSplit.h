// Splitting a quadratic curve where its y turns, rounded alike by the edge entry and the stroke
// outliner.
#pragma once

#include <cstdint>

// a + (b - a) t, t in 16.16.
inline int64_t Lerp16(int64_t a, int64_t b, int64_t t)
{
    return a + static_cast<int64_t>((static_cast<__int128>(b - a) * t) >> 16);
}

// The 16.16 parameter of the y-extremum, num / den, for num = y0 - cy and den = y0 - 2 cy + y1
// with |num| <= |den| (which keeps it within 16 bits); the wide division is only needed for
// shifted numerators past 63 bits.
inline int64_t YExtremumT16(int64_t num, int64_t den)
{
    const int64_t magnitude = num < 0 ? -num : num;
    return magnitude < (int64_t(1) << 46) ? (num << 16) / den
                                          : static_cast<int64_t>((static_cast<__int128>(num) << 16) / den);
}
