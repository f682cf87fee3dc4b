// Raster style records from chunks reset per pass.
#include "player/raster/KVRasterStylePool.h"

#include <algorithm>

KVRasterFillStyle* KVRasterStylePool::Allocate(int n)
{
    if (n <= 0)
        return nullptr;
    while (m_open < m_chunks.size() && m_chunks[m_open].free == 0)
        ++m_open;
    for (size_t i = m_open; i < m_chunks.size(); ++i) {
        Chunk& chunk = m_chunks[i];
        if (chunk.free >= n) {
            KVRasterFillStyle* first = chunk.records.get() + (chunk.capacity - chunk.free);
            chunk.free -= n;
            return first;
        }
    }
    Chunk chunk;
    chunk.capacity = std::max(2 * n, kChunkSize);
    chunk.records = std::make_unique<KVRasterFillStyle[]>(static_cast<size_t>(chunk.capacity));
    chunk.free = chunk.capacity - n;
    KVRasterFillStyle* first = chunk.records.get();
    m_chunks.push_back(std::move(chunk));
    return first;
}

void KVRasterStylePool::Reset()
{
    for (Chunk& chunk : m_chunks)
        chunk.free = chunk.capacity;
    m_open = 0;
}
