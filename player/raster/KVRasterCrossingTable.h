// Per-sub-row arrays of edge crossings for one pass; their storage is kept from pass to pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KVRasterFillStyle;

// What a crossing toggles. Every crossing of one edge (and of the edges that share fills,
// direction and rule) names the same kind, so a crossing itself is only eight bytes.
struct KVRasterCrossingKind {
    KVRasterFillStyle* fillA = nullptr;
    KVRasterFillStyle* fillB = nullptr;
    int8_t direction = 0;   // +1 the edge runs down, -1 up
    uint8_t flags = 0;      // edge flags (bit 1: non-zero winding)
    // The pass's dense numbers of fillA and fillB (-1 for none), set by AddKind: walks keep
    // their toggle counters in flat arrays indexed by them.
    int32_t slotA = -1;
    int32_t slotB = -1;

    bool operator==(const KVRasterCrossingKind& o) const
    {
        return fillA == o.fillA && fillB == o.fillB && direction == o.direction && flags == o.flags;
    }
};

struct KVRasterCrossing {
    int32_t x = 0;      // 16.16 sub-pixels
    uint32_t edge = 0;  // the pass's number of the edge it lies on (GetEdgeKind gives its kind)
};

// Rows keep their crossings in insertion order; the walk orders them by x (stable, so equal x
// stay in insertion order). Each row is one contiguous array, so the walk reads it in order.
class KVRasterCrossingTable {
public:
    // A pass that would need more crossings than this refuses further edges rather than
    // exhausting memory.
    static constexpr int64_t kMaxCrossings = int64_t(1) << 24;

    // n empty rows.
    void SetHeadCount(int n);
    int GetHeadCount() const { return static_cast<int>(m_rows.size()); }
    // All rows and kinds empty; their storage stays for the next pass.
    void Clear();
    // Counts n crossings against the pass's limit before they are stepped; false when they
    // would pass it.
    bool Reserve(int64_t n)
    {
        if (!HasRoom(n))
            return false;
        m_count += n;
        return true;
    }
    // Adds a crossing already counted by Reserve. The row must exist. Threads may append to
    // different rows at the same time.
    void Append(int row, const KVRasterCrossing& crossing) { m_rows[static_cast<size_t>(row)].push_back(crossing); }
    // Room for n more crossings in this pass.
    bool HasRoom(int64_t n) const { return m_count + n <= kMaxCrossings; }
    const KVRasterCrossing* GetRow(int row) const { return m_rows[static_cast<size_t>(row)].data(); }
    int GetRowCount(int row) const { return static_cast<int>(m_rows[static_cast<size_t>(row)].size()); }
    int64_t GetCount() const { return m_count; }

    // The index of a kind, shared with a recent equal one (edges of one outline mostly agree).
    uint32_t AddKind(const KVRasterCrossingKind& kind);
    const KVRasterCrossingKind& GetKind(uint32_t index) const { return m_kinds[index]; }
    const KVRasterCrossingKind* GetKinds() const { return m_kinds.data(); }

    // Numbers the pass's fill edges in the order they were added; each names its kind.
    uint32_t AddEdge(uint32_t kind)
    {
        m_edgeKinds.push_back(kind);
        return static_cast<uint32_t>(m_edgeKinds.size() - 1);
    }
    int64_t GetEdgeCount() const { return static_cast<int64_t>(m_edgeKinds.size()); }
    const uint32_t* GetEdgeKinds() const { return m_edgeKinds.data(); }

    // Styles named by the pass's kinds get dense numbers 0..GetStyleCount() - 1.
    int GetStyleCount() const { return static_cast<int>(m_slotCount); }
    // The number of a style, or -1 when no kind names it (no crossing toggles it).
    int32_t SlotOf(const KVRasterFillStyle* style) const;

private:
    int32_t AddSlot(const KVRasterFillStyle* style);

    std::vector<std::vector<KVRasterCrossing>> m_rows;
    std::vector<KVRasterCrossingKind> m_kinds;
    std::vector<uint32_t> m_edgeKinds;
    // Open-addressed map from style to its number; entries of earlier passes carry an older stamp.
    struct SlotEntry {
        const KVRasterFillStyle* style = nullptr;
        uint32_t stamp = 0;
        int32_t slot = -1;
    };
    std::vector<SlotEntry> m_slots;
    size_t m_slotCount = 0;
    uint32_t m_slotStamp = 1;
    int64_t m_count = 0;
};
