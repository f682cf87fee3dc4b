// The ribbon's image lists: strips of square command icons, each index the picture of a command.
#pragma once

#include <cstdint>

#include "tools/moviebuilder/MovieBuilder.h"

namespace kvtools {

enum class RibbonIconSet { main, publish, textTools, printPreviewSmall, printPreviewLarge };

// The strip of a set with cells of the given side (16 or 32; 19 or 38 for the publish set).
MovieImage PaintRibbonIcons(RibbonIconSet set, int32_t side);

} // namespace kvtools
