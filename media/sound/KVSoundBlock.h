// In-place work on one block of PCM samples: rate, width and channel conversion between the SWF
// formats, envelope ramps and the 8.8 mixing matrix.
#pragma once

#include <cstdint>

struct KVRenderSoundTransform;
struct KVRenderSoundEnvelopePoint;

// Converts count44 44.1 kHz samples' worth of frames from sourceFormat to targetFormat (format
// bytes with the compression bits ignored); previousFrame is the last source frame of the block
// before, used by rate doubling. The block must hold the larger of the two sizes.
void ConvertSoundBlock(uint8_t* block, int32_t count44, uint32_t sourceFormat, uint32_t targetFormat,
                       const uint8_t* previousFrame);

void HalveRate8(uint8_t* samples, int32_t frames, int32_t channels);
void HalveRate16(int16_t* samples, int32_t frames, int32_t channels);
void DoubleRate8(uint8_t* samples, int32_t frames, int32_t channels, const uint8_t* previousFrame);
void DoubleRate16(int16_t* samples, int32_t frames, int32_t channels, const int16_t* previousFrame);
void Widen8To16(uint8_t* block, int32_t samples);
void Narrow16To8(uint8_t* block, int32_t samples);

// Level in 17.15 units of the envelope level (32768 << 15 is unity); the level grows by step
// after each sample.
void RampSamples8(uint8_t* samples, int32_t count, int32_t stride, int64_t level, int64_t step);
void RampSamples16(int16_t* samples, int32_t count, int32_t stride, int64_t level, int64_t step);

// Envelope points over count44 44.1 kHz samples of the block starting at position44.
void ApplySoundEnvelope(uint32_t format, uint8_t* block, int32_t count44, uint32_t position44,
                        const KVRenderSoundEnvelopePoint* points, int32_t pointCount);

// The 8.8 stereo mix of a block of frames in format; 8-bit samples are scaled about their centre.
void ApplyMixingMatrix(uint32_t format, uint8_t* block, int32_t frames, const KVRenderSoundTransform& matrix);
