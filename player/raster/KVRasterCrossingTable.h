// Per-sub-row lists of edge crossings for one pass, with nodes from blocks that are reused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct KVRasterFillStyle;

struct KVRasterCrossing {
    KVRasterCrossing* next = nullptr;
    KVRasterFillStyle* fillA = nullptr;
    KVRasterFillStyle* fillB = nullptr;
    int32_t x = 0;          // 16.16 sub-pixels
    int8_t direction = 0;   // +1 the edge runs down, -1 up
    uint8_t flags = 0;      // edge flags (bit 1: non-zero winding)
};

// Rows keep their crossings in insertion order; the walk orders them by x (stable, so equal x
// stay in insertion order).
class KVRasterCrossingTable {
public:
    static constexpr int kBlockSize = 256;
    // A pass that would need more crossings than this refuses further edges rather than
    // exhausting memory (about 512 MB of nodes).
    static constexpr int64_t kMaxCrossings = int64_t(1) << 24;

    // Frees the old heads; n empty heads.
    void SetHeadCount(int n);
    int GetHeadCount() const { return static_cast<int>(m_heads.size()); }
    // All lists empty; the node blocks stay for the next pass.
    void Clear();
    // False when the pass is full.
    bool Insert(int row, KVRasterFillStyle* fillA, KVRasterFillStyle* fillB, int32_t x, int8_t direction,
                uint8_t flags);
    // Room for n more crossings in this pass.
    bool HasRoom(int64_t n) const { return m_count + n <= kMaxCrossings; }
    const KVRasterCrossing* GetRow(int row) const { return m_heads[static_cast<size_t>(row)].first; }
    int GetRowCount(int row) const { return m_heads[static_cast<size_t>(row)].count; }
    int64_t GetCount() const { return m_count; }
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }

private:
    struct Head {
        KVRasterCrossing* first = nullptr;
        KVRasterCrossing* last = nullptr;
        int count = 0;
    };
    std::vector<Head> m_heads;
    std::vector<std::unique_ptr<KVRasterCrossing[]>> m_blocks;
    int64_t m_count = 0;
};
