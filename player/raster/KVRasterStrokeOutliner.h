// Stroke outlines: a chain of connected segments of one line style becomes closed non-zero fill
// outlines (offset sides, round joins and caps), as few as the joins allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/raster/KVRasterEdge.h"
#include "player/raster/KVRasterPendingEdge.h"

// One stroked segment in 16.16 sub-pixels (control = start when straight).
struct KVRasterStrokeSegment {
    int64_t x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
    KVRasterFillStyle* line = nullptr;
    int32_t width = 0;   // sub-pixels
    bool curved = false;
    bool noStartCap = false;
    bool noEndCap = false;
    // Starts a new chain: it does not begin where the segment before it ended with the same
    // line record and width.
    bool chainStart = true;

    // Points and caps from an input piece (a straight one keeps its start as control point).
    void SetPiece(const KVRasterEdgeWide& e, bool isCurved)
    {
        x0 = e.x0;
        y0 = e.y0;
        cx = isCurved ? e.cx : e.x0;
        cy = isCurved ? e.cy : e.y0;
        x1 = e.x1;
        y1 = e.y1;
        curved = isCurved;
        noStartCap = e.noStartCap != 0;
        noEndCap = e.noEndCap != 0;
    }
};

// Takes the pieces of outlines as they are made, a few at a time, where they are written: the
// outliner writes each piece's points and `curved` (a straight one's control is its start) at the
// sink's place, which has room for KVRasterStrokeOutliner::kBatch pieces.
class KVRasterOutlineSink {
public:
    virtual KVRasterPendingEdge* Place() = 0;
    // Takes the `count` pieces written at the place, non-zero edges of the line record `line`,
    // every coordinate within +-bound; returns the place for the next.
    virtual KVRasterPendingEdge* Pieces(size_t count, int64_t bound, KVRasterFillStyle* line) = 0;

protected:
    ~KVRasterOutlineSink() = default;
};

// A round join's arc about the origin from `from` to `to`, turning the positive way, as quadratic
// pieces of at most 45° (at most 270° in all): each piece's control point, and the ends between
// pieces (the last piece ends at `to`). No pieces where the arc is drawn straight (rounding turned
// a nearly straight join the other way).
struct KVRasterArcPieces {
    // Left unset: an arc is made for every round join, and only its first `count` pieces are set
    // or read.
    struct Point {
        int64_t x, y;
    };
    static constexpr int kMost = 6;
    int count = 0;
    Point controls[kMost];
    Point ends[kMost - 1];

    // The pieces from the angles of the arc's ends (radius r): these define the outline.
    static KVRasterArcPieces ByAngles(Point from, Point to, double r);
    // The same pieces without trigonometric calls where that is sure to give them to the last
    // bit; false where it is not (then ByAngles gives them).
    static bool ByTurns(Point from, Point to, double r, KVRasterArcPieces& out);
};

class KVRasterStrokeOutliner {
public:
    KVRasterStrokeOutliner();
    KVRasterStrokeOutliner(const KVRasterStrokeOutliner&) = delete;
    KVRasterStrokeOutliner& operator=(const KVRasterStrokeOutliner&) = delete;
    ~KVRasterStrokeOutliner();

    // Hands the outlines of the chains in segments[0..count) (a chain starts at the first segment
    // and at each one marked chainStart; each segment of a chain starts where the one before it
    // ended) to `sink`, a batch of pieces at a time (a batch may hold pieces of several chains):
    // non-zero edges of each chain's line record, curves split at their y-extrema. Where two
    // segments meet at a sharp turn and either is shorter than the stroke is wide, or where they
    // carry no caps, a chain is outlined as separate runs.
    void Outline(const KVRasterStrokeSegment* segments, size_t count, KVRasterOutlineSink& sink);

    // A segment's points, tangents and offsets (defined with the outliner's code).
    struct Geometry;
    // Pieces handed to the sink together, at most.
    static constexpr size_t kBatch = 32;

private:
    // One chain's pieces into the emitter's batch (a template only to keep the emitter, a type of
    // the outliner's code alone, local to it: that code's calls are inlined as before).
    template <class Emitter>
    void OutlineChain(const KVRasterStrokeSegment* segments, size_t count, Emitter& emit);

    // Scratch kept from chain to chain.
    std::vector<Geometry> m_geometry;
    std::vector<uint8_t> m_joins;
    std::vector<double> m_before;
};
