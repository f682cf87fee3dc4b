// How an asset starts a drag: the window layer supplies the hook; without one there is no drag.
#pragma once

#include <cstdint>
#include <vector>

class KVAssetDragHook {
public:
    virtual ~KVAssetDragHook() = default;
    // Runs a drag offering the payload under the clipboard format with the allowed effects
    // (1 copy, 2 move, 4 link); returns the drop effect, 0 when nothing was dropped.
    virtual int DoDragDrop(const char* format, const std::vector<uint8_t>& payload, int allowedEffects) = 0;
};
