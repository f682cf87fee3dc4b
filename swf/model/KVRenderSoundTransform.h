// The 2 x 2 stereo sound transform in 8.8 fixed point, applied in place to PCM samples.
#pragma once

#include <cstdint>

struct KVRenderSoundTransform {
    int32_t f0 = 256;  // left from left
    int32_t f1 = 0;    // right from left
    int32_t f2 = 0;    // left from right
    int32_t f3 = 256;  // right from right

    bool IsIdentity() const { return f0 == 256 && f1 == 0 && f2 == 0 && f3 == 256; }
    void ApplyMono8(int n, uint8_t* samples) const;
    void ApplyMono16(int n, int16_t* samples) const;
    // n sample pairs.
    void ApplyStereo8(int n, uint8_t* samples) const;
    void ApplyStereo16(int n, int16_t* samples) const;
};
