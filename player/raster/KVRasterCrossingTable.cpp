// Per-sub-row crossing arrays of a pass.
#include "player/raster/KVRasterCrossingTable.h"

#include <algorithm>

void KVRasterCrossingTable::SetHeadCount(int n)
{
    m_rows.clear();
    m_rows.resize(static_cast<size_t>(n > 0 ? n : 0));
    m_kinds.clear();
    m_count = 0;
}

void KVRasterCrossingTable::Clear()
{
    m_kinds.clear();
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
    return static_cast<uint32_t>(n);
}
