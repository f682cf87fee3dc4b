// The per-pass record of a gradient or bitmap style: the inverse mapping from device pixels into
// the style's space, and room for a transformed ramp or the colour-transform tables.
#pragma once

#include <cstdint>

struct KVRasterData {
    static constexpr int kAreaSize = 2048;

    // x' = a·x + c·y + tx, y' = b·x + d·y + ty. Gradients: 24.8 pixels in, 24.8 gradient units out;
    // bitmaps: 16.16 pixels in, 16.16 bitmap pixels out (a..d 16.16 in both).
    int32_t fixed[6] = {0x10000, 0, 0, 0x10000, 0, 0};
    // The same mapping in floats, pixels in, gradient units or bitmap pixels out.
    float real[6] = {1, 0, 0, 1, 0, 0};
    alignas(16) uint8_t area[kAreaSize] = {};
};
