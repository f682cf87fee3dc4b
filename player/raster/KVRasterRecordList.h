// The gradient and bitmap records of a pass, in blocks of 64 that are kept between passes.
#pragma once

#include <memory>
#include <vector>

#include "player/raster/KVRasterData.h"

class KVRasterRecordList {
public:
    static constexpr int kBlockSize = 64;

    // A record of the current pass (its contents are those of an earlier pass: callers fill it).
    KVRasterData* Add();
    // Every record free again; the blocks stay.
    void Clear() { m_used = 0; }
    int GetCount() const { return m_used; }

private:
    std::vector<std::unique_ptr<KVRasterData[]>> m_blocks;
    int m_used = 0;
};
