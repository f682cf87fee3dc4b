// Sound block conversion, envelopes and the mixing matrix, all in place.
#include "media/sound/KVSoundBlock.h"

#include <algorithm>
#include <cstring>

#include "media/sound/KVSoundFormat.h"
#include "swf/model/KVRenderSoundTransform.h"
#include "swf/model/KVRenderStartSound.h"

using namespace kvsound;

namespace {

int16_t* As16(uint8_t* block) { return reinterpret_cast<int16_t*>(block); }

int32_t Mean8(int32_t a, int32_t b) { return (a + b) >> 1; }
int32_t Mean16(int32_t a, int32_t b) { return (a + b) / 2; }

template <class Sample, int32_t (*Mean)(int32_t, int32_t)>
void Halve(Sample* s, int32_t frames, int32_t channels)
{
    int32_t out = (frames + 1) / 2;
    for (int32_t i = 0; i < out; ++i) {
        for (int32_t c = 0; c < channels; ++c) {
            int32_t a = s[2 * i * channels + c];
            if (channels == 1) {
                s[i] = static_cast<Sample>(a);
                continue;
            }
            int32_t b = 2 * i + 1 < frames ? s[(2 * i + 1) * channels + c] : a;
            s[i * channels + c] = static_cast<Sample>(Mean(a, b));
        }
    }
}

template <class Sample, int32_t (*Mean)(int32_t, int32_t)>
void Double(Sample* s, int32_t frames, int32_t channels, const Sample* previous)
{
    for (int32_t i = frames - 1; i >= 0; --i) {
        for (int32_t c = 0; c < channels; ++c) {
            int32_t current = s[i * channels + c];
            int32_t before = i > 0 ? s[(i - 1) * channels + c] : previous[c];
            s[(2 * i + 1) * channels + c] = static_cast<Sample>(current);
            s[2 * i * channels + c] = static_cast<Sample>(Mean(current, before));
        }
    }
}

} // namespace

void HalveRate8(uint8_t* samples, int32_t frames, int32_t channels) { Halve<uint8_t, Mean8>(samples, frames, channels); }
void HalveRate16(int16_t* samples, int32_t frames, int32_t channels) { Halve<int16_t, Mean16>(samples, frames, channels); }

void DoubleRate8(uint8_t* samples, int32_t frames, int32_t channels, const uint8_t* previousFrame)
{
    Double<uint8_t, Mean8>(samples, frames, channels, previousFrame);
}

void DoubleRate16(int16_t* samples, int32_t frames, int32_t channels, const int16_t* previousFrame)
{
    Double<int16_t, Mean16>(samples, frames, channels, previousFrame);
}

void Widen8To16(uint8_t* block, int32_t samples)
{
    int16_t* out = As16(block);
    for (int32_t i = samples - 1; i >= 0; --i)
        out[i] = static_cast<int16_t>((block[i] - 128) * 256);
}

void Narrow16To8(uint8_t* block, int32_t samples)
{
    const int16_t* in = As16(block);
    for (int32_t i = 0; i < samples; ++i)
        block[i] = static_cast<uint8_t>((in[i] >> 8) + 128);
}

void ConvertSoundBlock(uint8_t* block, int32_t count44, uint32_t sourceFormat, uint32_t targetFormat,
                       const uint8_t* previousFrame)
{
    sourceFormat &= 0x0F;
    targetFormat &= 0x0F;
    if (sourceFormat == targetFormat || count44 <= 0)
        return;
    int32_t frames = count44 >> RateShift(sourceFormat);
    int32_t channels = Channels(sourceFormat);
    bool wide = Is16Bit(sourceFormat);

    // Rate, in the source width and channels.
    int32_t code = static_cast<int32_t>(RateCode(sourceFormat));
    int32_t target = static_cast<int32_t>(RateCode(targetFormat));
    int16_t previous16[2] = {0, 0};
    if (wide)
        std::memcpy(previous16, previousFrame, static_cast<size_t>(channels) * 2);
    for (; code > target; --code) {
        if (wide)
            HalveRate16(As16(block), frames, channels);
        else
            HalveRate8(block, frames, channels);
        frames = (frames + 1) / 2;
    }
    for (; code < target; ++code) {
        if (wide)
            DoubleRate16(As16(block), frames, channels, previous16);
        else
            DoubleRate8(block, frames, channels, previousFrame);
        frames *= 2;
    }

    // Width.
    if (!wide && Is16Bit(targetFormat)) {
        Widen8To16(block, frames * channels);
        wide = true;
    } else if (wide && !Is16Bit(targetFormat)) {
        Narrow16To8(block, frames * channels);
        wide = false;
    }

    // Channels, in the target width.
    int32_t targetChannels = Channels(targetFormat);
    if (channels == 2 && targetChannels == 1) {
        for (int32_t i = 0; i < frames; ++i) {
            if (wide)
                As16(block)[i] = static_cast<int16_t>(Mean16(As16(block)[2 * i], As16(block)[2 * i + 1]));
            else
                block[i] = static_cast<uint8_t>(Mean8(block[2 * i], block[2 * i + 1]));
        }
    } else if (channels == 1 && targetChannels == 2) {
        for (int32_t i = frames - 1; i >= 0; --i) {
            if (wide) {
                int16_t s = As16(block)[i];
                As16(block)[2 * i] = s;
                As16(block)[2 * i + 1] = s;
            } else {
                uint8_t s = block[i];
                block[2 * i] = s;
                block[2 * i + 1] = s;
            }
        }
    }
}

void RampSamples8(uint8_t* samples, int32_t count, int32_t stride, int64_t level, int64_t step)
{
    for (int32_t i = 0; i < count; ++i) {
        uint8_t& s = samples[static_cast<ptrdiff_t>(i) * stride];
        int64_t value = (((static_cast<int64_t>(s) - 128) * (level >> 15)) >> 15) + 128;
        s = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
        level += step;
    }
}

void RampSamples16(int16_t* samples, int32_t count, int32_t stride, int64_t level, int64_t step)
{
    for (int32_t i = 0; i < count; ++i) {
        int16_t& s = samples[static_cast<ptrdiff_t>(i) * stride];
        int64_t value = (static_cast<int64_t>(s) * (level >> 15)) >> 15;
        s = static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
        level += step;
    }
}

void ApplySoundEnvelope(uint32_t format, uint8_t* block, int32_t count44, uint32_t position44,
                        const KVRenderSoundEnvelopePoint* envelope, int32_t points)
{
    if (points <= 0 || count44 <= 0)
        return;
    int32_t shift = RateShift(format);
    int32_t frames = count44 >> shift;
    int32_t channels = Channels(format);
    bool wide = Is16Bit(format);
    auto ramp = [&](int32_t first, int32_t count, int32_t channel, int32_t stride, int64_t level, int64_t step) {
        if (wide)
            RampSamples16(As16(block) + first * channels + channel, count, stride, level, step);
        else
            RampSamples8(block + first * channels + channel, count, stride, level, step);
    };

    int32_t done = 0;
    while (done < frames) {
        uint64_t position = static_cast<uint64_t>(position44) + (static_cast<uint64_t>(done) << shift);
        int32_t next = 0;
        while (next < points && envelope[next].position <= position)
            ++next;
        int64_t levelL;
        int64_t levelR;
        int64_t stepL = 0;
        int64_t stepR = 0;
        int64_t span;
        if (next == 0 || next == points) {
            // Before the first point or after the last: that point's level, held.
            const KVRenderSoundEnvelopePoint& p = envelope[next == 0 ? 0 : points - 1];
            levelL = static_cast<int64_t>(p.leftLevel) << 15;
            levelR = static_cast<int64_t>(p.rightLevel) << 15;
            span = next == 0 ? static_cast<int64_t>(p.position >> shift) - static_cast<int64_t>(position >> shift)
                             : frames - done;
        } else {
            const KVRenderSoundEnvelopePoint& a = envelope[next - 1];
            const KVRenderSoundEnvelopePoint& b = envelope[next];
            int64_t width = static_cast<int64_t>(b.position >> shift) - static_cast<int64_t>(a.position >> shift);
            int64_t into = static_cast<int64_t>(position >> shift) - static_cast<int64_t>(a.position >> shift);
            if (width > 0) {
                stepL = ((static_cast<int64_t>(b.leftLevel) - a.leftLevel) << 15) / width;
                stepR = ((static_cast<int64_t>(b.rightLevel) - a.rightLevel) << 15) / width;
            }
            levelL = (static_cast<int64_t>(a.leftLevel) << 15) + into * stepL;
            levelR = (static_cast<int64_t>(a.rightLevel) << 15) + into * stepR;
            span = static_cast<int64_t>(b.position >> shift) - static_cast<int64_t>(position >> shift);
        }
        // Points closer than one frame still move the walk on.
        int32_t count = static_cast<int32_t>(std::clamp<int64_t>(span, 1, frames - done));
        if (channels == 2) {
            ramp(done, count, 0, 2, levelL, stepL);
            ramp(done, count, 1, 2, levelR, stepR);
        } else {
            ramp(done, count, 0, 1, (levelL + levelR) / 2, (stepL + stepR) / 2);
        }
        done += count;
    }
}

void ApplyMixingMatrix(uint32_t format, uint8_t* block, int32_t frames, const KVRenderSoundTransform& matrix)
{
    if (matrix.IsIdentity() || frames <= 0)
        return;
    if (Is16Bit(format)) {
        if (IsStereo(format))
            matrix.ApplyStereo16(frames, As16(block));
        else
            matrix.ApplyMono16(frames, As16(block));
        return;
    }
    // 8-bit samples are offset by 128: scale about the centre so that a lower volume does not
    // shift the signal toward 0.
    auto mix = [](int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>((value >> 8) + 128, 0, 255)); };
    if (IsStereo(format)) {
        for (int32_t i = 0; i < frames; ++i) {
            int64_t l = block[2 * i] - 128;
            int64_t r = block[2 * i + 1] - 128;
            block[2 * i] = mix(l * matrix.f0 + r * matrix.f2);
            block[2 * i + 1] = mix(l * matrix.f1 + r * matrix.f3);
        }
    } else {
        for (int32_t i = 0; i < frames; ++i)
            block[i] = mix((block[i] - 128) * static_cast<int64_t>(matrix.f0));
    }
}
