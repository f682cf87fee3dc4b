// Per-sub-row crossing arrays of a pass.
#include "player/raster/KVRasterCrossingTable.h"

void KVRasterCrossingTable::SetHeadCount(int n)
{
    m_rows.clear();
    m_rows.resize(static_cast<size_t>(n > 0 ? n : 0));
    m_count = 0;
    m_stored = false;
}

void KVRasterCrossingTable::Clear()
{
    m_count = 0;
    if (!m_stored)
        return;
    for (auto& row : m_rows)
        row.clear();
    m_stored = false;
}
