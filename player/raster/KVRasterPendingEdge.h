// A fill edge waiting to be stepped into rows: prepared by the rasterizer, or written raw by the
// stroke outliner (points and `curved` only) and prepared where it lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct KVRasterFillStyle;

// Oriented downwards, waiting to be stepped into rows rowFirst..rowEnd - 1, with what its
// crossings toggle. Prepared without touching the pass (workers prepare their own outline
// edges); queued in order, which counts it, gives its kind and numbers its edge.
struct KVRasterPendingEdge {
    // Left unset: every field is written where an edge is prepared in place.
    KVRasterPendingEdge() {}
    int64_t x0, y0, cx, cy, x1, y1;
    KVRasterFillStyle* fillA;
    KVRasterFillStyle* fillB;
    int32_t rowFirst, rowEnd;
    uint32_t edge;   // the table's number of the edge
    int32_t skip;    // the edge's rows above this piece (an edge may be several pieces)
    int8_t direction;
    uint8_t flags;
    bool curved;

    // Direction and flags as one word, as a crossing kind keeps them.
    uint16_t Mode() const
    {
        static_assert(offsetof(KVRasterPendingEdge, flags) == offsetof(KVRasterPendingEdge, direction) + 1, "one word");
        uint16_t mode;
        std::memcpy(&mode, &direction, sizeof mode);
        return mode;
    }
};
