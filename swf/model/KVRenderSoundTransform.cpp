// KVRenderSoundTransform: the 2 x 2 mix of PCM samples in 8.8 fixed point, clamped per format.
#include "swf/model/KVRenderSoundTransform.h"

#include <algorithm>

namespace {

int32_t Mix(int32_t f, int32_t s)
{
    return static_cast<int32_t>((static_cast<int64_t>(f) * s) >> 8);
}

int32_t Mix2(int32_t f1, int32_t s1, int32_t f2, int32_t s2)
{
    return static_cast<int32_t>((static_cast<int64_t>(f1) * s1 + static_cast<int64_t>(f2) * s2) >> 8);
}

} // namespace

void KVRenderSoundTransform::ApplyMono8(int n, uint8_t* samples) const
{
    for (int i = 0; i < n; ++i)
        samples[i] = static_cast<uint8_t>(std::clamp(Mix(f0, samples[i]), 0, 255));
}

void KVRenderSoundTransform::ApplyMono16(int n, int16_t* samples) const
{
    for (int i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(std::clamp(Mix(f0, samples[i]), -32768, 32767));
}

void KVRenderSoundTransform::ApplyStereo8(int n, uint8_t* samples) const
{
    for (int i = 0; i < n; ++i) {
        int32_t l = samples[2 * i];
        int32_t r = samples[2 * i + 1];
        samples[2 * i] = static_cast<uint8_t>(std::clamp(Mix2(f0, l, f2, r), 0, 255));
        samples[2 * i + 1] = static_cast<uint8_t>(std::clamp(Mix2(f1, l, f3, r), 0, 255));
    }
}

void KVRenderSoundTransform::ApplyStereo16(int n, int16_t* samples) const
{
    for (int i = 0; i < n; ++i) {
        int32_t l = samples[2 * i];
        int32_t r = samples[2 * i + 1];
        samples[2 * i] = static_cast<int16_t>(std::clamp(Mix2(f0, l, f2, r), -32768, 32767));
        samples[2 * i + 1] = static_cast<int16_t>(std::clamp(Mix2(f1, l, f3, r), -32768, 32767));
    }
}
