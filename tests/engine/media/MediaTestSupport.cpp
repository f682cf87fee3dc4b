// Helpers of the sound tests.
#include "tests/engine/media/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "media/codec/KVAVAudioDecoder.h"
#include "media/codec/KVSoundDecompressor.h"
#include "media/sound/KVSoundFormat.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace kvtest {

std::vector<uint8_t> ReadMediaFixture(const std::string& name)
{
    std::ifstream in(std::string(OW_MEDIA_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<int16_t> ReadMediaFixture16(const std::string& name)
{
    std::vector<uint8_t> bytes = ReadMediaFixture(name);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

std::unique_ptr<KVRenderSoundDef> MakeSoundDef(uint32_t format, uint32_t sampleCount, const std::vector<uint8_t>& bytes,
                                               uint32_t seekSamples)
{
    auto definition = std::make_unique<KVRenderSoundDef>(1, nullptr, format, sampleCount, seekSamples);
    definition->SetTagData(bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size()));
    return definition;
}

std::vector<uint8_t> BytesOf(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

std::vector<int16_t> LibavDecodeADPCM(const std::vector<uint8_t>& bytes, int32_t channels, int32_t rate)
{
    KVAVAudioDecoder decoder(KVAVAudioDecoder::Kind::ADPCMSWF, rate, channels);
    EXPECT_TRUE(decoder.IsReady());
    int32_t capacity = static_cast<int32_t>(bytes.size()) * 8 + 16;
    std::vector<int16_t> out(static_cast<size_t>(capacity * channels));
    int32_t frames = decoder.DecodePacket(bytes.data(), static_cast<int32_t>(bytes.size()), channels, out.data(), capacity);
    out.resize(static_cast<size_t>(std::max(frames, 0) * channels));
    return out;
}

std::vector<int16_t> DecodeAll(uint32_t format, const std::vector<uint8_t>& bytes, int32_t frames, int32_t* produced)
{
    auto decoder = CreateSoundDecompressor(format & 0xF0);
    EXPECT_TRUE(decoder);
    KVSoundSource source{bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size()), format};
    decoder->Init(source, true, 0);
    std::vector<int16_t> out(static_cast<size_t>(frames * kvsound::Channels(format)), 0x5A5A);
    int32_t n = decoder->Decode(reinterpret_cast<uint8_t*>(out.data()), frames);
    if (produced)
        *produced = n;
    return out;
}

} // namespace kvtest
