// Per-sub-row crossing lists of a pass.
#include "player/raster/KVRasterCrossingTable.h"

void KVRasterCrossingTable::SetHeadCount(int n)
{
    m_heads.assign(static_cast<size_t>(n > 0 ? n : 0), Head());
    m_count = 0;
}

void KVRasterCrossingTable::Clear()
{
    if (m_count == 0)
        return;
    for (Head& head : m_heads)
        head = Head();
    m_count = 0;
}

bool KVRasterCrossingTable::Insert(int row, KVRasterFillStyle* fillA, KVRasterFillStyle* fillB, int32_t x,
                                   int8_t direction, uint8_t flags)
{
    if (row < 0 || row >= static_cast<int>(m_heads.size()) || m_count >= kMaxCrossings)
        return false;
    const size_t block = static_cast<size_t>(m_count / kBlockSize);
    if (block == m_blocks.size())
        m_blocks.push_back(std::make_unique<KVRasterCrossing[]>(kBlockSize));
    KVRasterCrossing* node = &m_blocks[block][static_cast<size_t>(m_count % kBlockSize)];
    ++m_count;
    node->next = nullptr;
    node->fillA = fillA;
    node->fillB = fillB;
    node->x = x;
    node->direction = direction;
    node->flags = flags;
    Head& head = m_heads[static_cast<size_t>(row)];
    if (head.last)
        head.last->next = node;
    else
        head.first = node;
    head.last = node;
    ++head.count;
    return true;
}
