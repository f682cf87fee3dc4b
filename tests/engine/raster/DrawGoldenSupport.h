// Comparing a resolved pass with a golden PNG of the raster tests (OW_UPDATE_GOLDEN rewrites it).
#pragma once

#include <string>

#include "player/raster/KVRasterizer.h"
#include "tests/engine/player/PlayerGolden.h"

namespace kvtest {

inline void ExpectGolden(KVRasterizer& raster, const std::string& name)
{
    ExpectMatchesGolden(raster.GetOutput(), OW_RASTER_GOLDEN_DIR, name);
}

} // namespace kvtest
