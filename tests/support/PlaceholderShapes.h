#pragma once

#include <cstdint>
#include <span>

#include "core/util/KVModule.h"
#include "player/core/KVRenderer.h"
#include "resources/OstrandWalkResources.h"

namespace kvtest {

// Loads the placeholder shapes the program loads at start-up (content, then sound) from its
// resources; how many of the two loaded.
inline int LoadProgramPlaceholderShapes()
{
    const KVInstanceHandle saved = GetInstanceHandle();
    SetInstanceHandle(&OstrandWalkResources());
    const uint32_t ids[2] = {376, 535};
    int loaded = 0;
    for (int which = 0; which < 2; ++which) {
        const std::span<const uint8_t> bytes =
            LoadResourceData(FindResourceHandle(ids[which], u"_______"), u"_______", ids[which]);
        loaded += KVRenderer::LoadPlaceholderShape(bytes.data(), bytes.size(), which);
    }
    SetInstanceHandle(saved);
    return loaded;
}

} // namespace kvtest
