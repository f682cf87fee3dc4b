// The fill edges of one pass with their crossings, one per sub-row stored edge by edge, and an index
// of the edges by the sub-row they start in; storage is kept from pass to pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct KVRasterFillStyle;

// What a crossing toggles. Every crossing of one edge (and of the edges that share fills,
// direction and rule) names the same kind.
struct KVRasterCrossingKind {
    KVRasterFillStyle* fillA = nullptr;
    KVRasterFillStyle* fillB = nullptr;
    int8_t direction = 0;   // +1 the edge runs down, -1 up
    uint8_t flags = 0;      // edge flags (bit 1: non-zero winding)
    // The pass's dense numbers of fillA and fillB (-1 for none), set by AddKind: walks keep
    // their toggle counters in flat arrays indexed by them.
    int32_t slotA = -1;
    int32_t slotB = -1;

    // Direction and flags as one word, as they lie in memory: written and compared at once, a
    // later wider read of them does not wait on two narrow stores.
    uint16_t Mode() const
    {
        uint16_t mode;
        std::memcpy(&mode, &direction, sizeof mode);
        return mode;
    }
    void SetMode(uint16_t mode) { std::memcpy(&direction, &mode, sizeof mode); }

    bool operator==(const KVRasterCrossingKind& o) const
    {
        return fillA == o.fillA && fillB == o.fillB && Mode() == o.Mode();
    }
};
static_assert(offsetof(KVRasterCrossingKind, flags) == offsetof(KVRasterCrossingKind, direction) + 1,
              "direction and flags make one word");

// An edge's crossing of one sub-row: where, and which edge (GetEdgeKind gives its kind).
struct KVRasterCrossing {
    int32_t x = 0;      // 16.16 sub-pixels
    uint32_t edge = 0;  // the pass's number of the edge
};

// Each edge crosses every sub-row from its first to before its end once; its crossings' x are
// stored together (EdgeXs), so a walk that keeps its edges in x order reads each edge's next x
// in turn. Sub-rows order crossings by x, then by edge number (the order edges were added).
class KVRasterCrossingTable {
public:
    // A pass that would need more crossings than this refuses further edges rather than
    // exhausting memory.
    static constexpr int64_t kMaxCrossings = int64_t(1) << 24;
    // The index counts, every 2^kBlockShift sub-rows, the edges that go on across that sub-row.
    static constexpr int kBlockShift = 4;
    // Edges that cross more sub-rows than this are long, and listed apart: a shorter edge that
    // crosses a sub-row started within this many sub-rows up to it.
    static constexpr int kShortRows = 64;
    // Crossings past the last edge's that a reader may load (and ignore): the edge cursor reads
    // an edge's next sub-rows in one load without checking where they end.
    static constexpr int kReadPast = 4;
    // Each edge's crossings are followed by one of this x, which BuildIndex writes: a reader that
    // steps an edge on to the sub-row after its last reads it there.
    static constexpr int32_t kEndedX = INT32_MAX;

    // The rows an edge crosses and where its crossings are stored.
    struct EdgeRows {
        int32_t first;
        int32_t end;
        int64_t offset;
    };
    // An edge in the index of starting edges, with what a walk needs to take it up (its first
    // crossing is at offset).
    struct Start {
        uint32_t edge;
        int32_t end;
        int64_t offset;
    };

    // n sub-rows, no edges.
    void SetHeadCount(int n);
    int GetHeadCount() const { return m_headCount; }
    // No edges or kinds; storage stays for the next pass.
    void Clear();
    // Counts n crossings against the pass's limit before the edge is added; false when they
    // would pass it.
    bool Reserve(int64_t n)
    {
        if (!HasRoom(n))
            return false;
        m_count += n;
        return true;
    }
    // Room for n more crossings in this pass.
    bool HasRoom(int64_t n) const { return m_count + n <= kMaxCrossings; }
    // Whether `edges` more edges with `crossings` crossings fit the storage as it is, so that
    // adding them moves nothing that threads stepping earlier edges read. Each edge also takes
    // its ended slot.
    bool FitsInPlace(size_t edges, int64_t crossings) const
    {
        return m_edgeKinds.size() + edges <= m_edgeKinds.capacity() &&
               m_edgeRows.size() + edges <= m_edgeRows.capacity() &&
               static_cast<size_t>(m_edgeTotal + crossings) + edges <= m_xsCapacity;
    }
    // Storage for n more edges.
    void ReserveEdges(size_t n)
    {
        m_edgeKinds.reserve(m_edgeKinds.size() + n);
        m_edgeRows.reserve(m_edgeRows.size() + n);
    }
    int64_t GetCount() const { return m_count; }

    // The index of a kind, shared with a recent equal one (edges of one outline mostly agree).
    uint32_t AddKind(const KVRasterCrossingKind& kind)
    {
        // An outline's edges mostly alternate between two kinds (down and up).
        const size_t n = m_kinds.size();
        if (n >= 1 && m_kinds[n - 1] == kind)
            return static_cast<uint32_t>(n - 1);
        if (n >= 2 && m_kinds[n - 2] == kind)
            return static_cast<uint32_t>(n - 2);
        return AddKindFurther(kind);
    }
    const KVRasterCrossingKind& GetKind(uint32_t index) const { return m_kinds[index]; }
    const KVRasterCrossingKind* GetKinds() const { return m_kinds.data(); }
    size_t GetKindCount() const { return m_kinds.size(); }

    // Numbers a fill edge of `kind` that crosses sub-rows first..end - 1 (counted by Reserve);
    // edges are numbered in the order they are added.
    uint32_t AddEdge(uint32_t kind, int32_t first, int32_t end)
    {
        m_edgeKinds.push_back(kind);
        m_edgeRows.push_back({first, end, m_edgeTotal});
        m_edgeTotal += end - first + 1;
        return static_cast<uint32_t>(m_edgeKinds.size() - 1);
    }
    // AddEdge for each of `count` edges (each with `first` and `end`) in turn, its kind from
    // kindOf(edge): the records are grown once and written in place.
    template <class Edge, class KindOf>
    void AddEdges(const Edge* edges, size_t count, KindOf&& kindOf)
    {
        const size_t base = m_edgeKinds.size();
        m_edgeKinds.resize(base + count);
        m_edgeRows.resize(base + count);
        uint32_t* const kinds = m_edgeKinds.data() + base;
        EdgeRows* const rows = m_edgeRows.data() + base;
        int64_t total = m_edgeTotal;
        for (size_t i = 0; i < count; ++i) {
            const Edge& edge = edges[i];
            kinds[i] = kindOf(edge);
            rows[i] = {edge.first, edge.end, total};
            total += edge.end - edge.first + 1;
        }
        m_edgeTotal = total;
    }
    int64_t GetEdgeCount() const { return static_cast<int64_t>(m_edgeKinds.size()); }
    const uint32_t* GetEdgeKinds() const { return m_edgeKinds.data(); }
    const EdgeRows& GetEdgeRows(uint32_t edge) const { return m_edgeRows[edge]; }

    // Makes room for the crossings of every edge added; then threads may write the crossings of
    // different edges at the same time.
    void PrepareCrossings();
    int32_t* EdgeXs(uint32_t edge) { return m_xs.get() + m_edgeRows[edge].offset; }
    const int32_t* EdgeXs(uint32_t edge) const { return m_xs.get() + m_edgeRows[edge].offset; }

    // Builds the index over every edge added (once their crossings are written and before the
    // walks read it).
    void BuildIndex();
    // The edges that start in a sub-row, in the order they were added.
    const Start* StartsBegin(int row) const { return m_starts.data() + m_startOffset[static_cast<size_t>(row)]; }
    const Start* StartsEnd(int row) const { return m_starts.data() + m_startOffset[static_cast<size_t>(row) + 1]; }
    const int32_t* Crossings() const { return m_xs.get(); }
    // The long edges, in the order added.
    const uint32_t* LongEdgesBegin() const { return m_longEdges.data(); }
    const uint32_t* LongEdgesEnd() const { return m_longEdges.data() + m_longEdges.size(); }
    // How many edges started above sub-row block << kBlockShift and cross it.
    int64_t GoingOnCount(int block) const
    {
        return int64_t(m_startOffset[static_cast<size_t>(block) << kBlockShift]) - m_endsBefore[static_cast<size_t>(block)];
    }

    // Styles named by the pass's kinds get dense numbers 0..GetStyleCount() - 1.
    int GetStyleCount() const { return static_cast<int>(m_slotCount); }
    // The number of a style, or -1 when no kind names it (no crossing toggles it).
    int32_t SlotOf(const KVRasterFillStyle* style) const;
    // The style of each number, and its key as BuildIndex found it.
    KVRasterFillStyle* const* SlotStyles() const { return m_slotStyles.data(); }
    const int32_t* SlotKeys() const { return m_slotKeys.data(); }

private:
    // AddKind past the last two kinds.
    uint32_t AddKindFurther(const KVRasterCrossingKind& kind);
    int32_t AddSlot(KVRasterFillStyle* style);

    int m_headCount = 0;
    std::vector<KVRasterCrossingKind> m_kinds;
    std::vector<uint32_t> m_edgeKinds;
    std::vector<EdgeRows> m_edgeRows;
    // Crossings of every edge; the first m_stored entries belong to edges stepped earlier in the pass.
    std::unique_ptr<int32_t[]> m_xs;
    size_t m_xsCapacity = 0;
    int64_t m_stored = 0;
    int64_t m_edgeTotal = 0;
    // The index, built over the first m_indexedEdges edges.
    int64_t m_indexedEdges = -1;
    std::vector<uint32_t> m_startOffset;
    std::vector<Start> m_starts;
    // The edges that end at or above sub-row block << kBlockShift, by block.
    std::vector<uint32_t> m_endsBefore;
    std::vector<uint32_t> m_longEdges;
    // Open-addressed map from style to its number; entries of earlier passes carry an older stamp.
    struct SlotEntry {
        const KVRasterFillStyle* style = nullptr;
        uint32_t stamp = 0;
        int32_t slot = -1;
    };
    std::vector<SlotEntry> m_slots;
    std::vector<KVRasterFillStyle*> m_slotStyles;
    std::vector<int32_t> m_slotKeys;
    size_t m_slotCount = 0;
    uint32_t m_slotStamp = 1;
    int64_t m_count = 0;
};
