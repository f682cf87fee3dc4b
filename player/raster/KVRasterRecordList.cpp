// Gradient and bitmap records of a pass.
#include "player/raster/KVRasterRecordList.h"

KVRasterData* KVRasterRecordList::Add()
{
    const size_t block = static_cast<size_t>(m_used / kBlockSize);
    if (block == m_blocks.size())
        m_blocks.push_back(std::make_unique<KVRasterData[]>(kBlockSize));
    KVRasterData* record = &m_blocks[block][static_cast<size_t>(m_used % kBlockSize)];
    ++m_used;
    return record;
}
