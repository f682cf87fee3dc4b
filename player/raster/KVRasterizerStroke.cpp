// Strokes: each segment's outline (two sides and two caps, one closed loop) added as non-zero fill
// edges of the line record, so overlapping pieces of one line style count once.
#include "player/raster/KVRasterizer.h"

#include <cmath>

bool SplitCurveAtYExtremum(const KVRasterEdgeWide& e, KVRasterEdgeWide& first, KVRasterEdgeWide& second);

namespace {

struct Vec {
    int64_t x = 0;
    int64_t y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

double Length(Vec v)
{
    return std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
}

// v scaled to the given length; a zero vector stays zero.
Vec ScaleTo(Vec v, int64_t length)
{
    const double l = Length(v);
    if (l == 0)
        return {};
    const double k = static_cast<double>(length) / l;
    return {std::llround(static_cast<double>(v.x) * k), std::llround(static_cast<double>(v.y) * k)};
}

// Turned by +90 degrees.
Vec Perp(Vec v)
{
    return {-v.y, v.x};
}

// tan(22.5°) in 16.16.
Vec ScaleTan(Vec v)
{
    return {(v.x * 27145) >> 16, (v.y * 27145) >> 16};
}

Vec Mid(Vec a, Vec b)
{
    return {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
}

} // namespace

void KVRasterizer::AddStrokeCurve(const KVRasterEdgeWide& piece)
{
    const int64_t lo = std::min(piece.y0, piece.y1), hi = std::max(piece.y0, piece.y1);
    if (piece.cy < lo || piece.cy > hi) {
        KVRasterEdgeWide first, second;
        if (SplitCurveAtYExtremum(piece, first, second)) {
            AddFillEdgeClipped(first, true);
            AddFillEdgeClipped(second, true);
            return;
        }
    }
    AddFillEdgeClipped(piece, true);
}

void KVRasterizer::StrokeSegment(const KVRasterEdgeWide& e, KVRasterFillStyle* line, int32_t width, bool curved)
{
    const int64_t hw = int64_t(width) << 15;
    const Vec p0{e.x0, e.y0}, p1{e.x1, e.y1};
    const Vec c = curved ? Vec{e.cx, e.cy} : p0;
    Vec chord = p1 - p0;
    if (chord == Vec{} && (!curved || c == p0))
        chord = {0x10000, 0};   // a zero-length segment draws a dot: two round caps
    const Vec startTangent = curved && !(c == p0) ? c - p0 : chord;
    const Vec endTangent = curved && !(c == p1) ? p1 - c : chord;
    const Vec n0 = ScaleTo(Perp(startTangent), hw);
    const Vec n1 = curved ? ScaleTo(Perp(endTangent), hw) : n0;

    KVRasterEdgeWide base;
    base.fillA = line;
    base.fillB = nullptr;
    base.flags = KVRasterEdge::kFlagNonZero;
    auto straight = [&](Vec a, Vec b) {
        KVRasterEdgeWide s = base;
        s.x0 = a.x;
        s.y0 = a.y;
        s.x1 = b.x;
        s.y1 = b.y;
        s.cx = a.x;
        s.cy = a.y;
        AddFillEdgeClipped(s, false);
    };
    auto curve = [&](Vec a, Vec control, Vec b) {
        KVRasterEdgeWide s = base;
        s.flags |= KVRasterEdge::kFlagCurved;
        s.x0 = a.x;
        s.y0 = a.y;
        s.cx = control.x;
        s.cy = control.y;
        s.x1 = b.x;
        s.y1 = b.y;
        AddStrokeCurve(s);
    };

    // Sides. A horizontal body adds nothing: a scanline accumulator needs only the other sides.
    if (!curved) {
        if (e.y0 != e.y1) {
            straight(p0 - n0, p1 - n1);
            straight(p1 + n1, p0 + n0);
        }
    } else if (!(e.y0 == e.cy && e.cy == e.y1)) {
        const double chordLength = Length(p1 - p0);
        auto offsetControl = [&](Vec os, Vec oe) {
            const double ratio = chordLength < 65536.0 ? 1.0 : Length(oe - os) / chordLength;
            const int64_t r16 = std::llround(ratio * 65536.0);
            auto scale = [r16](Vec v) {
                return Vec{static_cast<int64_t>((static_cast<__int128>(v.x) * r16) >> 16),
                           static_cast<int64_t>((static_cast<__int128>(v.y) * r16) >> 16)};
            };
            if (Length(c - p0) <= Length(c - p1))
                return oe + scale(c - p1);
            return os + scale(c - p0);
        };
        curve(p0 - n0, offsetControl(p0 - n0, p1 - n1), p1 - n1);
        curve(p1 + n1, offsetControl(p1 + n1, p0 + n0), p0 + n0);
    }

    // A cap from `from` (= point + n) round the apex to point - n, bulging along t.
    auto roundCap = [&](Vec point, Vec n, Vec outward) {
        const Vec t = ScaleTo(outward, hw);
        const Vec apex = point + t;
        const Vec tt = ScaleTan(t), nt = ScaleTan(n);
        const Vec c1 = point + n + tt, c2 = apex + nt, c3 = apex - nt, c4 = point - n + tt;
        const Vec q0 = point + n, q1 = Mid(c1, c2), q3 = Mid(c3, c4), q4 = point - n;
        curve(q0, c1, q1);
        curve(q1, c2, apex);
        curve(apex, c3, q3);
        curve(q3, c4, q4);
    };
    // Start cap: start + N0 -> start - N0.
    if (e.noStartCap) {
        straight(p0 + n0, p0 - n0);
    } else {
        Vec outward = curved && !(c == p0) ? p0 - c : p0 - p1;
        if (outward == Vec{})
            outward = Vec{} - chord;
        roundCap(p0, n0, outward);
    }
    // End cap: end - N1 -> end + N1.
    if (e.noEndCap) {
        straight(p1 - n1, p1 + n1);
    } else {
        Vec outward = curved && !(c == p1) ? p1 - c : p1 - p0;
        if (outward == Vec{})
            outward = chord;
        roundCap(p1, Vec{} - n1, outward);
    }
}
