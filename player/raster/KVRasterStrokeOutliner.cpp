// Stroke outlines of chains of segments: each run of joined segments is one closed outline (two
// for a closed run), its sides offset by half the width, round arcs on the outer side of each
// join and a turn through the joint on the inner side; every piece winds the same way, so the
// non-zero rule fills their union.
#include "player/raster/KVRasterStrokeOutliner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "player/raster/KVRasterCurveSplit.h"

namespace {

struct Vec {
    int64_t x = 0;
    int64_t y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator-(Vec a) { return {-a.x, -a.y}; }
bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

// The square root of a value that is never negative or NaN here, without the library's test
// for a negative argument (which sets errno) before each root: the same correctly rounded root.
double Root(double v)
{
#if defined(__SSE2__) && defined(__GNUC__)
    asm("sqrtsd %0, %0" : "+x"(v));
    return v;
#else
    return std::sqrt(v);
#endif
}

// A vector's coordinates as doubles, converted once where several products take them.
struct Dir {
    double x = 0;
    double y = 0;
};

Dir ToDir(Vec v)
{
    return {static_cast<double>(v.x), static_cast<double>(v.y)};
}

// Coordinates stay within 2^61, so the squares cannot overflow a double.
double Length(Dir v)
{
    return Root(v.x * v.x + v.y * v.y);
}

// Rounded half away from zero (as llround, without the library call or a branch: v - 0.5 rounds
// to the negated 0.5 - v, and the conversion truncates towards zero).
int64_t Round(double v)
{
    return static_cast<int64_t>(v + std::copysign(0.5, v));
}

// v rounded, into k; returns how far v lies from k. Every value within e of v (e far above v's
// last bit) rounds alike where that is under 0.5 - 2e: v lies at least e inside k's interval,
// where adding a half cannot round across, and v - k is exact (Sterbenz).
double RoundGap(double v, int64_t& k)
{
    k = Round(v);
    return std::abs(v - static_cast<double>(k));
}

// v, whose length is l (not zero: every tangent measured is a non-zero leg or chord, a dot's
// chord being set), scaled to the given length.
Vec ScaleFrom(Dir v, double l, int64_t length)
{
    const double k = static_cast<double>(length) / l;
    return {Round(v.x * k), Round(v.y * k)};
}

// Turned by +90 degrees.
Vec Perp(Vec v)
{
    return {-v.y, v.x};
}

Dir Perp(Dir v)
{
    return {-v.y, v.x};
}

// tan(22.5°) in 16.16.
Vec ScaleTan(Vec v)
{
    return {(v.x * 27145) >> 16, (v.y * 27145) >> 16};
}

using ::Lerp16;

Vec Lerp16(Vec a, Vec b, int64_t t)
{
    return {Lerp16(a.x, b.x, t), Lerp16(a.y, b.y, t)};
}

Vec Mid(Vec a, Vec b)
{
    return {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
}

// Joins whose two offset points lie closer than this (16.16) are bridged by a straight edge.
constexpr int64_t kSmoothGap = 0x1000;

} // namespace

// One segment's stroke geometry: its points, tangents at both ends and the offsets (half the
// width, turned +90° from the tangents).
struct KVRasterStrokeOutliner::Geometry {
    Vec p0, c, p1;
    // (As doubles: every use of a tangent is a product.)
    Dir startTangent, endTangent;
    Vec n0, n1;
    double length = 0;
    // For curves: the control legs (c - p0, p1 - c), their lengths and cross product, which
    // both sides' control points and the joins' flatness tests need.
    double leg0Length = 0;
    double leg1Length = 0;
    double legsCross = 0;
    // Whether the sides' control points are where their end tangents meet (legs of some length,
    // not nearly parallel); then the tangents are the legs.
    bool tangentsMeet = false;
    bool curved = false;
    bool dot = false;
    bool noStartCap = false;
    bool noEndCap = false;
};

namespace {

using Geometry = KVRasterStrokeOutliner::Geometry;

double Cross(Dir a, Dir b)
{
    return a.x * b.y - a.y * b.x;
}

double Dot(Dir a, Dir b)
{
    return a.x * b.x + a.y * b.y;
}

// Fills the segment's slot field by field (a value-initialised record was cleared whole first).
void Measure(const KVRasterStrokeSegment& s, int64_t hw, Geometry& g)
{
    g.curved = s.curved;
    g.p0 = {s.x0, s.y0};
    g.p1 = {s.x1, s.y1};
    g.c = {s.cx, s.cy};   // the start where straight
    g.noStartCap = s.noStartCap;
    g.noEndCap = s.noEndCap;
    Vec chordPoints = g.p1 - g.p0;
    Dir chord = ToDir(chordPoints);
    g.length = Length(chord);
    g.dot = false;
    if (chordPoints == Vec{} && (!g.curved || g.c == g.p0)) {
        chord = {0x10000, 0};   // a zero-length segment draws a dot: two round caps
        g.dot = true;
    }
    // A tangent turned a quarter keeps its length to the last bit (x² + y² adds the same two
    // squares), so the lengths already taken serve for the offsets.
    const double chordLength = g.dot ? Length(chord) : g.length;
    if (!g.curved) {
        g.startTangent = g.endTangent = chord;
        g.n0 = g.n1 = ScaleFrom(Perp(chord), chordLength, hw);
        return;
    }
    const Dir d0 = ToDir(g.c - g.p0), d1 = ToDir(g.p1 - g.c);
    g.leg0Length = Length(d0);
    g.leg1Length = Length(d1);
    g.legsCross = Cross(d0, d1);
    const double lengths = g.leg0Length * g.leg1Length;
    g.tangentsMeet = lengths > 0 && std::abs(g.legsCross) > lengths * 1e-3;
    const bool startLeg = !(g.c == g.p0), endLeg = !(g.c == g.p1);
    g.startTangent = startLeg ? d0 : chord;
    g.endTangent = endLeg ? d1 : chord;
    g.n0 = ScaleFrom(Perp(g.startTangent), startLeg ? g.leg0Length : chordLength, hw);
    g.n1 = ScaleFrom(Perp(g.endTangent), endLeg ? g.leg1Length : chordLength, hw);
}

// kSmooth: the sides meet (nearly) where they end; kRound: an arc outside, a turn through the
// joint inside; kRoundTight: an arc outside, a straight cut inside (both ends of the inner cut lie
// in the other segment's stroke, and the stroke is convex there); kBreak: separate runs.
enum Join : uint8_t { kSmooth, kRound, kRoundTight, kBreak };
// Added to a kRound or kRoundTight join whose -offset side is the outer one.
constexpr uint8_t kMinusOuter = 4;

// Whether the segment's stroke is close to straight within `hw` of the given end: its radius of
// curvature there is at least four times the half width.
bool FlatAtEnd(const Geometry& g, bool atEnd, int64_t hw)
{
    if (!g.curved)
        return true;
    const double l = atEnd ? g.leg1Length : g.leg0Length;
    // A quadratic's radius of curvature at an end: 2 |d|^3 / |d0 x d1|.
    return 2 * l * l * l >= 4 * static_cast<double>(hw) * std::abs(g.legsCross);
}

// Emits the pieces of outlines as fill edges of the line record, written raw at the sink's place
// (prepared where they lie, so written once) and handed on a batch at a time. A batch goes on
// from chain to chain of one line record: most chains are shorter than a batch.
class Emitter {
public:
    static constexpr size_t kBatch = KVRasterStrokeOutliner::kBatch;

    explicit Emitter(KVRasterOutlineSink& out) : m_out(out), m_batch(out.Place()) {}
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    // The next chain's pieces are of this line record and half width (a batch is of one record:
    // the pieces of another are handed on first).
    void BeginChain(KVRasterFillStyle* line, int64_t hw)
    {
        m_hw = hw;
        if (line == m_line)
            return;
        Flush();
        m_line = line;
    }

    // Every coordinate of the chain's pieces lies within +-bound (a batch takes the largest of
    // its chains' bounds).
    void SetBound(int64_t bound)
    {
        m_chainBound = bound;
        m_bound = std::max(m_bound, bound);
    }

    // What is left goes to the sink.
    void Flush()
    {
        if (m_count != 0)
            m_batch = m_out.Pieces(m_count, m_bound, m_line);
        m_count = 0;
        m_bound = m_chainBound;
    }

    void Straight(Vec a, Vec b)
    {
        if (SameSubRow(a.y, b.y))
            return;   // crosses no sub-row
        KVRasterPendingEdge& s = Slot();
        s.curved = false;
        s.x0 = a.x;
        s.y0 = a.y;
        s.x1 = b.x;
        s.y1 = b.y;
        s.cx = a.x;
        s.cy = a.y;
    }

    void Curve(Vec a, Vec control, Vec b)
    {
        // (A flat curve falls out below as one whose ends share a sub-row.)
        if (control.y < std::min(a.y, b.y) || control.y > std::max(a.y, b.y)) {
            CurveAcrossExtremum(a, control, b);
            return;
        }
        if (SameSubRow(a.y, b.y))
            return;
        SetCurve(Slot(), a, control, b);
    }

    // A curve whose y turns inside it (its control point lies strictly above or below both ends),
    // split there as the edge entry splits it, the halves written straight into the batch
    // (kept apart so that the usual curve's path keeps a small frame).
    [[gnu::noinline]] void CurveAcrossExtremum(Vec a, Vec control, Vec b)
    {
        // Both ends lie on one side of the control point, so den != 0 and |num| < |den|.
        const int64_t num = a.y - control.y;
        const int64_t den = a.y - 2 * control.y + b.y;
        const int64_t t = YExtremumT16(num, den);
        const Vec q0 = Lerp16(a, control, t), q1 = Lerp16(control, b, t);
        const Vec mid = Lerp16(q0, q1, t);
        if (!SameSubRow(a.y, mid.y))
            SetCurve(Slot(), a, q0, mid);
        if (!SameSubRow(mid.y, b.y))
            SetCurve(Slot(), mid, q1, b);
    }

    static void SetCurve(KVRasterPendingEdge& s, Vec a, Vec control, Vec b)
    {
        s.curved = true;
        s.x0 = a.x;
        s.y0 = a.y;
        s.cx = control.x;
        s.cy = control.y;
        s.x1 = b.x;
        s.y1 = b.y;
    }

    // The side at -offset, from the start to the end.
    void MinusSide(const Geometry& g)
    {
        if (!g.curved) {
            Straight(g.p0 - g.n0, g.p1 - g.n1);
            return;
        }
        Curve(g.p0 - g.n0, OffsetControl(g, g.p0 - g.n0, g.p1 - g.n1), g.p1 - g.n1);
    }

    // The side at +offset, from the end back to the start.
    void PlusSide(const Geometry& g)
    {
        if (!g.curved) {
            Straight(g.p1 + g.n1, g.p0 + g.n0);
            return;
        }
        Curve(g.p1 + g.n1, OffsetControl(g, g.p0 + g.n0, g.p1 + g.n1), g.p0 + g.n0);
    }

    // Start cap: start + n0 -> start - n0.
    void StartCap(const Geometry& g)
    {
        if (g.noStartCap) {
            Straight(g.p0 + g.n0, g.p0 - g.n0);
            return;
        }
        RoundCap(g.p0, g.n0);
    }

    // End cap: end - n1 -> end + n1.
    void EndCap(const Geometry& g)
    {
        if (g.noEndCap) {
            Straight(g.p1 - g.n1, g.p1 + g.n1);
            return;
        }
        RoundCap(g.p1, -g.n1);
    }

    // The circle round `center` from center + from to center + to, turning the positive way
    // (the way every outline here winds), in pieces of at most 45°.
    void Arc(Vec center, Vec from, Vec to)
    {
        if (from == to)
            return;
        const KVRasterArcPieces::Point f{from.x, from.y}, t{to.x, to.y};
        const double r = static_cast<double>(m_hw);
        KVRasterArcPieces arc;
        if (!KVRasterArcPieces::ByTurns(f, t, r, arc))
            arc = KVRasterArcPieces::ByAngles(f, t, r);
        if (arc.count == 0) {
            // Rounding turned a nearly straight join the other way.
            Straight(center + from, center + to);
            return;
        }
        Vec a = center + from;
        for (int i = 0; i < arc.count; ++i) {
            const Vec b = i + 1 == arc.count ? center + to : center + Vec{arc.ends[i].x, arc.ends[i].y};
            Curve(a, center + Vec{arc.controls[i].x, arc.controls[i].y}, b);
            a = b;
        }
    }

private:
    // Whether two y round to the same sub-row boundary: a piece between them crosses no sub-row
    // (fill edges take their rows from their rounded end points), so it is left out here.
    static bool SameSubRow(int64_t y0, int64_t y1) { return ((y0 + 0x8000) >> 16) == ((y1 + 0x8000) >> 16); }

    // The next piece's place in the batch, the batch handed on first when it is full.
    KVRasterPendingEdge& Slot()
    {
        if (m_count == kBatch) [[unlikely]]
            Flush();
        return m_batch[m_count++];
    }

    // The control point of the side offset from the segment's start to os and from its end to oe
    // (both in the segment's own direction): where the offset tangents at the two ends meet, so
    // the side keeps the curve's end directions. Nearly straight or folding curves take the
    // control moved by the mean offset.
    static Vec OffsetControl(const Geometry& g, Vec os, Vec oe)
    {
        if (g.tangentsMeet) {
            const Dir d0 = g.startTangent, d1 = g.endTangent;
            const double s = Cross(ToDir(oe - os), d1) / g.legsCross;
            if (s > 0 && s < 4) {
                return os + Vec{Round(s * d0.x), Round(s * d0.y)};
            }
        }
        const Vec shift = (os - g.p0) + (oe - g.p1);
        return g.c + Vec{shift.x / 2, shift.y / 2};
    }

    // A cap from point + n round the apex to point - n, bulging out of the segment along n turned
    // a quarter. That is the end's outward tangent scaled to the half width: n is the same
    // tangent (or chord) turned and scaled by the same factor, and rounding half away from zero
    // is symmetric, so the turned n equals it to the last bit.
    void RoundCap(Vec point, Vec n)
    {
        const Vec t = Perp(n);
        const Vec apex = point + t;
        const Vec tt = ScaleTan(t), nt = ScaleTan(n);
        const Vec c1 = point + n + tt, c2 = apex + nt, c3 = apex - nt, c4 = point - n + tt;
        const Vec q0 = point + n, q1 = Mid(c1, c2), q3 = Mid(c3, c4), q4 = point - n;
        Curve(q0, c1, q1);
        Curve(q1, c2, apex);
        Curve(apex, c3, q3);
        Curve(q3, c4, q4);
    }

    KVRasterOutlineSink& m_out;
    KVRasterPendingEdge* m_batch;
    KVRasterFillStyle* m_line = nullptr;
    int64_t m_hw = 0;
    int64_t m_bound = 0;
    int64_t m_chainBound = 0;
    size_t m_count = 0;
};

// The -offset side is the outer one where the path turns towards +offset (and at a reversal).
bool MinusIsOuter(const Geometry& g, const Geometry& h)
{
    const double cross = Cross(g.endTangent, h.startTangent);
    return cross > 0 || (cross == 0 && Dot(g.endTangent, h.startTangent) < 0);
}

// The minus side's join from the end of g to the start of h (going forward).
[[gnu::always_inline]] inline void JoinMinus(Emitter& emit, const Geometry& g, const Geometry& h, uint8_t join)
{
    const Vec b = g.p1;
    if (join == kSmooth) {
        emit.Straight(b - g.n1, b - h.n0);
    } else if (join & kMinusOuter) {
        emit.Arc(b, -g.n1, -h.n0);
    } else if (join == kRoundTight) {
        emit.Straight(b - g.n1, b - h.n0);
    } else {
        emit.Straight(b - g.n1, b);
        emit.Straight(b, b - h.n0);
    }
}

// The plus side's join from the start of h back to the end of g.
[[gnu::always_inline]] inline void JoinPlus(Emitter& emit, const Geometry& g, const Geometry& h, uint8_t join)
{
    const Vec b = g.p1;
    if (join == kSmooth) {
        emit.Straight(b + h.n0, b + g.n1);
    } else if (!(join & kMinusOuter)) {
        emit.Arc(b, h.n0, g.n1);
    } else if ((join & ~kMinusOuter) == kRoundTight) {
        emit.Straight(b + h.n0, b + g.n1);
    } else {
        emit.Straight(b + h.n0, b);
        emit.Straight(b, b + g.n1);
    }
}

// One run of joined segments as one closed outline: the -offset side forward, the end cap, the
// +offset side back and the start cap, a lone segment too (in the outline's order each piece
// starts where the one before ended, so pieces of one direction join into one edge).
// joins[j] is the join after run[j].
void EmitRun(Emitter& emit, const Geometry* run, const uint8_t* joins, size_t length)
{
    for (size_t j = 0; j < length; ++j) {
        emit.MinusSide(run[j]);
        if (j + 1 < length)
            JoinMinus(emit, run[j], run[j + 1], joins[j]);
    }
    emit.EndCap(run[length - 1]);
    for (size_t j = length; j-- > 0;) {
        emit.PlusSide(run[j]);
        if (j > 0)
            JoinPlus(emit, run[j - 1], run[j], joins[j - 1]);
    }
    emit.StartCap(run[0]);
}

} // namespace

KVRasterStrokeOutliner::KVRasterStrokeOutliner() = default;
KVRasterStrokeOutliner::~KVRasterStrokeOutliner() = default;

template <class Emitter>
void KVRasterStrokeOutliner::OutlineChain(const KVRasterStrokeSegment* segments, size_t count, Emitter& emit)
{
    const int64_t hw = int64_t(segments[0].width) << 15;
    emit.BeginChain(segments[0].line, hw);
    const size_t m = count;
    if (m_geometry.size() < m)
        m_geometry.resize(m);
    // Every piece lies within the segments' ends' reach plus 1.5 half widths (caps' control
    // points, arcs' at 1.09) or a side's control point (at most four control legs from its
    // start's offset point, or a leg and a half width from the control point), with room for
    // rounding.
    // (Each segment ends where the next starts: the starts and the last end are all the ends.)
    int64_t reach = 0;
    auto reachOf = [&reach](Vec p) {
        for (int64_t v : {p.x, p.y})
            reach = std::max(reach, v < 0 ? -v : v);
    };
    double legs = 0;
    for (size_t i = 0; i < m; ++i) {
        Geometry& s = m_geometry[i];
        Measure(segments[i], hw, s);
        reachOf(s.p0);
        if (s.curved)
            legs = std::max({legs, s.leg0Length, s.leg1Length});
    }
    reachOf(m_geometry[m - 1].p1);
    const double bound = static_cast<double>(reach) + 4 * legs + 2 * static_cast<double>(hw) + 16;
    emit.SetBound(bound < 0x1p62 ? static_cast<int64_t>(bound) : INT64_MAX);
    const std::vector<Geometry>& g = m_geometry;

    // The join between a and the segment b after it. A sharp turn is joined only where the smooth
    // stretch on each side is at least the stroke's width long, so the round join's full disc is
    // covered.
    auto smooth = [](const Geometry& a, const Geometry& b) {
        const Vec gap = a.n1 - b.n0;
        // (The gap first: it rules out most sharp joins with two integer tests.)
        return std::abs(gap.x) <= kSmoothGap && std::abs(gap.y) <= kSmoothGap && !a.dot && !b.dot &&
               Dot(a.endTangent, b.startTangent) > 0;
    };
    const bool closed = m >= 2 && g[m - 1].p1 == g[0].p0;
    // Every entry is written below (the runs may add copies past m).
    m_joins.resize(m);
    if (m_before.size() < m)
        m_before.resize(m);
    // (Through plain pointers: a join's byte stored could be any object's, so the vectors' own
    // pointers would be read again after every store.)
    const Geometry* const seg = m_geometry.data();
    uint8_t* const kinds = m_joins.data();
    double* const ending = m_before.data();
    // Forward: each join's first guess, and the smooth stretch's length ending at each segment's
    // end (the join before a segment is known when it is reached).
    double before = 0;
    for (size_t i = 0; i < m; ++i) {
        before = seg[i].length + (i > 0 && kinds[i - 1] == kSmooth ? before : 0);
        ending[i] = before;
        if (i + 1 < m)
            kinds[i] = smooth(seg[i], seg[i + 1]) ? kSmooth : kRound;
    }
    kinds[m - 1] = !closed ? kBreak : smooth(seg[m - 1], seg[0]) ? kSmooth : kRound;
    size_t firstBreak = closed ? m : m - 1;
    const double minimum = 2.0 * static_cast<double>(hw);
    // The sharp join after segment i, given the next segment b and the smooth stretch's length
    // starting at its start.
    auto classify = [&](size_t i, const Geometry& b, double afterNext) {
        uint8_t& join = kinds[i];
        if (join != kRound)
            return;
        const Geometry& a = seg[i];
        if (a.dot || b.dot || (a.noEndCap && b.noStartCap) || ending[i] < minimum || afterNext < minimum) {
            join = kBreak;
            firstBreak = std::min(firstBreak, i);
            return;
        }
        if (a.length >= minimum && b.length >= minimum && FlatAtEnd(a, true, hw) && FlatAtEnd(b, false, hw))
            join = kRoundTight;
        // Both sides' joins ask which side is outer: worked out once.
        if (MinusIsOuter(a, b))
            join = static_cast<uint8_t>(join | kMinusOuter);
    };
    // Backward: the stretch starting at each segment's start (a closed chain's stretches are
    // counted as if it were open at its first segment), each join classified as the one after it
    // is known.
    double after = 0;
    for (size_t i = m; i-- > 0;) {
        if (i + 1 < m)
            classify(i, seg[i + 1], after);
        after = seg[i].length + (i + 1 < m && kinds[i] == kSmooth ? after : 0);
    }
    if (closed)
        classify(m - 1, seg[0], after);

    // A run whose joins all hold is closed: two loops, no caps.
    if (closed && firstBreak == m) {
        // i mod m for i < 2m (a division per use cost more than the rest of a join).
        auto wrap = [m](size_t i) { return i >= m ? i - m : i; };
        for (size_t i = 0; i < m; ++i) {
            emit.MinusSide(g[i]);
            JoinMinus(emit, g[i], g[wrap(i + 1)], m_joins[i]);
        }
        for (size_t i = m; i-- > 0;) {
            emit.PlusSide(g[i]);
            const size_t prev = wrap(i + m - 1);
            JoinPlus(emit, g[prev], g[i], m_joins[prev]);
        }
        return;
    }
    // Open runs, starting after a break. A closed chain's last run may go on past its end: the
    // segments up to its first break are repeated there (a few copies cost less than wrapping
    // every index of the run), so every run is indexed directly.
    const size_t start = closed && firstBreak + 1 < m ? firstBreak + 1 : 0;
    if (start != 0) {
        if (m_geometry.size() < m + start)
            m_geometry.resize(m + start);
        std::copy_n(m_geometry.begin(), start, m_geometry.begin() + static_cast<ptrdiff_t>(m));
        m_joins.resize(m + start);
        std::copy_n(m_joins.begin(), start, m_joins.begin() + static_cast<ptrdiff_t>(m));
    }
    const Geometry* geometry = m_geometry.data();
    const uint8_t* joinList = m_joins.data();
    size_t runFirst = 0;
    for (size_t k = 0; k < m; ++k) {
        if (joinList[start + k] != kBreak && k + 1 < m)
            continue;
        // The run is k - runFirst + 1 segments, from position runFirst to k.
        EmitRun(emit, geometry + start + runFirst, joinList + start + runFirst, k - runFirst + 1);
        runFirst = k + 1;
    }
}

void KVRasterStrokeOutliner::Outline(const KVRasterStrokeSegment* segments, size_t count, KVRasterOutlineSink& sink)
{
    Emitter emit(sink);
    for (size_t i = 0; i < count;) {
        size_t next = i + 1;
        while (next < count && !segments[next].chainStart)
            ++next;
        OutlineChain(segments + i, next - i, emit);
        i = next;
    }
    emit.Flush();
}

KVRasterArcPieces KVRasterArcPieces::ByAngles(Point from, Point to, double r)
{
    KVRasterArcPieces arc;
    const double a0 = std::atan2(static_cast<double>(from.y), static_cast<double>(from.x));
    const double a1 = std::atan2(static_cast<double>(to.y), static_cast<double>(to.x));
    double sweep = a1 - a0;
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    if (sweep > 1.5 * std::numbers::pi)
        return arc;
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 4) - 1e-9)));
    const double step = sweep / pieces;
    const double rc = r / std::cos(step / 2);
    for (int i = 1; i <= pieces; ++i) {
        const double mid = a0 + step * (i - 0.5);
        arc.controls[i - 1] = {Round(rc * std::cos(mid)), Round(rc * std::sin(mid))};
        const double angle = a0 + step * i;
        if (i < pieces)
            arc.ends[i - 1] = {Round(r * std::cos(angle)), Round(r * std::sin(angle))};
    }
    arc.count = pieces;
    return arc;
}

namespace {

// An arc's start v scaled to the radius, the tangent t of half a piece's turn and a piece's
// turn (cosine c2, sine s2).
struct Turn {
    double vx, vy, t, c2, s2;
};

// The pieces' controls and the ends between them, rounded into arc (kPieces of them, or `pieces`
// where kPieces is 0); returns the largest distance of any from its rounded value.
template <int kPieces>
[[gnu::always_inline]] inline double PlacePieces(Turn turn, int pieces, KVRasterArcPieces& arc)
{
    const int count = kPieces != 0 ? kPieces : pieces;
    const double t = turn.t, c2 = turn.c2, s2 = turn.s2;
    double vx = turn.vx, vy = turn.vy, worst = 0;
    for (int i = 0; i < count; ++i) {
        const double cx = vx - t * vy, cy = vy + t * vx;
        worst = std::max(worst, std::max(RoundGap(cx, arc.controls[i].x), RoundGap(cy, arc.controls[i].y)));
        if (i + 1 < count) {
            const double nx = vx * c2 - vy * s2, ny = vx * s2 + vy * c2;
            vx = nx;
            vy = ny;
            worst = std::max(worst, std::max(RoundGap(vx, arc.ends[i].x), RoundGap(vy, arc.ends[i].y)));
        }
    }
    return worst;
}

} // namespace

// The same points as ByAngles without its library calls: each piece's control lies along the
// start turned by half a piece (its offset from the start's direction is t = the tangent of that
// half turn, so no cosine divides the radius), each end along the start turned by whole pieces.
// t comes from half-angle formulas on the ends' cross and dot products where the arc takes one,
// two or four pieces, from a cubic's root where it takes three (away from where the count
// changes), else from one atan2 of them and the series. All of it lands within about 1e-14 of
// the exact values relative to the radius, so where every coordinate lies further than 2^-33 of
// the radius from where rounding changes (and the piece count and the straight case are as far
// from changing), both round alike. False where that does not hold: the caller then takes the
// angles.
bool KVRasterArcPieces::ByTurns(Point from, Point to, double r, KVRasterArcPieces& arc)
{
    constexpr double kPi = std::numbers::pi;
    constexpr double kMargin = 0x1p-30;
    const double fx = static_cast<double>(from.x), fy = static_cast<double>(from.y);
    const double tx = static_cast<double>(to.x), ty = static_cast<double>(to.y);
    const double cross = fx * ty - fy * tx, dot = fx * tx + fy * ty;
    // The start scaled to the radius, and the points' distance from where rounding changes that
    // settles them: the controls lie at most 1/cos(22.5°) of the radius out, under twice.
    const double scale = r / Root(fx * fx + fy * fy);
    const double settled = 0.5 - r * 0x1p-32;
    int pieces;
    double t;
    if (dot > 0 && cross > dot * 0x1p-28 && cross < dot * (1 - 0x1p-26)) {
        // Under 45° less 2^-27: one piece, half the turn.
        t = cross / (Root(dot * dot + cross * cross) + dot);
        const double cx = scale * (fx - t * fy), cy = scale * (fy + t * fx);
        if (!(std::max(RoundGap(cx, arc.controls[0].x), RoundGap(cy, arc.controls[0].y)) < settled))
            return false;
        arc.count = 1;
        return true;
    }
    double c2, s2;
    const bool two = cross > dot * (1 + 0x1p-26) && dot > cross * 0x1p-26;
    if (two || (dot < 0 && -dot > cross * (1 + 0x1p-26) && cross > -dot * 0x1p-26)) {
        // Between 45° and 90° or between 135° and 180°, 2^-27 from each: two or four pieces.
        // The tangent of half the turn (no cancellation on either side of 90°), halved again
        // for four; a piece turns by q, whose cosine is 1/sec, and its control by half of it.
        const double l = Root(dot * dot + cross * cross);
        double q = two ? cross / (l + dot) : (l - dot) / cross;
        if (!two)
            q = q / (1 + Root(1 + q * q));
        const double sec = Root(1 + q * q);
        pieces = two ? 2 : 4;
        t = q / (1 + sec);
        c2 = 1 / sec;
        s2 = q * c2;
    } else if (dot < 0 && cross > -dot * (1 + 0x1p-26) && -dot > cross * 0x1p-26) {
        // Between 90° and 135°, 2^-27 from either: three pieces. A piece's cosine c solves
        // 4c^3 - 3c = cos of the turn, with slope 3 to 6 over c in [cos 45°, cos 30°]; four
        // Newton steps from the line through the ends settle it to the last bits.
        const double cosTurn = dot / Root(dot * dot + cross * cross);
        double c = 0.8660254037844386 + cosTurn * 0.22417;
        for (int i = 0; i < 4; ++i)
            c -= (4 * c * c * c - 3 * c - cosTurn) / (12 * c * c - 3);
        pieces = 3;
        c2 = c;
        s2 = Root(1 - c * c);
        t = s2 / (1 + c);
    } else {
        double sweep = std::atan2(cross, dot);
        if (std::abs(sweep) < kMargin)
            return false;
        if (sweep < 0)
            sweep += 2 * kPi;
        if (std::abs(sweep - 1.5 * kPi) < kMargin)
            return false;
        arc.count = 0;
        if (sweep > 1.5 * kPi)
            return true;
        // The count is the ceiling of quarters (positive here): it must not change within the margin.
        const double quarters = sweep / (kPi / 4) - 1e-9;
        const int whole = static_cast<int>(quarters);
        if (quarters - whole < kMargin || whole + 1 - quarters < kMargin)
            return false;
        pieces = std::max(1, whole + 1);
        // Half a piece's turn is at most 22.5°, where these series end below 1e-18.
        const double h = sweep / (2 * pieces), h2 = h * h;
        const double sh = h * (1 - h2 / 6 * (1 - h2 / 20 * (1 - h2 / 42 * (1 - h2 / 72 * (1 - h2 / 110 * (1 - h2 / 156))))));
        const double ch = 1 - h2 / 2 * (1 - h2 / 12 * (1 - h2 / 30 * (1 - h2 / 56 * (1 - h2 / 90 * (1 - h2 / 132 * (1 - h2 / 182))))));
        t = sh / ch;
        c2 = ch * ch - sh * sh;
        s2 = 2 * ch * sh;
    }
    // The usual counts unrolled (no count kept, no turn past the last piece).
    const Turn turn{scale * fx, scale * fy, t, c2, s2};
    double worst;
    switch (pieces) {
    case 2:
        worst = PlacePieces<2>(turn, pieces, arc);
        break;
    case 3:
        worst = PlacePieces<3>(turn, pieces, arc);
        break;
    case 4:
        worst = PlacePieces<4>(turn, pieces, arc);
        break;
    default:
        worst = PlacePieces<0>(turn, pieces, arc);
        break;
    }
    if (!(worst < settled))
        return false;
    arc.count = pieces;
    return true;
}
