// The ribbon's image lists: strips of square command icons, each index the picture of a command.
#pragma once

#include <cstdint>

#include "tools/moviebuilder/MovieBuilder.h"

namespace kvtools {

// The last four are the pictures of pane toolbars: the asset preview's, the act strip's and the
// stop panes' (the layout's own stop, and the other stops).
enum class RibbonIconSet {
    main,
    publish,
    textTools,
    printPreviewSmall,
    printPreviewLarge,
    assetPreview,
    actStrip,
    layoutStop,
    stop
};

// The strip of a set with cells of the given side (16 or 32; 19 or 38 for the publish set; 24 for
// the act strip).
MovieImage PaintRibbonIcons(RibbonIconSet set, int32_t side);

} // namespace kvtools
