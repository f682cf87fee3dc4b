// Per-sub-row arrays of edge crossings for one pass; their storage is kept from pass to pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KVRasterFillStyle;

struct KVRasterCrossing {
    KVRasterFillStyle* fillA = nullptr;
    KVRasterFillStyle* fillB = nullptr;
    int32_t x = 0;          // 16.16 sub-pixels
    int8_t direction = 0;   // +1 the edge runs down, -1 up
    uint8_t flags = 0;      // edge flags (bit 1: non-zero winding)
};

// Rows keep their crossings in insertion order; the walk orders them by x (stable, so equal x
// stay in insertion order). Each row is one contiguous array, so the walk reads it in order.
class KVRasterCrossingTable {
public:
    // A pass that would need more crossings than this refuses further edges rather than
    // exhausting memory (about 400 MB of crossings).
    static constexpr int64_t kMaxCrossings = int64_t(1) << 24;

    // n empty rows.
    void SetHeadCount(int n);
    int GetHeadCount() const { return static_cast<int>(m_rows.size()); }
    // All rows empty; their storage stays for the next pass.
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
    // Adds a crossing already counted by Reserve (or a crossing of a worker's own table, which
    // counts nothing). The row must exist.
    void Append(int row, const KVRasterCrossing& crossing)
    {
        m_stored = true;
        m_rows[static_cast<size_t>(row)].push_back(crossing);
    }
    // Room for n more crossings in this pass.
    bool HasRoom(int64_t n) const { return m_count + n <= kMaxCrossings; }
    const KVRasterCrossing* GetRow(int row) const { return m_rows[static_cast<size_t>(row)].data(); }
    int GetRowCount(int row) const { return static_cast<int>(m_rows[static_cast<size_t>(row)].size()); }
    int64_t GetCount() const { return m_count; }

private:
    std::vector<std::vector<KVRasterCrossing>> m_rows;
    int64_t m_count = 0;
    bool m_stored = false;
};
