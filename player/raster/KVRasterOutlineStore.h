// Stroke outlines kept from one pass for the next. A player draws the same shapes frame after
// frame, and an outline's prepared pieces depend only on the segments it was made from and the
// limits it was prepared within: a group of segments exactly equal to one kept from the pass
// before (and prepared within the same limits) takes that group's pieces and their numbering
// instead of being outlined again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/raster/KVRasterPendingEdge.h"
#include "player/raster/KVRasterStrokeOutliner.h"

// An edge of a list of pieces, numbered among the list's own: its rows and its first piece.
struct KVRasterLocalEdge {
    // Left unset: lists are grown ahead of the edges numbered into them.
    KVRasterLocalEdge() {}
    KVRasterLocalEdge(int32_t f, int32_t e, uint32_t piece) : first(f), end(e), firstPiece(piece) {}
    int32_t first;
    int32_t end;
    uint32_t firstPiece;
};

class KVRasterOutlineStore {
public:
    // What preparing reads of the pass, as words.
    using Limits = std::array<int64_t, 6>;
    // Writers at most (each worker writes what it outlines into its own area).
    static constexpr int kWriters = 16;
    // Pieces kept at most for one pass; a pass that keeps more keeps nothing.
    static constexpr size_t kMostPieces = size_t(1) << 18;

    // A group's outline as kept: its prepared pieces, numbered from `edgeBase` in the list they were
    // made in (where the first lay at `pieceBase`), its edges and their crossings.
    struct Kept {
        const KVRasterPendingEdge* pieces;
        size_t pieceCount;
        const KVRasterLocalEdge* edges;
        size_t edgeCount;
        int64_t crossings;
        uint32_t pieceBase;
        uint32_t edgeBase;
    };

    // A cheap hash of a group: its count and its first and last segments' ends (the equality
    // test compares every byte).
    static uint64_t Hash(const KVRasterStrokeSegment* segments, size_t count);

    // Starts a pass's outlining (no writer busy): what the last pass kept is what this one may
    // take, and nothing is kept for the next yet.
    void BeginPass();
    // The kept group equal to segments[0..count) prepared within `limits`, or false. Tried first
    // where the writer's last match was followed, then by hash.
    bool Find(int writer, const KVRasterStrokeSegment* segments, size_t count, const Limits& limits, uint64_t hash,
              Kept& kept);
    // Notes a group outlined in this pass into the writer's list: its segments (copied), and its
    // pieces and edges from pieceBase and edgeBase of the list, which the store takes whole when
    // the list is done (Take), so that nothing is copied.
    void Keep(int writer, const KVRasterStrokeSegment* segments, size_t count, const Limits& limits, uint64_t hash,
              size_t pieceBase, size_t pieceCount, size_t edgeBase, size_t edgeCount, int64_t crossings);
    // Room for the writer to note `segments` more (grown once where a pass holds more than the last).
    void Reserve(int writer, size_t segments)
    {
        std::vector<SegmentBytes>& kept = m_writing[writer].segments;
        kept.reserve(kept.size() + segments);
    }
    // Whether the writer has groups noted in its list.
    bool Keeping(int writer) const { return !m_writing[writer].waiting.empty(); }
    // Takes the writer's list (its pieces and edges, stepped and no longer needed) for the groups
    // noted in it, and leaves in its place storage that the store no longer reads.
    void Take(int writer, std::vector<KVRasterPendingEdge>& pieces, std::vector<KVRasterLocalEdge>& edges);
    // The groups noted in the writer's list are not kept (its pieces went elsewhere).
    void Forget(int writer) { m_writing[writer].waiting.clear(); }

private:
    struct Entry {
        Limits limits;
        uint64_t hash;
        int64_t crossings;
        uint32_t area;
        uint32_t chunk;
        uint32_t segmentFirst, segmentCount;
        uint32_t pieceFirst, pieceCount;
        uint32_t edgeFirst, edgeCount;
    };
    // A list's pieces and edges as taken.
    struct Chunk {
        std::vector<KVRasterPendingEdge> pieces;
        std::vector<KVRasterLocalEdge> edges;
    };
    // A segment as the bytes it is compared by (copied without constructing a segment).
    struct SegmentBytes {
        alignas(KVRasterStrokeSegment) unsigned char bytes[sizeof(KVRasterStrokeSegment)];
    };
    // One writer's groups of a pass, in the order written.
    struct Area {
        std::vector<SegmentBytes> segments;
        std::vector<Chunk> chunks;
        std::vector<Entry> entries;
        // Groups noted in the list not yet taken.
        std::vector<Entry> waiting;
        size_t pieces = 0;
    };
    bool Matches(const Entry& e, const KVRasterStrokeSegment* segments, size_t count, const Limits& limits,
                 uint64_t hash) const;
    Kept KeptOf(const Entry& e) const;

    // What this pass writes, and what the last pass wrote (read only).
    Area m_writing[kWriters];
    Area m_kept[kWriters];
    // Each writer's storage no longer read, handed back to its lists.
    std::vector<Chunk> m_free[kWriters];
    // The kept entries of every area in order, and a table of them by hash (index + 1; 0 empty).
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_table;
    // Where each writer looks first: the entry after its last match.
    size_t m_next[kWriters] = {};
};
