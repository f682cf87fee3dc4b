// The fill edges of a pass, their stored crossings and the index by starting sub-row.
#include "player/raster/KVRasterCrossingTable.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "player/raster/KVRasterFillStyle.h"

void KVRasterCrossingTable::SetHeadCount(int n)
{
    m_headCount = n > 0 ? n : 0;
    m_kinds.clear();
    m_slotCount = 0;
    m_slotStyles.clear();
    std::fill(m_slots.begin(), m_slots.end(), SlotEntry{});
    m_edgeKinds.clear();
    m_edgeRows.clear();
    m_count = m_stored = m_edgeTotal = 0;
    m_indexedEdges = -1;
}

void KVRasterCrossingTable::Clear()
{
    m_kinds.clear();
    m_edgeKinds.clear();
    m_edgeRows.clear();
    m_slotCount = 0;
    m_slotStyles.clear();
    if (++m_slotStamp == 0) {
        // The stamp wrapped: old entries could look current.
        std::fill(m_slots.begin(), m_slots.end(), SlotEntry{});
        m_slotStamp = 1;
    }
    m_count = m_stored = m_edgeTotal = 0;
    m_indexedEdges = -1;
}

void KVRasterCrossingTable::PrepareCrossings()
{
    if (static_cast<size_t>(m_edgeTotal) > m_xsCapacity) {
        // Grown without clearing: every entry is written by the edge it belongs to.
        const size_t capacity = std::max<size_t>(static_cast<size_t>(m_edgeTotal),
                                                 std::min<size_t>(m_xsCapacity * 2, size_t(kMaxCrossings)));
        auto grown = std::make_unique_for_overwrite<int32_t[]>(capacity + kReadPast);
        std::copy(m_xs.get(), m_xs.get() + m_stored, grown.get());
        std::fill(grown.get() + capacity, grown.get() + capacity + kReadPast, 0);
        m_xs = std::move(grown);
        m_xsCapacity = capacity;
    }
    m_stored = m_edgeTotal;
}

void KVRasterCrossingTable::BuildIndex()
{
    // Walks order their active styles by these keys.
    m_slotKeys.resize(m_slotStyles.size());
    for (size_t i = 0; i < m_slotStyles.size(); ++i)
        m_slotKeys[i] = m_slotStyles[i]->key;
    const int64_t edges = GetEdgeCount();
    if (m_indexedEdges == edges)
        return;
    m_indexedEdges = edges;
    // A counting sort, which keeps each sub-row's starts in the order the edges were added; the
    // edges going on across a block's first sub-row are counted as those that started above it
    // less those that ended there or above.
    const size_t rows = static_cast<size_t>(m_headCount);
    m_startOffset.assign(rows + 2, 0);
    m_endsBefore.assign((rows >> kBlockShift) + 2, 0);
    m_longEdges.clear();
    constexpr int32_t kBlockRows = int32_t(1) << kBlockShift;
    // The rows are read once into locals: the stores could otherwise alias them.
    int32_t* const xs = m_xs.get();
    uint32_t* const startCounts = m_startOffset.data() + 2;
    uint32_t* const endCounts = m_endsBefore.data();
    const EdgeRows* const edgeRows = m_edgeRows.data();
    const EdgeRows* const rowsEnd = edgeRows + edges;
    for (const EdgeRows* e = edgeRows; e != rowsEnd; ++e) {
        const int64_t first = e->first, end = e->end;
        ++startCounts[first];
        ++endCounts[(end + kBlockRows - 1) >> kBlockShift];
        xs[e->offset + (end - first)] = kEndedX;
        if (end - first > kShortRows) [[unlikely]]
            m_longEdges.push_back(static_cast<uint32_t>(e - edgeRows));
    }
    for (size_t i = 2; i < m_startOffset.size(); ++i)
        m_startOffset[i] += m_startOffset[i - 1];
    for (size_t i = 1; i < m_endsBefore.size(); ++i)
        m_endsBefore[i] += m_endsBefore[i - 1];
    m_starts.resize(m_startOffset.back());
    // A start is the edge's rows record with its number in place of its first row.
    static_assert(sizeof(Start) == sizeof(EdgeRows) && offsetof(Start, end) == offsetof(EdgeRows, end) &&
                  offsetof(Start, offset) == offsetof(EdgeRows, offset));
    Start* const starts = m_starts.data();
    uint32_t* const next = m_startOffset.data() + 1;
    uint32_t edge = 0;
    for (const EdgeRows* e = edgeRows; e != rowsEnd; ++e, ++edge) {
        Start& start = starts[next[e->first]++];
        std::memcpy(&start, e, sizeof start);
        start.edge = edge;
    }
}

uint32_t KVRasterCrossingTable::AddKindFurther(const KVRasterCrossingKind& kind)
{
    // The edges of an outline alternate between a few kinds: look back a little further (the
    // last two were looked at already).
    constexpr size_t kLookBack = 4;
    const size_t n = m_kinds.size();
    for (size_t i = n >= 2 ? n - 2 : 0; i > 0 && i + kLookBack > n; --i)
        if (m_kinds[i - 1] == kind)
            return static_cast<uint32_t>(i - 1);
    m_kinds.push_back(kind);
    m_kinds.back().slotA = kind.fillA ? AddSlot(kind.fillA) : -1;
    m_kinds.back().slotB = kind.fillB ? AddSlot(kind.fillB) : -1;
    return static_cast<uint32_t>(n);
}

namespace {
size_t SlotHash(const KVRasterFillStyle* style, size_t capacity)
{
    const uint64_t hash = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(style)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash >> 40) & (capacity - 1);
}
} // namespace

int32_t KVRasterCrossingTable::SlotOf(const KVRasterFillStyle* style) const
{
    if (m_slotCount == 0 || !style)
        return -1;
    const size_t capacity = m_slots.size();
    for (size_t i = SlotHash(style, capacity);; i = (i + 1) & (capacity - 1)) {
        const SlotEntry& entry = m_slots[i];
        if (entry.stamp != m_slotStamp)
            return -1;
        if (entry.style == style)
            return entry.slot;
    }
}

int32_t KVRasterCrossingTable::AddSlot(KVRasterFillStyle* style)
{
    if ((m_slotCount + 1) * 2 > m_slots.size()) {
        // Grow and re-enter the current entries.
        std::vector<SlotEntry> old;
        old.swap(m_slots);
        m_slots.assign(old.empty() ? 256 : old.size() * 2, SlotEntry{});
        for (const SlotEntry& entry : old) {
            if (entry.stamp != m_slotStamp)
                continue;
            size_t i = SlotHash(entry.style, m_slots.size());
            while (m_slots[i].stamp == m_slotStamp)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = entry;
        }
    }
    for (size_t i = SlotHash(style, m_slots.size());; i = (i + 1) & (m_slots.size() - 1)) {
        SlotEntry& entry = m_slots[i];
        if (entry.stamp != m_slotStamp) {
            entry = {style, m_slotStamp, static_cast<int32_t>(m_slotCount++)};
            m_slotStyles.push_back(style);
            return entry.slot;
        }
        if (entry.style == style)
            return entry.slot;
    }
}
