// Whether a curve is split in two before it is drawn, for bulging too far from its chord.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "player/raster/KVRasterEdge.h"

// Whether a curve bulges too far from its chord to stay one piece: the control point's distance
// from the chord's midpoint and the chord's length, as hypot gives them, truncated.
[[gnu::noinline]] inline bool KVRasterBulgesTooFarByRoots(const KVRasterEdgeWide& e)
{
    const double mx = (static_cast<double>(e.x0) + static_cast<double>(e.x1)) / 2;
    const double my = (static_cast<double>(e.y0) + static_cast<double>(e.y1)) / 2;
    const double bx = std::abs(mx - static_cast<double>(e.cx)), by = std::abs(my - static_cast<double>(e.cy));
    const int64_t chordX = std::abs(e.x1 - e.x0), chordY = std::abs(e.y1 - e.y0);
    // A length lies between its longer side and its two sides added, and hypot rounds to a
    // neighbour of the exact length, so where those bounds settle the test the roots would
    // settle it the same way.
    const int64_t bulgeLeast = static_cast<int64_t>(std::max(bx, by));
    const int64_t bulgeMost = static_cast<int64_t>(bx + by);
    if (bulgeLeast >= 0x70000 && 8 * bulgeLeast > chordX + chordY)
        return true;
    if (8 * bulgeMost <= std::max(chordX, chordY))
        return false;
    const int64_t bulge = static_cast<int64_t>(std::hypot(mx - static_cast<double>(e.cx), my - static_cast<double>(e.cy)));
    const int64_t chord = static_cast<int64_t>(std::hypot(static_cast<double>(e.x1 - e.x0), static_cast<double>(e.y1 - e.y0)));
    return (bulge & ~int64_t(0xFFFF)) > 0x60000 && 8 * bulge > chord;
}

// The same from whole numbers where they are small: the bulge is sqrt(s / 4) with s the sum of
// the doubled sides' squares, the chord sqrt(c). Below 2^24 an inexact root lies at least 2^-27
// from every whole number, far more than hypot's rounding moves it, so both truncate alike; the
// square root of a whole number below 2^52 rounds down to the truncated root exactly. A length
// that is a whole number could come out of hypot just below it: that goes to the roots.
[[gnu::always_inline]] inline bool KVRasterBulgesTooFar(const KVRasterEdgeWide& e)
{
    const int64_t sx = e.x0 + e.x1 - 2 * e.cx, sy = e.y0 + e.y1 - 2 * e.cy;
    const int64_t dx = e.x1 - e.x0, dy = e.y1 - e.y0;
    constexpr int64_t kSide = int64_t(1) << 24, kChord = int64_t(1) << 23;
    if ((uint64_t(sx + kSide) | uint64_t(sy + kSide)) >= uint64_t(2 * kSide) ||
        (uint64_t(dx + kChord) | uint64_t(dy + kChord)) >= uint64_t(2 * kChord)) [[unlikely]]
        return KVRasterBulgesTooFarByRoots(e);
    const int64_t s = sx * sx + sy * sy;
    const int64_t quarter = s >> 2;
    const int64_t c = dx * dx + dy * dy;
    const int64_t bulge = static_cast<int64_t>(std::sqrt(static_cast<double>(quarter)));
    const int64_t chord = static_cast<int64_t>(std::sqrt(static_cast<double>(c)));
    if (((s & 3) == 0 && bulge * bulge == quarter) || chord * chord == c) [[unlikely]]
        return KVRasterBulgesTooFarByRoots(e);
    return (bulge & ~int64_t(0xFFFF)) > 0x60000 && 8 * bulge > chord;
}

