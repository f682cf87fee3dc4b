// Per-sub-row crossing arrays of a pass.
#include "player/raster/KVRasterCrossingTable.h"

#include <algorithm>

void KVRasterCrossingTable::SetHeadCount(int n)
{
    m_rows.clear();
    m_rows.resize(static_cast<size_t>(n > 0 ? n : 0));
    m_kinds.clear();
    m_edgeKinds.clear();
    m_count = 0;
    m_slotCount = 0;
    std::fill(m_slots.begin(), m_slots.end(), SlotEntry{});
}

void KVRasterCrossingTable::Clear()
{
    m_kinds.clear();
    m_edgeKinds.clear();
    m_slotCount = 0;
    if (++m_slotStamp == 0) {
        // The stamp wrapped: old entries could look current.
        std::fill(m_slots.begin(), m_slots.end(), SlotEntry{});
        m_slotStamp = 1;
    }
    // Every stored crossing was counted first, so nothing counted means nothing stored.
    if (m_count == 0)
        return;
    for (auto& row : m_rows)
        row.clear();
    m_count = 0;
}

uint32_t KVRasterCrossingTable::AddKind(const KVRasterCrossingKind& kind)
{
    // The edges of an outline alternate between a few kinds (down and up): look back a little.
    constexpr size_t kLookBack = 4;
    const size_t n = m_kinds.size();
    for (size_t i = n; i > 0 && i + kLookBack > n; --i)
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

int32_t KVRasterCrossingTable::AddSlot(const KVRasterFillStyle* style)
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
            return entry.slot;
        }
        if (entry.style == style)
            return entry.slot;
    }
}
