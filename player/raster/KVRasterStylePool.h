// Raster style records of a pass, handed out in consecutive runs from chunks that are reset, not
// freed, between passes.
#pragma once

#include <memory>
#include <vector>

#include "player/raster/KVRasterFillStyle.h"

class KVRasterStylePool {
public:
    static constexpr int kChunkSize = 128;

    // n consecutive records (not cleared: the caller sets what it relies on); null for n <= 0.
    // A pass that asks for the same runs as the pass before gets the same records, once every
    // chunk it needs was made (the walk states kept between passes name styles by address).
    KVRasterFillStyle* Allocate(int n);
    // Every chunk full again.
    void Reset();
    int GetChunkCount() const { return static_cast<int>(m_chunks.size()); }
    int GetChunkCapacity(int i) const { return m_chunks[static_cast<size_t>(i)].capacity; }

private:
    struct Chunk {
        std::unique_ptr<KVRasterFillStyle[]> records;
        int capacity = 0;
        int free = 0;
    };
    // In the order made; runs are taken from the first chunk with room.
    std::vector<Chunk> m_chunks;
    // Chunks before this one have no room left.
    size_t m_open = 0;
};
