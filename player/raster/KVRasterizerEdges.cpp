// How edges enter a pass: clipping into the fixed-point range, culling, curve splitting, and the
// crossings of fill edges.
#include "player/raster/KVRasterizer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "player/raster/KVRasterCurveBulge.h"
#include "player/raster/KVRasterCurveSplit.h"
#include "player/raster/KVRasterWideBuild.h"
#include "player/raster/KVRasterWorkerPool.h"

namespace {

using Edge = KVRasterEdgeWide;
constexpr int64_t kLimit = KVRasterizer::kCoordLimit;
// Wide input is kept within this range so that sums of two coordinates never overflow.
constexpr int64_t kWideLimit = int64_t(1) << 60;
// Input fill pieces waiting to be prepared by the workers, at most.
constexpr size_t kDeferredLimit = size_t(1) << 16;
// Outline pieces a list of them is grown by ahead of the preparing, at least.
constexpr size_t kOutlineAhead = 256;

int64_t Abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

int64_t ClampWide(int64_t v)
{
    return std::clamp(v, -kWideLimit, kWideLimit);
}

bool IsCurved(const Edge& e)
{
    return (e.flags & KVRasterEdge::kFlagCurved) != 0;
}

bool InRange(const Edge& e)
{
    auto in = [](int64_t v) { return v >= -kLimit && v <= kLimit; };
    return in(e.x0) && in(e.y0) && in(e.x1) && in(e.y1) && (!IsCurved(e) || (in(e.cx) && in(e.cy)));
}

// de Casteljau at t = 1/2 with arithmetic halving; the split point gets no caps.
void SplitHalf(const Edge& e, Edge& left, Edge& right)
{
    const int64_t ax = (e.x0 + e.cx) >> 1, ay = (e.y0 + e.cy) >> 1;
    const int64_t bx = (e.cx + e.x1) >> 1, by = (e.cy + e.y1) >> 1;
    const int64_t mx = (ax + bx) >> 1, my = (ay + by) >> 1;
    left = e;
    right = e;
    left.cx = ax;
    left.cy = ay;
    left.x1 = mx;
    left.y1 = my;
    right.x0 = mx;
    right.y0 = my;
    right.cx = bx;
    right.cy = by;
    left.noEndCap = 1;
    right.noStartCap = 1;
    left.flags |= KVRasterEdge::kFlagCurved;
    right.flags |= KVRasterEdge::kFlagCurved;
}

} // namespace

namespace {

// Splits a curve at its y-extremum, inlined where input edges are split (its halves need not be
// cleared first); false when the extremum does not lie inside it.
[[gnu::always_inline]] inline bool SplitAtYExtremum(const KVRasterEdgeWide& e, KVRasterEdgeWide& first,
                                                    KVRasterEdgeWide& second)
{
    const int64_t num = e.y0 - e.cy;
    const int64_t den = e.y0 - 2 * e.cy + e.y1;
    if (den == 0 || num == 0 || (num < 0) != (den < 0) || Abs64(num) > Abs64(den))
        return false;
    const int64_t t = YExtremumT16(num, den);
    const int64_t q0x = Lerp16(e.x0, e.cx, t), q0y = Lerp16(e.y0, e.cy, t);
    const int64_t q1x = Lerp16(e.cx, e.x1, t), q1y = Lerp16(e.cy, e.y1, t);
    const int64_t mx = Lerp16(q0x, q1x, t), my = Lerp16(q0y, q1y, t);
    first = e;
    second = e;
    first.cx = q0x;
    first.cy = q0y;
    first.x1 = mx;
    first.y1 = my;
    second.x0 = mx;
    second.y0 = my;
    second.cx = q1x;
    second.cy = q1y;
    first.flags |= KVRasterEdge::kFlagCurved;
    second.flags |= KVRasterEdge::kFlagCurved;
    // The split point is butt-joined; the outer ends get round caps, which lie inside the
    // stroke of the neighbouring piece.
    first.noStartCap = 0;
    first.noEndCap = 1;
    second.noStartCap = 1;
    second.noEndCap = 0;
    return true;
}

} // namespace

[[gnu::always_inline]] inline KVRasterizer::EntryBounds KVRasterizer::GetEntryBounds(KVRasterFillStyle* line) const
{
    int32_t width = line ? line->strokeWidth : 0;
    if (width > 0 && width < static_cast<int32_t>(m_factor) && m_minimumStroke)
        width = static_cast<int32_t>(m_factor);
    width = std::clamp(width, 0, kMaxStrokeWidth);

    // Culling: nothing is culled on the left, since crossings there decide what is filled inside.
    // A stroked segment is outlined with its chain (which joins hold, and a closed chain's last
    // join, depend on its neighbours), so leaving one out changes the others' outlines: strokes
    // are culled against the surface, as a full resolve culls them. So are curves on the right
    // (their pieces' crossings may lie left of their points; preparing the pieces sees to them).
    EntryBounds b;
    b.line = line;
    b.width = width;
    const int64_t h = int64_t(width) << 15;
    const bool stroked = h != 0;
    const int64_t surfaceRight = SurfaceLast16(m_width) + h + 0x10000;
    b.rightCurved = surfaceRight;
    b.rightStraight = stroked ? surfaceRight : m_clipRight16 + 0x10000;
    b.top = (stroked ? 0 : m_clipTop16) - h - 0x10000;
    b.bottom = (stroked ? SurfaceLast16(m_height) : m_clipBottom16) + h + 0x10000;
    b.haveLimits = false;
    return b;
}

bool KVRasterizer::AddEdge(const KVRasterEdge& edge, KVRasterFillStyle* line, bool split)
{
    KVRasterEdgeWide wide;
    wide.fillA = edge.fillA;
    wide.fillB = edge.fillB;
    wide.x0 = edge.x0;
    wide.y0 = edge.y0;
    wide.cx = edge.cx;
    wide.cy = edge.cy;
    wide.x1 = edge.x1;
    wide.y1 = edge.y1;
    wide.noStartCap = edge.noStartCap;
    wide.noEndCap = edge.noEndCap;
    wide.flags = edge.flags;
    // InRange on the 32-bit coordinates: one add and one unsigned compare each, not widened first.
    auto in = [](int32_t v) { return uint32_t(v) + uint32_t(kLimit) <= uint32_t(2 * kLimit); };
    const bool curved = (edge.flags & KVRasterEdge::kFlagCurved) != 0;
    if (in(edge.x0) && in(edge.y0) && in(edge.x1) && in(edge.y1) && (!curved || (in(edge.cx) && in(edge.cy)))) {
        EntryBounds bounds = GetEntryBounds(line);
        return m_deferFills ? AddPiece<true>(wide, bounds, split, 0) : AddPiece<false>(wide, bounds, split, 0);
    }
    return ClipWide(wide, line, 0);
}

bool KVRasterizer::AddEdgeWide(const KVRasterEdgeWide& edge, KVRasterFillStyle* line)
{
    KVRasterEdgeWide e = edge;
    e.x0 = ClampWide(e.x0);
    e.y0 = ClampWide(e.y0);
    e.cx = ClampWide(e.cx);
    e.cy = ClampWide(e.cy);
    e.x1 = ClampWide(e.x1);
    e.y1 = ClampWide(e.y1);
    if (InRange(e))
        return AddEdgeChecked(e, line, false, 0);
    return ClipWide(e, line, 0);
}

// Pieces of a wide edge that lie above or below the range are dropped (no row is there); pieces
// beyond the left or right are pressed onto the range's side, which keeps the winding inside.
bool KVRasterizer::ClipWide(const KVRasterEdgeWide& e, KVRasterFillStyle* line, int depth)
{
    if (InRange(e))
        return AddEdgeChecked(e, line, false, 0);
    if (!IsCurved(e) || depth >= 48)
        return ClipWideLine(e, line, false);
    const int64_t minY = std::min({e.y0, e.cy, e.y1}), maxY = std::max({e.y0, e.cy, e.y1});
    const int64_t minX = std::min({e.x0, e.cx, e.x1}), maxX = std::max({e.x0, e.cx, e.x1});
    if (minY > kLimit || maxY < -kLimit)
        return false;
    if (minX > kLimit || maxX < -kLimit) {
        KVRasterEdgeWide straight = e;
        straight.flags = static_cast<uint8_t>(straight.flags & ~KVRasterEdge::kFlagCurved);
        return ClipWideLine(straight, line, false);
    }
    KVRasterEdgeWide left, right;
    SplitHalf(e, left, right);
    const bool a = ClipWide(left, line, depth + 1);
    const bool b = ClipWide(right, line, depth + 1);
    return a || b;
}

bool KVRasterizer::ClipWideLine(const KVRasterEdgeWide& edge, KVRasterFillStyle* line, bool fillOnly)
{
    KVRasterEdgeWide pieces[3];
    const int count = SplitWideLine(edge, pieces);
    bool added = false;
    for (int i = 0; i < count; ++i) {
        if (fillOnly) {
            added = AddFillEdge(pieces[i], false) || added;
        } else {
            added = AddEdgeChecked(pieces[i], line, false, 0) || added;
        }
    }
    return added;
}

int KVRasterizer::SplitWideLine(const KVRasterEdgeWide& edge, KVRasterEdgeWide pieces[3])
{
    KVRasterEdgeWide e = edge;
    e.flags = static_cast<uint8_t>(e.flags & ~KVRasterEdge::kFlagCurved);
    e.cx = e.x0;
    e.cy = e.y0;
    // Cut to the vertical range.
    auto cutY = [](KVRasterEdgeWide& s, bool atStart, int64_t y) {
        const int64_t x = s.x0 + static_cast<int64_t>(static_cast<__int128>(s.x1 - s.x0) * (y - s.y0) /
                                                      (s.y1 - s.y0));
        if (atStart) {
            s.x0 = x;
            s.y0 = y;
            s.noStartCap = 1;
        } else {
            s.x1 = x;
            s.y1 = y;
            s.noEndCap = 1;
        }
    };
    if ((e.y0 < -kLimit && e.y1 < -kLimit) || (e.y0 > kLimit && e.y1 > kLimit))
        return 0;
    if (e.y0 < -kLimit)
        cutY(e, true, -kLimit);
    else if (e.y0 > kLimit)
        cutY(e, true, kLimit);
    if (e.y1 < -kLimit)
        cutY(e, false, -kLimit);
    else if (e.y1 > kLimit)
        cutY(e, false, kLimit);
    // Split where it crosses the left and right sides, then press each piece into the range.
    int64_t cuts[2];
    int n = 0;
    for (int64_t side : {-kLimit, kLimit})
        if ((e.x0 < side && e.x1 > side) || (e.x0 > side && e.x1 < side))
            cuts[n++] = side;
    if (n == 2 && e.x0 > e.x1)
        std::swap(cuts[0], cuts[1]);
    int count = 0;
    KVRasterEdgeWide rest = e;
    for (int i = 0; i < n; ++i) {
        const int64_t x = cuts[i];
        const int64_t y = rest.y0 + static_cast<int64_t>(static_cast<__int128>(rest.y1 - rest.y0) * (x - rest.x0) /
                                                         (rest.x1 - rest.x0));
        KVRasterEdgeWide piece = rest;
        piece.x1 = x;
        piece.y1 = y;
        piece.noEndCap = 1;
        pieces[count++] = piece;
        rest.x0 = x;
        rest.y0 = y;
        rest.noStartCap = 1;
    }
    pieces[count++] = rest;
    for (int i = 0; i < count; ++i) {
        KVRasterEdgeWide& p = pieces[i];
        p.x0 = std::clamp(p.x0, -kLimit, kLimit);
        p.x1 = std::clamp(p.x1, -kLimit, kLimit);
        p.y0 = std::clamp(p.y0, -kLimit, kLimit);
        p.y1 = std::clamp(p.y1, -kLimit, kLimit);
        p.cx = p.x0;
        p.cy = p.y0;
    }
    return count;
}

template <bool kDefer>
bool KVRasterizer::AddHalvesAtYExtremum(const KVRasterEdgeWide& e, EntryBounds& b, int depth)
{
    KVRasterEdgeWide first, second;
    if (!SplitAtYExtremum(e, first, second))
        return false;
    AddPiece<kDefer>(first, b, true, depth + 1);
    AddPiece<kDefer>(second, b, true, depth + 1);
    return true;
}

template <bool kDefer>
bool KVRasterizer::AddHalves(const KVRasterEdgeWide& e, EntryBounds& b, bool split, int depth)
{
    KVRasterEdgeWide left, right;
    SplitHalf(e, left, right);
    left.noStartCap = e.noStartCap;
    right.noEndCap = e.noEndCap;
    AddPiece<kDefer>(left, b, split, depth + 1);
    AddPiece<kDefer>(right, b, split, depth + 1);
    return true;
}

void KVRasterizer::Defer(const KVRasterEdgeWide& edge, bool curved, bool whole, bool split, int depth, int64_t weight)
{
    static_assert(kDeferredLimit * size_t(kWholeCurveWeight) < (size_t(1) << 32), "the weight before an item fits");
    const int64_t before = m_deferredWeight;
    m_deferred.push_back(
        DeferredFill{edge, curved, whole, split, static_cast<uint8_t>(depth), static_cast<uint32_t>(before)});
    m_deferredWeight += weight;
    if (before < int64_t(kParallelPrepareMinimum) && m_deferredWeight >= int64_t(kParallelPrepareMinimum))
        GetPool().Call();
    // A pass that outgrows its table drops pieces: keep what waits bounded.
    if (m_deferred.size() >= kDeferredLimit)
        QueueDeferred();
}

template <bool kDefer>
bool KVRasterizer::AddPiece(const KVRasterEdgeWide& e, EntryBounds& b, bool split, int depth)
{
    bool curved = IsCurved(e);
    // The control point's two sides from the halved midpoint, added (kept for the bulge test).
    int64_t sideSum = 0;
    if (curved) {
        const int64_t mx = (e.x0 + e.x1) >> 1, my = (e.y0 + e.y1) >> 1;
        const int64_t dx = Abs64(mx - e.cx), dy = Abs64(my - e.cy);
        // (Pieces lie within the coordinate range, so both are non-negative and a shift halves them.)
        const int64_t flatness = dx + dy - (std::min(dx, dy) >> 1);
        curved = (flatness & ~int64_t(0xFFFF)) >= 0x20000;
        sideSum = dx + dy;
    }
    const int64_t top = b.top, bottom = b.bottom;
    const int64_t right = curved ? b.rightCurved : b.rightStraight;
    const bool allAbove = e.y0 < top && e.y1 < top && (!curved || e.cy < top);
    const bool allBelow = e.y0 > bottom && e.y1 > bottom && (!curved || e.cy > bottom);
    const bool allRight = e.x0 > right && e.x1 > right && (!curved || e.cx > right);
    if (allAbove || allBelow || allRight)
        return false;

    KVRasterFillStyle* const line = b.line;
    const int32_t width = b.width;
    const bool flatY = curved ? (e.y0 == e.cy && e.cy == e.y1) : e.y0 == e.y1;
    if (curved && flatY && !line)
        return false;
    // With workers, a fill curve waits whole: they split it as they prepare it. So does a
    // stroked curve without a fill none of whose pieces can be culled (all its points within the
    // bounds), where it is outlined.
    if (kDefer && curved) {
        if (!line) {
            if (e.fillA != e.fillB)
                Defer(e, curved, true, split, depth, kWholeCurveWeight);
            return true;
        }
        if (width > 0 && e.fillA == e.fillB && std::min({e.y0, e.cy, e.y1}) >= top &&
            std::max({e.y0, e.cy, e.y1}) <= bottom && std::max({e.x0, e.cx, e.x1}) <= right) {
            StrokeWhole(e, line, width, split, depth);
            return true;
        }
    }

    // A piece that passed the tests above counts as added, whatever its halves do.
    if (curved && !split) {
        const int64_t lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
        if ((e.cy < lo || e.cy > hi) && AddHalvesAtYExtremum<kDefer>(e, b, depth))
            return true;
    }
    if (curved && depth < 40) {
        bool tooLarge = Abs64(e.y1 - e.y0) > 0x2000000;
        // The bulge is at most its two sides added (each at most half a unit longer than with
        // the halved midpoint), and it must reach 0x70000, so a smaller sum settles it without roots.
        if (!tooLarge && sideSum + 1 >= 0x70000 - 1)
            tooLarge = KVRasterBulgesTooFar(e);
        if (tooLarge)
            return AddHalves<kDefer>(e, b, split, depth);
    }
    if (flatY) {
        if (line && width > 0) {
            StrokeSegment(e, line, width, curved);
            return true;
        }
        return false;
    }
    // Whether the fill piece is kept does not change what this returns, so preparing it can wait
    // for the workers.
    if (e.fillA != e.fillB) {
        if constexpr (kDefer) {
            Defer(e, curved, false, false, 0, 1);
        } else {
            if (!b.haveLimits) {
                b.limits = GetPrepareLimits();
                b.haveLimits = true;
            }
            AddFillEdge(e, curved, b.limits);
        }
    }
    if (line && width > 0)
        StrokeSegment(e, line, width, curved);
    return true;
}

bool KVRasterizer::AddEdgeChecked(const KVRasterEdgeWide& e, KVRasterFillStyle* line, bool split, int depth)
{
    EntryBounds bounds = GetEntryBounds(line);
    return m_deferFills ? AddPiece<true>(e, bounds, split, depth) : AddPiece<false>(e, bounds, split, depth);
}

bool KVRasterizer::AddFillEdgeClipped(const KVRasterEdgeWide& edge, bool curved)
{
    if (InRange(edge))
        return AddFillEdge(edge, curved);
    // Stroke outlines of edges near the range's sides can reach past it.
    return ClipWideLine(edge, nullptr, true);
}

bool KVRasterizer::AddFillEdge(const KVRasterEdgeWide& edge, bool curved)
{
    return AddFillEdge(edge, curved, GetPrepareLimits());
}

namespace {

// Whether a curve whose points all lie right of the clip is dropped (`height` its height between
// its rounded ends). Stepped (as StepEdgeInto does, in n steps), its crossings may fall left of
// its points: by up to |a| / n (a = x0 - 2 cx + x1) where the steps lag the curve, by
// |a| n^2 / 2^24 for the rounded second step and by 2 n + n^2 / 512 for rounding each step down.
// Past the surface it goes as a full resolve drops it; past a narrower clip only when none of its
// crossings can reach the clip.
template <class Edge, class Limits>
[[gnu::noinline]] bool CurveDropped(const Edge& e, int64_t height, const Limits& limits)
{
    const int64_t least = std::min({e.x0, e.cx, e.x1});
    if (least > limits.surfacePastRight)
        return true;
    const double n = static_cast<double>(std::min<int64_t>((height >> 16) * 2 + 2, 32767));
    const double a = std::abs(static_cast<double>(e.x0 - 2 * e.cx + e.x1));
    const double slack = a / n + a * n * n / 16777216.0 + 2 * n + n * n / 512 + 2;
    return static_cast<double>(least - limits.pastRight) > slack;
}

// A piece's ends oriented downwards (the smaller y first), its y rounded to sub-rows.
struct DownwardEnds {
    int64_t ax, bx, y0, y1;
    bool down;
};

template <class Piece>
[[gnu::always_inline]] inline DownwardEnds OrientDown(const Piece& p)
{
    int64_t ax = p.x0, ay = p.y0, bx = p.x1, by = p.y1;
    const bool down = ay <= by;
    if (!down) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    return {ax, bx, (ay + 0x8000) & ~int64_t(0xFFFF), (by + 0x8000) & ~int64_t(0xFFFF), down};
}

// Prepares a fill edge within the limits (0: dropped, 1: no rows, 2: rows, as Prepared); shared
// by the edge path and the outline pieces, which inline it. Outline pieces (kOutline) are all
// non-zero pieces of a line record (fillA set, fillB empty), numbered after they are prepared:
// they need no test of their fills, and their edge and skip are written where they are numbered.
// kNotPastRight: the caller has seen that some point lies left of pastRight (for outline
// pieces: no coordinate lies past the clip's right).
template <bool kOutline = false, bool kNotPastRight = false, class Pending, class Limits>
[[gnu::always_inline]] inline int PrepareInto(const KVRasterEdgeWide& e, bool curved, const Limits& limits, Pending& out)
{
    const auto [ax, bx, y0, y1, down] = OrientDown(e);
    // An outline piece goes without: outside the clip's rows it has no rows below (rowTop is the
    // clip's top, rowEnd at most one past its bottom), and it is left out either way.
    if (!kOutline && (y1 < limits.top16 || y0 > limits.bottom16))
        return 0;
    // A crossing inside the clip's last sub-pixel column still decides that column's samples.
    const int64_t pastRight = limits.pastRight;
    if (!kNotPastRight && ax > pastRight && bx > pastRight && (!curved || e.cx > pastRight)) [[unlikely]] {
        if (!curved || CurveDropped(e, y1 - y0, limits))
            return 0;
    }
    // (An outline piece without rows is left out below, as one of no rows.)
    if (!kOutline && y0 == y1 && (!curved || e.cy == y1))
        return 0;
    if (!kOutline && y0 != y1 && e.fillA == e.fillB)
        return 0;

    // Rows are limited to the clip (no other row is read) and to the table.
    const int64_t rowEnd = std::min<int64_t>(y1 >> 16, limits.rowEnd);
    const int64_t rowFirst = std::max<int64_t>(y0 >> 16, limits.rowTop);
    if (rowFirst >= rowEnd)
        return 1;
    // Stepped into rows when the pass is resolved (by the workers when there are several).
    out.x0 = ax;
    out.y0 = y0;
    out.cx = e.cx;
    out.cy = e.cy;
    out.x1 = bx;
    out.y1 = y1;
    out.fillA = e.fillA;
    out.fillB = kOutline ? nullptr : e.fillB;
    out.rowFirst = static_cast<int32_t>(rowFirst);
    out.rowEnd = static_cast<int32_t>(rowEnd);
    out.direction = down ? 1 : -1;
    // Curved and straight pieces cross rows alike (`curved` says how to step them): one kind,
    // so that pieces whose rows meet join into one edge and the walk meets fewer kinds.
    out.flags = kOutline ? uint8_t(KVRasterEdge::kFlagNonZero) : static_cast<uint8_t>(e.flags & ~KVRasterEdge::kFlagCurved);
    out.curved = curved;
    return 2;
}

// PrepareInto<true> for an outline piece written raw (points and `curved`) by the outliner, of
// line record `line`, into `out`: the raw record itself until a piece is left out (only what
// changes is written: the rounded rows, the line record and direction, the ends where it turns
// round), then the free record below it (kMoved: all of it). False where it is left out. Its
// fillB and flags are left unset: every outline piece has none and kFlagNonZero, which the
// queuing gives them where it reads them.
template <bool kNotPastRight, bool kMoved, class Pending, class Limits>
[[gnu::always_inline]] inline bool PrepareRaw(const Pending& raw, KVRasterFillStyle* line, const Limits& limits, Pending& out)
{
    const auto [ax, bx, y0, y1, down] = OrientDown(raw);
    const bool curved = raw.curved;
    const int64_t pastRight = limits.pastRight;
    if (!kNotPastRight && ax > pastRight && bx > pastRight && (!curved || raw.cx > pastRight)) [[unlikely]] {
        if (!curved || CurveDropped(raw, y1 - y0, limits))
            return false;
    }
    const int64_t rowEnd = std::min<int64_t>(y1 >> 16, limits.rowEnd);
    const int64_t rowFirst = std::max<int64_t>(y0 >> 16, limits.rowTop);
    if (rowFirst >= rowEnd)
        return false;
    if (kMoved) {
        out.cx = raw.cx;
        out.cy = raw.cy;
        out.curved = curved;
    }
    if (kMoved || !down) {
        out.x0 = ax;
        out.x1 = bx;
    }
    out.y0 = y0;
    out.y1 = y1;
    out.fillA = line;
    out.rowFirst = static_cast<int32_t>(rowFirst);
    out.rowEnd = static_cast<int32_t>(rowEnd);
    out.direction = down ? 1 : -1;
    return true;
}

} // namespace

KVRasterizer::PrepareLimits KVRasterizer::GetPrepareLimits() const
{
    return {m_clipTop16, m_clipBottom16, m_clipRight16 + 0xFFFF, int64_t(m_clip.top),
            std::min<int64_t>(int64_t(m_clip.bottom) + 1, int64_t(m_crossings.GetHeadCount()) - 1),
            SurfaceLast16(m_width) + 0xFFFF};
}

KVRasterizer::Prepared KVRasterizer::PrepareFillEdge(const KVRasterEdgeWide& e, bool curved, PendingEdge& out) const
{
    return static_cast<Prepared>(PrepareInto(e, curved, GetPrepareLimits(), out));
}

bool KVRasterizer::AddFillEdge(const KVRasterEdgeWide& edge, bool curved, const PrepareLimits& limits)
{
    // The usual piece makes no call but a tail call, so it saves no registers: a piece past the
    // clip's right and a full list take a path of their own.
    const int64_t pastRight = limits.pastRight;
    if ((edge.x0 > pastRight && edge.x1 > pastRight && (!curved || edge.cx > pastRight)) ||
        m_pending.size() == m_pending.capacity()) [[unlikely]]
        return AddFillEdgeSlow(edge, curved, limits);
    const int result = PrepareInto<false, true>(edge, curved, limits, m_pending.emplace_back());
    if (result != 2) {
        m_pending.pop_back();
        return result == 1;
    }
    // Queued a batch at a time, while the batch is still in the cache.
    if (m_pending.size() - m_queuedPending >= kWaitingBatch) [[unlikely]]
        return QueueWaitingAdded();
    return true;
}

bool KVRasterizer::AddFillEdgeSlow(const KVRasterEdgeWide& edge, bool curved, const PrepareLimits& limits)
{
    const int result = PrepareInto(edge, curved, limits, m_pending.emplace_back());
    if (result != 2) {
        m_pending.pop_back();
        return result == 1;
    }
    if (m_pending.size() - m_queuedPending >= kWaitingBatch)
        QueueWaiting();
    return true;
}

bool KVRasterizer::QueueWaitingAdded()
{
    QueueWaiting();
    return true;
}

template <bool kFill, class Sink>
void KVRasterizer::SplitCurve(const KVRasterEdgeWide& e, const EntryBounds& b, bool split, int depth, Sink& sink) const
{
    // AddPiece's tests and splits.
    bool curved = IsCurved(e);
    int64_t sideSum = 0;
    if (curved) {
        const int64_t mx = (e.x0 + e.x1) >> 1, my = (e.y0 + e.y1) >> 1;
        const int64_t dx = Abs64(mx - e.cx), dy = Abs64(my - e.cy);
        const int64_t flatness = dx + dy - (std::min(dx, dy) >> 1);
        curved = (flatness & ~int64_t(0xFFFF)) >= 0x20000;
        sideSum = dx + dy;
    }
    if constexpr (kFill) {
        const int64_t top = b.top, bottom = b.bottom;
        const int64_t right = curved ? b.rightCurved : b.rightStraight;
        const bool allAbove = e.y0 < top && e.y1 < top && (!curved || e.cy < top);
        const bool allBelow = e.y0 > bottom && e.y1 > bottom && (!curved || e.cy > bottom);
        const bool allRight = e.x0 > right && e.x1 > right && (!curved || e.cx > right);
        if (allAbove || allBelow || allRight)
            return;
        // A fill piece flat in y crosses no row (nor do its halves).
        if (curved ? (e.y0 == e.cy && e.cy == e.y1) : e.y0 == e.y1)
            return;
    }
    if (curved && !split) {
        const int64_t lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
        KVRasterEdgeWide first, second;
        if ((e.cy < lo || e.cy > hi) && SplitAtYExtremum(e, first, second)) {
            SplitCurve<kFill>(first, b, true, depth + 1, sink);
            SplitCurve<kFill>(second, b, true, depth + 1, sink);
            return;
        }
    }
    if (curved && depth < 40) {
        bool tooLarge = Abs64(e.y1 - e.y0) > 0x2000000;
        if (!tooLarge && sideSum + 1 >= 0x70000 - 1)
            tooLarge = KVRasterBulgesTooFar(e);
        if (tooLarge) {
            KVRasterEdgeWide left, right;
            SplitHalf(e, left, right);
            left.noStartCap = e.noStartCap;
            right.noEndCap = e.noEndCap;
            SplitCurve<kFill>(left, b, split, depth + 1, sink);
            SplitCurve<kFill>(right, b, split, depth + 1, sink);
            return;
        }
    }
    sink(e, curved);
}

void KVRasterizer::AddWholeFill(const DeferredFill& fill)
{
    const EntryBounds bounds = GetEntryBounds(nullptr);
    const PrepareLimits limits = GetPrepareLimits();
    auto add = [&](const KVRasterEdgeWide& piece, bool curved) { AddFillEdge(piece, curved, limits); };
    SplitCurve<true>(fill.edge, bounds, fill.split, fill.depth, add);
}

void KVRasterizer::PrepareDeferred(size_t begin, size_t end, std::vector<PendingEdge>& out) const
{
    const EntryBounds bounds = GetEntryBounds(nullptr);
    const PrepareLimits limits = GetPrepareLimits();
    auto prepare = [&](const KVRasterEdgeWide& piece, bool curved) {
        if (PrepareInto(piece, curved, limits, out.emplace_back()) != 2)
            out.pop_back();
    };
    for (size_t i = begin; i < end; ++i) {
        const DeferredFill& d = m_deferred[i];
        if (d.whole)
            SplitCurve<true>(d.edge, bounds, d.split, d.depth, prepare);
        else
            prepare(d.edge, d.curved);
    }
}

KVRasterizer::OutlineTarget::OutlineTarget(const KVRasterizer& rasterizer, std::vector<PendingEdge>& out)
    : limits(rasterizer.GetPrepareLimits()), out(out)
{
    to = out.data() + out.size();
    Grow(0);
}

void KVRasterizer::OutlineTarget::Grow(size_t count)
{
    // Only prepared records lie below `to`, so a growth copies nothing unset.
    const size_t used = static_cast<size_t>(to - out.data());
    out.resize(used);
    out.resize(std::max(out.capacity(), used + std::max(count, kOutlineAhead)));
    to = out.data() + used;
    end = out.data() + out.size();
}

void KVRasterizer::OutlineTarget::Finish()
{
    out.resize(static_cast<size_t>(to - out.data()));
}

void KVRasterizer::PrepareOutlinePieces(size_t count, int64_t bound, KVRasterFillStyle* line, OutlineTarget& target) const
{
    if (bound > kLimit) [[unlikely]] {
        PrepareOutlineSlow(count, line, target);
        return;
    }
    // Nothing but the preparing is left in the loops, and the limits are read once (the stores
    // could alias them).
    const PrepareLimits local = target.limits;
    PendingEdge* const raw = target.to;
    PendingEdge* at = raw;
    // Where the pieces lie until one is left out (mostly all of them), then moved down.
    auto prepare = [&]<bool kNotPastRight>() {
        size_t i = 0;
        while (i < count && PrepareRaw<kNotPastRight, false>(raw[i], line, local, raw[i]))
            ++i;
        at = raw + i;
        for (++i; i < count; ++i)
            at += PrepareRaw<kNotPastRight, true>(raw[i], line, local, *at) ? 1 : 0;
    };
    // Where no coordinate reaches past the clip's right (most chains), no piece is tested for it.
    if (bound <= local.pastRight)
        prepare.template operator()<true>();
    else
        prepare.template operator()<false>();
    target.to = at;
    // Room for the outliner's next batch.
    if (static_cast<size_t>(target.end - at) < KVRasterStrokeOutliner::kBatch)
        target.Grow(KVRasterStrokeOutliner::kBatch);
}

void KVRasterizer::PrepareOutlineSlow(size_t count, KVRasterFillStyle* line, OutlineTarget& target) const
{
    // The raw pieces as wide edges first: the list's records they lie in are written below.
    KVRasterEdgeWide edges[KVRasterStrokeOutliner::kBatch];
    const PendingEdge* const raw = target.to;
    for (size_t i = 0; i < count; ++i) {
        KVRasterEdgeWide& e = edges[i];
        const PendingEdge& r = raw[i];
        e.fillA = line;
        e.fillB = nullptr;
        e.x0 = r.x0;
        e.y0 = r.y0;
        e.cx = r.cx;
        e.cy = r.cy;
        e.x1 = r.x1;
        e.y1 = r.y1;
        e.flags = static_cast<uint8_t>(KVRasterEdge::kFlagNonZero | (r.curved ? KVRasterEdge::kFlagCurved : 0));
    }
    target.Finish();
    std::vector<PendingEdge>& out = target.out;
    size_t n = out.size();
    out.resize(n + count);
    for (size_t i = 0; i < count; ++i) {
        const KVRasterEdgeWide& edge = edges[i];
        if (!InRange(edge)) [[unlikely]] {
            out.resize(n);
            PrepareFillEdgeSplit(edge, out);
            n = out.size();
            out.resize(n + count - i - 1);
            continue;
        }
        n += PrepareInto(edge, IsCurved(edge), target.limits, out[n]) == 2 ? 1 : 0;
    }
    out.resize(n);
    target.to = out.data() + n;
    target.Grow(0);
}

void KVRasterizer::PrepareFillEdgeSplit(const KVRasterEdgeWide& edge, std::vector<PendingEdge>& out) const
{
    KVRasterEdgeWide pieces[3];
    const int count = SplitWideLine(edge, pieces);
    for (int i = 0; i < count; ++i)
        if (PrepareFillEdge(pieces[i], false, out.emplace_back()) != Prepared::kRows)
            out.pop_back();
}

bool KVRasterizer::QueuePending(size_t at)
{
    const PendingEdge& p = m_pending[at];
    if (!m_crossings.Reserve(p.rowEnd - p.rowFirst))
        return false;
    const uint32_t kind = KindOf(p);
    OpenEdge& open = m_openEdge;
    if (open.open && open.kind == kind && p.rowFirst == open.end) {
        open.end = p.rowEnd;
    } else if (open.open && open.kind == kind && p.rowEnd == open.first) {
        open.first = p.rowFirst;
    } else {
        CloseOpenEdge();
        open = {kind, p.rowFirst, p.rowEnd, at, at, true, false};
    }
    open.endPiece = at + 1;
    open.told = false;
    return true;
}

uint32_t KVRasterizer::KindOf(const PendingEdge& p)
{
    // The table gives an equal kind the index it gave last (its look-back finds that first), so
    // a run of pieces of one kind asks the table once. The piece's direction and flags are read
    // as the two bytes they were just written as, and kept as one word (KVRasterCrossingKind::Mode).
    // (The empty asm keeps the compiler from merging the two reads into one, which would wait.)
    uint32_t direction = static_cast<uint8_t>(p.direction);
    asm("" : "+r"(direction));
    static_assert(std::endian::native == std::endian::little, "Mode() has direction in its low byte");
    const uint16_t mode = static_cast<uint16_t>(direction | uint32_t(p.flags) << 8);
    KVRasterCrossingKind& last = m_lastKind;
    if (!m_lastKindValid || last.fillA != p.fillA || last.fillB != p.fillB || last.Mode() != mode) {
        last.fillA = p.fillA;
        last.fillB = p.fillB;
        last.SetMode(mode);
        m_lastKindIndex = m_crossings.AddKind(last);
        m_lastKindValid = true;
    }
    return m_lastKindIndex;
}

void KVRasterizer::QueuePendingFrom(size_t first)
{
    size_t kept = first;
    for (size_t i = first; i < m_pending.size(); ++i) {
        if (kept != i)
            m_pending[kept] = m_pending[i];
        if (QueuePending(kept))
            ++kept;
    }
    m_pending.resize(kept);
    m_queuedPending = kept;
}

inline void KVRasterizer::NumberEdge(const OpenEdge& open)
{
    const uint32_t edge = m_crossings.AddEdge(open.kind, static_cast<int32_t>(open.first), static_cast<int32_t>(open.end));
    if (!open.told) [[unlikely]]
        TellPieces(open, edge);
}

void KVRasterizer::TellPieces(const OpenEdge& open, uint32_t edge)
{
    for (size_t i = open.firstPiece; i < open.endPiece; ++i) {
        m_pending[i].edge = edge;
        m_pending[i].skip = static_cast<int32_t>(m_pending[i].rowFirst - open.first);
    }
}

void KVRasterizer::QueueWaitingBatch()
{
    const size_t first = m_queuedPending, n = m_pending.size();
    PendingEdge* const pieces = m_pending.data();
    int64_t crossings = 0;
    for (size_t i = first; i < n; ++i)
        crossings += pieces[i].rowEnd - pieces[i].rowFirst;
    if (!m_crossings.Reserve(crossings)) {
        // The pass fills up inside the batch: each piece is counted as it comes.
        QueuePendingFrom(first);
        return;
    }
    m_queuedPending = n;
    // As QueuePending for each piece: a piece of the open edge's kind whose rows meet it joins
    // it. While an edge is open the last kind asked for is its kind, so a piece of another kind
    // is the only one that asks the table. The open edge is the next the table numbers, so each
    // piece is told its edge as it is met; only an edge grown upwards tells its pieces again when
    // it is numbered (the rows above them changed).
    OpenEdge open = m_openEdge;
    uint32_t number = static_cast<uint32_t>(m_crossings.GetEdgeCount());
    for (size_t i = first; i < n; ++i) {
        PendingEdge& p = pieces[i];
        const bool sameKind = m_lastKindValid && m_lastKind.fillA == p.fillA && m_lastKind.fillB == p.fillB &&
                              m_lastKind.Mode() == p.Mode();
        if (open.open && sameKind) {
            if (p.rowFirst == open.end) {
                p.edge = number;
                p.skip = static_cast<int32_t>(p.rowFirst - open.first);
                open.end = p.rowEnd;
                continue;
            }
            if (p.rowEnd == open.first) {
                open.first = p.rowFirst;
                open.told = false;
                continue;
            }
        }
        if (open.open) {
            open.endPiece = i;
            NumberEdge(open);
            number = static_cast<uint32_t>(m_crossings.GetEdgeCount());
        }
        const uint32_t kind = sameKind ? m_lastKindIndex : KindOf(p);
        p.edge = number;
        p.skip = 0;
        open = {kind, p.rowFirst, p.rowEnd, i, i, true, true};
    }
    open.endPiece = n;
    m_openEdge = open;
}

void KVRasterizer::CloseEdge()
{
    QueueWaiting();
    if (m_openEdge.open)
        CloseOpenEdge();
}

void KVRasterizer::CloseOpenEdge()
{
    OpenEdge& open = m_openEdge;
    if (!open.open)
        return;
    open.open = false;
    NumberEdge(open);
}

namespace {

int32_t ClampX(int64_t x)
{
    return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}
// ClampX out of line, for the rare x that does not fit where the test comes first (inline, the
// compiler would work the clamp out for every x and pick).
[[gnu::noinline]] int32_t ClampXFar(int64_t x)
{
    return ClampX(x);
}

// Rows first..end - 1 of a straight edge, x advancing by slope per row.
template <bool kClamp>
void StepLine(int64_t x, int64_t slope, int64_t rows, int32_t* out)
{
    if constexpr (!kClamp) {
        // Every x fits 32 bits, so the low halves step alone: the same values, four to a vector
        // add (the 64-bit sums took two adds and a shuffle for four).
        uint32_t x32 = static_cast<uint32_t>(x);
        const uint32_t slope32 = static_cast<uint32_t>(slope);
        for (int64_t i = 0; i < rows; ++i) {
            out[i] = static_cast<int32_t>(x32);
            x32 += slope32;
        }
    } else {
        for (int64_t i = 0; i < rows; ++i) {
            out[i] = ClampX(x);
            x += slope;
        }
    }
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define KV_RASTER_STEP_WIDE 1
// StepLine<false> in code built for AVX2: up to eight rows in one masked store; more eight rows to
// a store, and the last eight rows stored ending at the last (over rows already written) instead
// of a tail of single rows.
[[gnu::always_inline]] inline void StepLineWide(int64_t x, int64_t slope, int64_t rows, int32_t* out)
{
    const uint32_t x32 = static_cast<uint32_t>(x);
    const uint32_t slope32 = static_cast<uint32_t>(slope);
    using Lanes = uint32_t __attribute__((vector_size(32)));
    constexpr Lanes kLane = {0, 1, 2, 3, 4, 5, 6, 7};
    const Lanes slopes = slope32 * kLane;
    Lanes v = x32 + slopes;
    if (rows <= 8) {
        // One masked store of the rows there are (a loop's exit was taken wrong most pieces;
        // eight rows, the most usual count, go here too, which keeps this test predictable).
        // (Written out: the intrinsic asks for its target in this function, which only the
        // loops built for AVX2 inline.)
        using Signed = int32_t __attribute__((vector_size(32)));
        const Signed mask = reinterpret_cast<const Signed&>(kLane) < static_cast<int32_t>(rows);
        asm("vpmaskmovd %[v], %[mask], %[out]" : [out] "+m"(*reinterpret_cast<int32_t(*)[8]>(out)) : [v] "x"(v), [mask] "x"(mask));
        return;
    }
    const Lanes eight = Lanes{} + 8 * slope32;
    int32_t* const last = out + rows - 8;
    for (; out < last; out += 8) {
        std::memcpy(out, &v, sizeof v);
        v += eight;
    }
    const Lanes tail = (x32 + slope32 * static_cast<uint32_t>(rows - 8)) + slopes;
    std::memcpy(last, &tail, sizeof tail);
}
#endif

// Forward differencing of a curve: each row takes x where the curve's y first reaches the row's
// y, or where its steps run out. Rows before `sure` are reached within the steps (checked by the
// caller), so their loop needs no step count.
struct CurveSteps {
    int64_t px, py, xStep, yStep, xAcc, yAcc, n;

    void Advance()
    {
        px += xStep >> 8;
        py += yStep >> 8;
        xStep += xAcc;
        yStep += yAcc;
    }
};

template <bool kClamp>
void StepCurve(CurveSteps c, int64_t rowFirst, int64_t sure, int64_t rowEnd, int32_t* out)
{
    int64_t rowY = rowFirst << 16;
    if (sure == rowEnd) {
        // Every row is reached within the steps (the usual case): they need no counting.
        for (int64_t r = rowFirst; r < rowEnd; ++r, rowY += 0x10000) {
            while (c.py < rowY)
                c.Advance();
            *out++ = kClamp ? ClampX(c.px) : static_cast<int32_t>(c.px);
        }
        return;
    }
    int64_t steps = 0;
    for (int64_t r = rowFirst; r < sure; ++r, rowY += 0x10000) {
        while (c.py < rowY) {
            c.Advance();
            ++steps;
        }
        *out++ = kClamp ? ClampX(c.px) : static_cast<int32_t>(c.px);
    }
    for (int64_t r = sure; r < rowEnd; ++r, rowY += 0x10000) {
        while (c.py < rowY && steps < c.n) {
            c.Advance();
            ++steps;
        }
        *out++ = kClamp ? ClampX(c.px) : static_cast<int32_t>(c.px);
    }
}

// The steps of StepCurve with x and y kept in one register each (y in the high half, x in the low
// half: a y compares whole against a row's y in the high half less 2^31, as x lies within
// +-2^31): a step is one shift, one mask (the shift brings y's 8 fraction bits down beside x's
// floor) and two adds, the step's x biased by 2^31 so that its shifted half never borrows. Only
// where every y and x, and every step's size, fits its half; the caller checks that. Gives
// StepCurve's x exactly. (Where no step moves y by more than a row, PackedSteps below steps them
// with fewer instructions a row.)
[[gnu::always_inline]] inline void StepCurvePacked(const CurveSteps& c, int64_t rowFirst, int64_t rows, int32_t* out)
{
    constexpr uint64_t kBias = uint64_t(1) << 31;
    constexpr uint64_t kFractionMask = ~(uint64_t(0xFF) << 24);
    constexpr uint64_t kRow = uint64_t(1) << 48;
    uint64_t p = (uint64_t(c.py) << 32) + uint64_t(c.px);
    uint64_t step = (uint64_t(c.yStep) << 32) + uint64_t(c.xStep) + kBias;
    const uint64_t acc = (uint64_t(c.yAcc) << 32) + uint64_t(c.xAcc);
    // The shifted step carries x's bias over 256, taken off as it is added.
    auto advance = [&] {
        p += (uint64_t(int64_t(step) >> 8) & kFractionMask) - (kBias >> 8);
        step += acc;
    };
    uint64_t row = (uint64_t(rowFirst) << 48) - kBias;
    // Indexed up to zero from the end (rows >= 1): the index's step is the loop's test.
    int32_t* end = out + rows;
    asm("" : "+r"(end));
    int64_t i = -rows;
    while (int64_t(p) < int64_t(row))
        advance();
    *out = static_cast<int32_t>(static_cast<uint32_t>(p));
    row += kRow;
    if (++i == 0)
        return;
    do {
        // (Kept from being turned into a pointer with its own compare.)
        asm("" : "+r"(i));
        while (int64_t(p) < int64_t(row))
            advance();
        end[i] = static_cast<int32_t>(static_cast<uint32_t>(p));
        row += kRow;
    } while (++i != 0);
}

// The step size 0x1000000 / n of a curve of fewer rows than this (n = 2 rows + 2 steps).
constexpr int kCurveTableSpans = 64;
// Kept doubled, with the doubled second step (2 ((dt dt) >> 24)), as the steps' set-up uses them;
// in two arrays, so that a span indexes each with the load's own scale.
struct CurveTable {
    int64_t twoDt[kCurveTableSpans];
    int64_t twoDt2[kCurveTableSpans];
};
constexpr CurveTable MakeCurveTable()
{
    CurveTable table{};
    for (int span = 0; span < kCurveTableSpans; ++span) {
        const int64_t dt = 0x1000000 / (span * 2 + 2);
        table.twoDt[span] = 2 * dt;
        table.twoDt2[span] = 2 * ((dt * dt) >> 24);
    }
    return table;
}
constexpr CurveTable kCurveTable = MakeCurveTable();

// Where a short curve's packed steps reach each row: StepCurvePacked's values with y taken from
// the first row, so row m is reached at m 2^48 less 2^31.
template <int kRows>
struct RowReach {
    int64_t at[kRows];
};
template <int kRows>
constexpr RowReach<kRows> MakeRowReach()
{
    RowReach<kRows> reach{};
    for (int m = 0; m < kRows; ++m)
        reach.at[m] = (int64_t(m) << 48) - (int64_t(1) << 31);
    return reach;
}
constexpr RowReach<kCurveTableSpans> kRowReach = MakeRowReach<kCurveTableSpans>();
// The same for a long curve's runs of rows (fewer runs, each with its few instructions).
constexpr int kLongRunRows = 256;
constexpr RowReach<kLongRunRows> kLongRowReach = MakeRowReach<kLongRunRows>();

// StepCurvePacked's steps where no step moves y by more than a row (so every row after the first
// takes a step before its test), over fewer than kCurveTableSpans rows after row 0, which is
// reached, y taken from row 0: each row's test reads its place from kRowReach, so a row costs
// its store and the index's step.
struct PackedSteps {
    uint64_t p, step, acc;

    // (shift is always 8: see StepShift.)
    template <class Shift>
    [[gnu::always_inline]] void Advance(Shift shift)
    {
        constexpr uint64_t kFractionMask = ~(uint64_t(0xFF) << 24);
        // The shifted step carries x's bias over 256, taken off as it is added.
        p += (uint64_t(int64_t(step) >> shift) & kFractionMask) - (kPackedBias >> 8);
        step += acc;
    }

    // Rows 1 to -i (i < 0), the last's crossing at end[-1]: indexed up to zero from the end, the
    // rows' places too.
    // (From kRowReach, or the longer table where given.)
    template <class Shift, int kRows = kCurveTableSpans>
    [[gnu::always_inline]] void Rows(int64_t i, int32_t* end, Shift shift, const RowReach<kRows>& table = kRowReach)
    {
        const int64_t* reach = table.at + 1 - i;
        asm("" : "+r"(end), "+r"(reach));
        do {
#if defined(__x86_64__)
            // The place is compared where it lies (the compiler would load it into a register
            // first, one more instruction a row).
        more:
            Advance(shift);
            asm goto("cmpq (%[reach],%[i],8), %[p]\n\tjl %l[more]"
                     :
                     : [p] "r"(p), [reach] "r"(reach), [i] "r"(i), "m"(table)
                     : "cc"
                     : more);
#else
            do
                Advance(shift);
            while (int64_t(p) < reach[i]);
#endif
            end[i] = static_cast<int32_t>(static_cast<uint32_t>(p));
        } while (++i != 0);
    }

    // Rows as Rows gives them, without a branch on where a row's steps end (taken wrong about
    // once a row where rows take one to three steps): one step a turn, its x stored at the row it
    // tests, which moves on to the next row (and its place on by a row) where the step reaches
    // it. A row then takes its first step that reaches it after the row before, as in Rows.
    template <class Shift>
    [[gnu::always_inline]] void RowsEachStep(int64_t i, int32_t* end, Shift shift)
    {
        constexpr uint64_t kRow = uint64_t(1) << 48;
        // p and the row's place go biased by 2^63 (the same sums modulo 2^64, x in the low half
        // untouched), so that their signed order is the unsigned one: the compare's carry then
        // says the row is not reached. (Row 1's place is kRowReach.at[1].)
        constexpr uint64_t kSign = uint64_t(1) << 63;
        uint64_t row = (kRow - kPackedBias) + kSign;
        p += kSign;
        asm("" : "+r"(end));
        // (Outputs of an asm goto, read where it jumps, need g++ 11.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 11
    more:
        Advance(shift);
        end[i] = static_cast<int32_t>(static_cast<uint32_t>(p));
        {
            const uint64_t next = row + kRow;
            // (The add of the carry's complement sets the zero flag the loop goes on by.)
            asm goto("cmpq %[row], %[p]\n\tcmovaeq %[next], %[row]\n\tsbbq $-1, %[i]\n\tjnz %l[more]"
                     : [row] "+r"(row), [i] "+r"(i)
                     : [p] "r"(p), [next] "r"(next)
                     : "cc"
                     : more);
        }
#else
        do {
            Advance(shift);
            end[i] = static_cast<int32_t>(static_cast<uint32_t>(p));
            const bool reached = p >= row;
            row = reached ? row + kRow : row;
            i += reached;
        } while (i != 0);
#endif
        p -= kSign;
    }

    static constexpr uint64_t kPackedBias = uint64_t(1) << 31;
};

// The packed steps' shift count (8). Code built for BMI2 keeps it in a register (StepShiftWide), so
// that a step's shifted copy of its size is one sarx, not a copy and a shift.
using StepShift = std::integral_constant<int, 8>;

// StepCurvePacked's values with y taken from the first row, and the first row's crossing.
template <class Shift>
[[gnu::always_inline]] inline PackedSteps StartPackedRows(const CurveSteps& c, int64_t rowFirst, int32_t* out, Shift shift)
{
    constexpr uint64_t kBias = PackedSteps::kPackedBias;
    PackedSteps s{(uint64_t(c.py - (rowFirst << 16)) << 32) + uint64_t(c.px),
                  (uint64_t(c.yStep) << 32) + uint64_t(c.xStep) + kBias, (uint64_t(c.yAcc) << 32) + uint64_t(c.xAcc)};
    // (The first row's place is kRowReach.at[0].)
    while (int64_t(s.p) < -int64_t(kBias))
        s.Advance(shift);
    *out = static_cast<int32_t>(static_cast<uint32_t>(s.p));
    return s;
}

// Packed steps of a curve of fewer than kCurveTableSpans rows, none moving y by more than a row.
template <class Shift = StepShift>
[[gnu::always_inline]] inline void StepShortCurvePacked(const CurveSteps& c, int64_t rowFirst, int64_t rows, int32_t* out,
                                                        Shift shift = {})
{
    PackedSteps s = StartPackedRows(c, rowFirst, out, shift);
    const int64_t i = 1 - rows;
    if (i == 0)
        return;
    s.RowsEachStep(i, out + rows, shift);
}

// Where packed steps end: the position, y taken from the last row, and the step's sizes. (Two
// words, handed back in registers: the whole PackedSteps would be stored at every step.)
struct PackedEnd {
    uint64_t p, step;
};

// Packed steps of a curve of any rows, none moving y by more than a row, in runs of fewer than
// kLongRunRows rows, y taken from the last row reached before each. Where y less any of the
// curve's rows fits half the packed value. Gives where the steps end.
template <class Shift>
[[gnu::always_inline]] inline PackedEnd StepLongCurvePackedBody(const CurveSteps& c, int64_t rowFirst, int64_t rows, int32_t* out,
                                                                  Shift shift)
{
    PackedSteps s = StartPackedRows(c, rowFirst, out, shift);
    ++out;
    for (int64_t left = rows - 1; left > 0;) {
        const int64_t count = std::min<int64_t>(left, kLongRunRows - 1);
        s.Rows(-count, out + count, shift, kLongRowReach);
        s.p -= uint64_t(count) << 48;
        out += count;
        left -= count;
    }
    return {s.p, s.step};
}
// (Where the steps end is for the few curves whose last rows are stepped on counted,
// StepLongCurveRest; the others drop it.)
[[gnu::noinline]] PackedEnd StepLongCurvePacked(const CurveSteps& c, int64_t rowFirst, int64_t rows, int32_t* out)
{
    return StepLongCurvePackedBody(c, rowFirst, rows, out, StepShift{});
}

#if defined(KV_RASTER_STEP_WIDE)
// The shift count in a register the compiler cannot see through.
[[gnu::always_inline]] inline int64_t StepShiftWide()
{
    int64_t shift = StepShift::value;
    asm("" : "+r"(shift));
    return shift;
}
[[gnu::noinline, gnu::target("avx2,bmi,bmi2")]] void StepLongCurvePackedWide(const CurveSteps& c, int64_t rowFirst, int64_t rows,
                                                                            int32_t* out)
{
    StepLongCurvePackedBody(c, rowFirst, rows, out, StepShiftWide());
}
#endif

// x stays below this far from zero, so no crossing needs clamping to 32 bits.
constexpr int64_t kNoClampLimit = INT32_MAX - 4;

// A straight piece whose ends are not both on sub-row boundaries (no prepared piece), or a
// piece that starts inside its rows: the slope as a 16.16 division.
template <class Pending>
[[gnu::noinline]] void StepLineDivided(const Pending& e, int32_t* out)
{
    const int64_t y0 = e.y0, y1 = e.y1;
    const int64_t rows = int64_t(e.rowEnd) - e.rowFirst;
    const int64_t dx = e.x1 - e.x0;
    // 64-bit division where the shifted width fits (the same quotient, without the wide call).
    const int64_t slope = y1 == y0                           ? 0
                          : Abs64(dx) < (int64_t(1) << 46) ? (dx << 16) / (y1 - y0)
                                                           : static_cast<int64_t>((static_cast<__int128>(dx) << 16) / (y1 - y0));
    const int64_t r0 = int64_t(e.rowFirst) << 16;
    const int64_t x = e.x0 + static_cast<int64_t>((static_cast<__int128>(slope) * (r0 - y0)) >> 16);
    // Between its ends, give or take one per row for the truncated slope.
    if (std::max(Abs64(e.x0), Abs64(e.x1)) + rows + 2 < kNoClampLimit)
        StepLine<false>(x, slope, rows, out);
    else
        StepLine<true>(x, slope, rows, out);
}

// A short curve whose control point lies within a row of its rounded ends' rows (every piece
// split at its y-extremum: rounding moves an end by half a row) reaches every row within its
// steps: its steps lag the curve by at most |y0 - 2 cy + y1| / n plus a few hundred for the
// rounding, under 49,500 for any such curve of fewer than 64 rows, and the last row lies a
// whole row above y1. One within +-2^29 keeps x inside 1.5 times that (its steps trace a
// curve whose points lie within twice the largest): neither bound is needed. (For curves of
// fewer than kCurveTableSpans rows.)
template <class Pending>
[[gnu::always_inline]] inline bool IsNearCurve(const Pending& e)
{
    constexpr int64_t kNearLimit = int64_t(1) << 29;
    // (Each x lies within +-2^29 exactly when its value plus 2^29 has no bit from 2^30 up.)
    const uint64_t nearBits = uint64_t(e.x0 + kNearLimit) | uint64_t(e.cx + kNearLimit) | uint64_t(e.x1 + kNearLimit);
    // (y0 - 0x10000 <= cy <= y1 + 0x10000 as one unsigned compare.)
    return uint64_t(e.cy - e.y0 + 0x10000) <= uint64_t(e.y1 - e.y0 + 0x20000) && nearBits < uint64_t(2 * kNearLimit);
}

// The forward differencing steps of a curve piece, and whether it is near (IsNearCurve).
template <class Pending>
[[gnu::always_inline]] inline CurveSteps CurveStepsOf(const Pending& e, bool& near)
{
    const int64_t y0 = e.y0, y1 = e.y1;
    const int64_t span = (y1 - y0) >> 16;
    const int64_t n = std::min<int64_t>(span * 2 + 2, 32767);
    int64_t twoDt, twoDt2;
    if (span < kCurveTableSpans) {
        twoDt = kCurveTable.twoDt[span];
        twoDt2 = kCurveTable.twoDt2[span];
    } else {
        const int64_t dt = 0x1000000 / n;
        twoDt = 2 * dt;
        twoDt2 = 2 * ((dt * dt) >> 24);
    }
    CurveSteps c;
    c.xStep = ((e.cx - e.x0) * twoDt) >> 16;
    c.xAcc = ((e.x0 - 2 * e.cx + e.x1) * twoDt2) >> 16;
    c.yStep = ((e.cy - y0) * twoDt) >> 16;
    c.yAcc = ((y0 - 2 * e.cy + y1) * twoDt2) >> 16;
    c.px = e.x0;
    c.py = y0;
    c.n = n;
    near = span < kCurveTableSpans && IsNearCurve(e);
    return c;
}

// A long curve whose steps may run out before its last rows (those from `sure` on; x needs no
// clamp, yAcc != 0): the rows before stepped packed where StepLongCurvePacked may step them (as
// StepCurveBounded tells), the rest on with StepCurve's counted steps, the count worked out from
// the y step size reached. False where they may not be packed.
[[gnu::noinline]] bool StepLongCurveRest(const CurveSteps& c, int64_t y0, int64_t rowFirst, int64_t sure, int64_t rowEnd,
                                         int32_t* out)
{
    constexpr uint64_t kHalf = uint64_t(1) << 31;
    const int64_t n = c.n, pairs = n * (n - 1) / 2;
    const uint64_t sizeBits = (uint64_t(c.xStep) + kHalf) | (uint64_t(c.xStep + n * c.xAcc) + kHalf) |
                              (uint64_t(c.yStep) + kHalf) | (uint64_t(c.yStep + n * c.yAcc) + kHalf);
    const int64_t yMove = ((n * Abs64(c.yStep) + Abs64(c.yAcc) * pairs) >> 8) + n + 1;
    const int64_t yFar = std::max(Abs64((rowFirst << 16) - y0), Abs64((rowEnd << 16) - y0));
    if (sizeBits >= 2 * kHalf || Abs64(y0) + yMove >= kNoClampLimit || yFar + yMove >= kNoClampLimit ||
        std::max(c.yStep, c.yStep + n * c.yAcc) >= (int64_t(0x10001) << 8))
        return false;
    const int64_t packedRows = sure - rowFirst;
    const PackedEnd end = StepLongCurvePacked(c, rowFirst, packedRows, out);
    constexpr int64_t kBias = int64_t(1) << 31;
    CurveSteps d = c;
    // (x lies within +-2^31 in the low half, so y is the high half of p + 2^31; y is taken from
    // the last row stepped.)
    const int64_t above = (int64_t(end.p) + kBias) >> 32;
    d.px = int64_t(end.p) - (above << 32);
    d.py = ((sure - 1) << 16) + above;
    d.yStep = int64_t(end.step) >> 32;
    d.xStep = int64_t(uint32_t(end.step)) - kBias;
    int64_t steps = (d.yStep - c.yStep) / c.yAcc;
    out += packedRows;
    int64_t rowY = sure << 16;
    for (int64_t r = sure; r < rowEnd; ++r, rowY += 0x10000) {
        while (d.py < rowY && steps < n) {
            d.Advance();
            ++steps;
        }
        *out++ = static_cast<int32_t>(d.px);
    }
    return true;
}

// A curve whose rows or x need bounding (far out, long, or turning in y), or a near one with a
// long leg in x: its steps counted where they may run out, x clamped where it may leave 32 bits.
// Its steps are worked out again here, so the usual path keeps them in registers.
template <class Pending, bool kWide>
[[gnu::noinline]] void StepCurveBounded(const Pending& e, int32_t* out)
{
    bool near = false;
    const CurveSteps c = CurveStepsOf(e, near);
    const int64_t y0 = e.y0, n = c.n;
    int64_t sure = e.rowEnd;
    bool clamp = false;
    constexpr uint64_t kHalf = uint64_t(1) << 31;
    if (near) {
        // Packed where its x steps' sizes fit their halves (the first and the n-th bound them).
        if (((uint64_t(c.xStep) + kHalf) | (uint64_t(c.xStep + n * c.xAcc) + kHalf)) < 2 * kHalf) {
            StepShortCurvePacked(c, e.rowFirst, int64_t(e.rowEnd) - e.rowFirst, out);
            return;
        }
    } else {
        // After its n steps y has passed y0 + (sum of the y steps) / 256 - n (each step's shift
        // loses less than one), so every row up to there is reached within the steps.
        // Coordinates lie within +-2^31, so these sums stay far inside 64 bits.
        const int64_t pairs = n * (n - 1) / 2;
        const int64_t reached = y0 + ((n * c.yStep + c.yAcc * pairs) >> 8) - n;
        sure = std::clamp<int64_t>((reached >> 16) + 1, e.rowFirst, e.rowEnd);
        // x moves at most the sum of its steps' sizes (plus one per step) from its start.
        const int64_t xMove = ((n * Abs64(c.xStep) + Abs64(c.xAcc) * pairs) >> 8) + n + 1;
        clamp = Abs64(e.x0) + xMove >= kNoClampLimit;
        if (n > 2 * kCurveTableSpans && sure == e.rowEnd && !clamp) {
            // A long curve (short ones here are few steps, not worth the tests below) whose
            // every row is reached within the n steps and whose x stays inside 32 bits: packed steps
            // give the same x where every step's sizes fit their halves (the first and the n-th
            // bound them) and y, like x, cannot move past 32 bits within n steps.
            const uint64_t sizeBits = (uint64_t(c.xStep) + kHalf) | (uint64_t(c.xStep + n * c.xAcc) + kHalf) |
                                      (uint64_t(c.yStep) + kHalf) | (uint64_t(c.yStep + n * c.yAcc) + kHalf);
            if (sizeBits < 2 * kHalf) {
                const int64_t yMove = ((n * Abs64(c.yStep) + Abs64(c.yAcc) * pairs) >> 8) + n + 1;
                if (Abs64(y0) + yMove < kNoClampLimit) {
                    // Where no step moves y past a row (the first and the n-th bound them; most
                    // curves that turn no further than their ends), rows step before their test.
                    // Those step with y taken from a row of theirs: within yMove of its start's
                    // distance from the first or last row.
                    const int64_t rows = int64_t(e.rowEnd) - e.rowFirst;
                    const int64_t yFar = std::max(Abs64((int64_t(e.rowFirst) << 16) - y0), Abs64((int64_t(e.rowEnd) << 16) - y0));
                    if (std::max(c.yStep, c.yStep + n * c.yAcc) < (int64_t(0x10001) << 8) && yFar + yMove < kNoClampLimit) {
#if defined(KV_RASTER_STEP_WIDE)
                        if constexpr (kWide) {
                            StepLongCurvePackedWide(c, e.rowFirst, rows, out);
                            return;
                        }
#endif
                        StepLongCurvePacked(c, e.rowFirst, rows, out);
                    } else {
                        StepCurvePacked(c, e.rowFirst, rows, out);
                    }
                    return;
                }
            }
        }
        // The rows surely reached packed, the rest counted: a long curve's rounded second step
        // size can end its steps a row or two short of y1.
        if (n > 2 * kCurveTableSpans && sure < e.rowEnd && sure > e.rowFirst && !clamp && c.yAcc != 0) [[unlikely]] {
            if (StepLongCurveRest(c, y0, e.rowFirst, sure, e.rowEnd, out))
                return;
        }
    }
    if (!clamp)
        StepCurve<false>(c, e.rowFirst, sure, e.rowEnd, out);
    else
        StepCurve<true>(c, e.rowFirst, sure, e.rowEnd, out);
}

// A curve piece's crossings. Inlined into the loops that step pieces: with each row's place read
// from kRowReach the steps fit the registers those loops leave free (called, it saved three of
// its own for every curve).
template <class Pending, class Shift>
[[gnu::always_inline]] inline void StepCurvePiece(const Pending& e, int32_t* out, Shift shift)
{
    const int64_t y0 = e.y0, x0 = e.x0, cx = e.cx;
    const int64_t height = e.y1 - y0, down = e.cy - y0;   // (the control point's y from y0)
    const int64_t legIn = cx - x0, legOut = e.x1 - cx;
    // Near (IsNearCurve) in y. In x, a start within +-(2^29 - 2^24) and legs within +-2^23 keep
    // every point within +-2^29 as IsNearCurve asks, and every step's x size within +-2^30 (the
    // n-th is about 512 legOut / n, the first 512 legIn / n; checked outside the tree with the
    // table's rounding), so packed steps fit their halves.
    constexpr int64_t kStartLimit = (int64_t(1) << 29) - (int64_t(1) << 24), kLegLimit = int64_t(1) << 23;
    const bool nearX = uint64_t(x0 + kStartLimit) < uint64_t(2 * kStartLimit) &&
                       (uint64_t(legIn + kLegLimit) | uint64_t(legOut + kLegLimit)) < uint64_t(2 * kLegLimit);
    if (height < (int64_t(kCurveTableSpans) << 16) && uint64_t(down + 0x10000) <= uint64_t(height + 0x20000) && nearX)
        [[likely]] {
        // Short curves (most stroke pieces) take their step sizes from a table, not a division.
        const int64_t span = height >> 16;
        const int64_t twoDt = kCurveTable.twoDt[span], twoDt2 = kCurveTable.twoDt2[span];
        CurveSteps c;
        c.xStep = (legIn * twoDt) >> 16;
        c.xAcc = ((legOut - legIn) * twoDt2) >> 16;
        c.yStep = (down * twoDt) >> 16;
        c.yAcc = ((height - 2 * down) * twoDt2) >> 16;
        c.px = x0;
        c.py = y0;
        c.n = 2 * (span + 1);
        // No y step of such a curve passes a whole row (checked exhaustively outside the tree:
        // at most 0x10000 for every span and control y it may have).
        StepShortCurvePacked(c, e.rowFirst, int64_t(e.rowEnd) - e.rowFirst, out, shift);
        return;
    }
    StepCurveBounded<Pending, !std::is_same_v<Shift, StepShift>>(e, out);
}

// Writes the piece's crossings, one per row, from `out` on; inlined where pieces are stepped in
// a loop (the usual paths need few registers, the rare ones are called).
template <class Pending, class Shift = StepShift>
[[gnu::always_inline]] inline void StepPiece(const Pending& e, int32_t* out, Shift shift = {})
{
    const int64_t y0 = e.y0, y1 = e.y1;
    const int64_t rows = int64_t(e.rowEnd) - e.rowFirst;
    // A lone row that starts the piece is crossed at its start, whatever the piece's kind (no
    // step has moved it yet; a curve's first row needs none).
    if (rows == 1 && y0 == int64_t(e.rowFirst) << 16) {
        // (Clamped only where x does not fit: one compare on the usual path.)
        const int64_t x0 = e.x0;
        *out = int64_t(int32_t(x0)) == x0 ? int32_t(x0) : ClampXFar(x0);
        return;
    }
    if (!e.curved) {
        if (((y0 | y1) & 0xFFFF) != 0 || y1 <= y0) [[unlikely]] {
            StepLineDivided(e, out);
            return;
        }
        // Ends on sub-row boundaries (as edges are prepared): the 16.16 slope (dx << 16) /
        // (y1 - y0) is dx over the rows spanned, and the first row's x is x0 plus whole slopes.
        const int64_t skipped = e.rowFirst - (y0 >> 16);
        const int64_t slope = (e.x1 - e.x0) / ((y1 - y0) >> 16);
        const int64_t x = e.x0 + slope * skipped;
        // Ends within +-2^30 keep every x inside 32 bits (x stays between them, give or take one a
        // row, and a piece has fewer rows than a pass has crossings, kMaxCrossings).
        constexpr int64_t kLineNear = int64_t(1) << 30;
        static_assert(kLineNear + KVRasterCrossingTable::kMaxCrossings + 2 < kNoClampLimit);
        if ((uint64_t(e.x0 + kLineNear) | uint64_t(e.x1 + kLineNear)) < uint64_t(2 * kLineNear)) {
#if defined(KV_RASTER_STEP_WIDE)
            if constexpr (!std::is_same_v<Shift, StepShift>) {
                StepLineWide(x, slope, rows, out);
                return;
            }
#endif
            StepLine<false>(x, slope, rows, out);
        } else {
            StepLine<true>(x, slope, rows, out);
        }
        return;
    }
    StepCurvePiece(e, out, shift);
}

template <class Pending, class Shift>
[[gnu::always_inline]] inline void StepEdgesLoop(const Pending* edges, size_t begin, size_t end, KVRasterCrossingTable& table,
                                                 Shift shift)
{
    const Pending* const edgesEnd = edges + end;
    for (const Pending* e = edges + begin; e != edgesEnd; ++e)
        StepPiece(*e, table.EdgeXs(e->edge) + e->skip, shift);
}

// A stroke list's pieces, from the table's record of the list's first edge (each record has its
// edge's first row too) and the table's crossings.
template <class Pending, class Shift>
[[gnu::always_inline]] inline void StepListLoop(const Pending* pieces, size_t begin, size_t end,
                                                const KVRasterCrossingTable::EdgeRows* rows, uintptr_t xs, Shift shift)
{
    // Each piece's crossings start at its first row's place among its edge's. The address of
    // the edge's row 0 is a number: as a pointer it may lie before the table (a piece's own rows
    // always lie inside). (A pointer to the piece, not an index: one register fewer.)
    const Pending* const piecesEnd = pieces + end;
    for (const Pending* piece = pieces + begin; piece != piecesEnd; ++piece) {
        const Pending& p = *piece;
        // Looked up for every piece: a test for the edge of the piece before was taken wrong
        // for many pieces (four in ten start another edge) and saved about as much as it cost.
        const KVRasterCrossingTable::EdgeRows& edge = rows[p.edge];
        const uintptr_t row0 = xs + uintptr_t((edge.offset - edge.first) * int64_t(sizeof(int32_t)));
        StepPiece(p, reinterpret_cast<int32_t*>(row0 + uintptr_t(int64_t(p.rowFirst) * int64_t(sizeof(int32_t)))), shift);
    }
}

#if defined(KV_RASTER_STEP_WIDE)
// The loops built for BMI2 and AVX2: a curve step one instruction shorter, lines eight rows to a
// vector add.
template <class Pending>
[[gnu::noinline, gnu::target("avx2,bmi,bmi2")]] void StepEdgesWide(const Pending* edges, size_t begin, size_t end,
                                                                  KVRasterCrossingTable& table)
{
    StepEdgesLoop(edges, begin, end, table, StepShiftWide());
}
template <class Pending>
[[gnu::noinline, gnu::target("avx2,bmi,bmi2")]] void StepListWide(const Pending* pieces, size_t begin, size_t end,
                                                                 const KVRasterCrossingTable::EdgeRows* rows, uintptr_t xs)
{
    StepListLoop(pieces, begin, end, rows, xs, StepShiftWide());
}
#endif

} // namespace

void KVRasterizer::StepEdges(const PendingEdge* edges, size_t begin, size_t end, KVRasterCrossingTable& table)
{
#if defined(KV_RASTER_STEP_WIDE)
    if (KVRasterHasWideBuild()) {
        StepEdgesWide(edges, begin, end, table);
        return;
    }
#endif
    StepEdgesLoop(edges, begin, end, table, StepShift{});
}

void KVRasterizer::StepEdgeInto(const PendingEdge& e, int32_t* out)
{
    StepPiece(e, out);
}

// With the stroke lists' other steps (KVRasterizerStroke.cpp), kept here to step the pieces
// without a call each.
void KVRasterizer::StepListPieces(const StrokeList& list, size_t begin, size_t end)
{
    const KVRasterCrossingTable::EdgeRows* const rows = &m_crossings.GetEdgeRows(list.edgeBase);
    const uintptr_t xs = reinterpret_cast<uintptr_t>(m_crossings.Crossings());
#if defined(KV_RASTER_STEP_WIDE)
    if (KVRasterHasWideBuild()) {
        StepListWide(list.pieces.data(), begin, end, rows, xs);
        return;
    }
#endif
    StepListLoop(list.pieces.data(), begin, end, rows, xs, StepShift{});
}

void KVRasterizer::StrokeWhole(const KVRasterEdgeWide& e, KVRasterFillStyle* line, int32_t width, bool split, int depth)
{
    StrokeSegment(e, line, width, true);
    m_wholeStrokes.push_back({static_cast<uint32_t>(m_strokes.size() - 1), split, static_cast<uint8_t>(depth)});
}

const KVRasterStrokeSegment* KVRasterizer::SplitWholeStrokes(size_t first, size_t end,
                                                             std::vector<KVRasterStrokeSegment>& scratch,
                                                             size_t& count) const
{
    auto whole = std::lower_bound(m_wholeStrokes.begin(), m_wholeStrokes.end(), first,
                                  [](const WholeStroke& w, size_t i) { return w.index < i; });
    if (whole == m_wholeStrokes.end() || whole->index >= end) {
        count = end - first;
        return m_strokes.data() + first;
    }
    scratch.clear();
    const EntryBounds unused{};
    for (size_t i = first; i < end; ++i) {
        const KVRasterStrokeSegment& s = m_strokes[i];
        if (whole == m_wholeStrokes.end() || whole->index != i) {
            scratch.push_back(s);
            continue;
        }
        // As StrokeSegment adds each piece: the pieces after the first go on its chain.
        KVRasterEdgeWide e;
        e.x0 = s.x0;
        e.y0 = s.y0;
        e.cx = s.cx;
        e.cy = s.cy;
        e.x1 = s.x1;
        e.y1 = s.y1;
        e.noStartCap = s.noStartCap;
        e.noEndCap = s.noEndCap;
        e.flags = KVRasterEdge::kFlagCurved;
        bool chainStart = s.chainStart;
        auto add = [&](const KVRasterEdgeWide& p, bool curved) {
            KVRasterStrokeSegment& piece = scratch.emplace_back(s);
            piece.SetPiece(p, curved);
            piece.chainStart = chainStart;
            chainStart = false;
        };
        SplitCurve<false>(e, unused, whole->split, whole->depth, add);
        ++whole;
    }
    count = scratch.size();
    return scratch.data();
}
