// Helpers of the sound tests: fixtures, sound definitions and reference decoding by libavcodec.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KVRenderSoundDef;

namespace kvtest {

std::vector<uint8_t> ReadMediaFixture(const std::string& name);
std::vector<int16_t> ReadMediaFixture16(const std::string& name);

// A sound definition holding a copy of the bytes.
std::unique_ptr<KVRenderSoundDef> MakeSoundDef(uint32_t format, uint32_t sampleCount, const std::vector<uint8_t>& bytes,
                                               uint32_t seekSamples = 0);
std::vector<uint8_t> BytesOf(const std::vector<int16_t>& samples);

// The SWF ADPCM bytes decoded by libavcodec's own adpcm_swf decoder.
std::vector<int16_t> LibavDecodeADPCM(const std::vector<uint8_t>& bytes, int32_t channels, int32_t rate);

// Decodes `frames` frames with a decoder made for the format and returns the samples.
std::vector<int16_t> DecodeAll(uint32_t format, const std::vector<uint8_t>& bytes, int32_t frames,
                               int32_t* produced = nullptr);

} // namespace kvtest
