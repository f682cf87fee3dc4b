// The SWF ADPCM encoder: its bit layout, the packet start index, the code-size limits, and that
// libavcodec's adpcm_swf decoder reads its output exactly as ours does.
#include <gtest/gtest.h>

#include <cmath>

#include "media/codec/KVADPCMDecompressor.h"
#include "media/codec/KVRenderCodecADPCMEncoder.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace kvtest;

namespace {

std::vector<int16_t> Tone(int32_t frames, int32_t channels, double amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (int32_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] =
                static_cast<int16_t>(amplitude * std::sin(i * (0.03 + 0.05 * c)) * 32767);
    }
    return samples;
}

std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int32_t channels, int32_t codeSize)
{
    KVRenderCodecADPCMEncoder encoder(channels == 2, false, codeSize);
    encoder.Encode(samples.data(), static_cast<int32_t>(samples.size()) / channels, false);
    uint32_t size = 0;
    const uint8_t* bytes = encoder.GetOutput(&size);
    return {bytes, bytes + size};
}

} // namespace

TEST(ADPCMEncoder, TenMonoFramesAreSixtyBitsPaddedToEightBytes)
{
    std::vector<int16_t> samples = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    std::vector<uint8_t> bytes = Encode(samples, 1, 4);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0] >> 6, 2);            // code size 4
    EXPECT_EQ(bytes[7] & 0x0F, 0);          // 60 bits, padded with zeros
}

TEST(ADPCMEncoder, CodeSizeIsKeptWithinWhatTheFieldCanHold)
{
    struct Case {
        int32_t asked;
        int32_t kept;
    };
    for (Case c : {Case{-3, 2}, Case{0, 2}, Case{2, 2}, Case{5, 5}, Case{6, 5}, Case{12, 5}}) {
        KVRenderCodecADPCMEncoder encoder(false, false, c.asked);
        EXPECT_EQ(encoder.GetCodeSize(), c.kept) << c.asked;
        int16_t sample = 0;
        encoder.Encode(&sample, 1, false);
        EXPECT_EQ(encoder.GetOutput()[0] >> 6, c.kept - 2) << c.asked;
    }
}

TEST(ADPCMEncoder, PacketStartIndexFollowsTheFirstDifference)
{
    struct Case {
        int16_t second;
        int32_t index;
    };
    for (Case c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{2749, 62}, Case{2750, 63}, Case{30000, 63}}) {
        std::vector<int16_t> samples = {0, c.second};
        std::vector<uint8_t> bytes = Encode(samples, 1, 4);
        // 2 bits of code size, 16 bits of sample, then the 6-bit index: the low bits of byte 2.
        EXPECT_EQ(bytes[2] & 0x3F, c.index) << c.second;
    }
}

TEST(ADPCMEncoder, LibavcodecDecodesOurStreamsLikeOurDecoder)
{
    for (int32_t channels : {1, 2}) {
        for (int32_t codeSize = 2; codeSize <= 5; ++codeSize) {
            // 5000 frames: a second packet header at frame 4097.
            std::vector<int16_t> input = Tone(5000, channels, 0.6);
            std::vector<uint8_t> bytes = Encode(input, channels, codeSize);
            uint32_t format = 0x1A | (channels == 2 ? 1u : 0u);
            int32_t produced = 0;
            std::vector<int16_t> ours = DecodeAll(format, bytes, 5000, &produced);
            EXPECT_EQ(produced, 5000);
            std::vector<int16_t> theirs = LibavDecodeADPCM(bytes, channels, 22050);
            ASSERT_GE(theirs.size(), ours.size()) << channels << " " << codeSize;
            theirs.resize(ours.size());
            EXPECT_EQ(ours, theirs) << channels << " channels, " << codeSize << " bits";
            // Packet headers carry the input sample itself.
            EXPECT_EQ(ours[4096 * static_cast<size_t>(channels)], input[4096 * static_cast<size_t>(channels)]);
            if (codeSize >= 4) {
                double error = 0;
                for (size_t i = 0; i < input.size(); ++i)
                    error = std::max(error, std::abs(static_cast<double>(ours[i]) - input[i]));
                EXPECT_LT(error, 2500) << codeSize;
            }
        }
    }
}

TEST(ADPCMEncoder, SilenceGivesZeroCodesAndResetStartsAnIndependentStream)
{
    // At the smallest step a 4-bit code 0 adds nothing, so the prediction stays at 0.
    std::vector<int16_t> silence(300, 0);
    KVRenderCodecADPCMEncoder encoder(false, false, 4);
    encoder.Encode(silence.data(), 300, false);
    uint32_t size = 0;
    const uint8_t* bytes = encoder.GetOutput(&size);
    std::vector<uint8_t> first(bytes, bytes + size);
    EXPECT_EQ(first[0], 0x80);
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_EQ(first[i], 0) << i;

    encoder.Reset();
    std::vector<int16_t> tone = Tone(200, 1, 0.3);
    encoder.Encode(tone.data(), 200, false);
    bytes = encoder.GetOutput(&size);
    std::vector<uint8_t> second(bytes, bytes + size);
    EXPECT_EQ(second, Encode(tone, 1, 4));
}

TEST(ADPCMEncoder, EightBitInputEncodesAsItsWidenedSamples)
{
    std::vector<uint8_t> input(5000 * 2);
    std::vector<int16_t> widened(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<uint8_t>(128 + 100 * std::sin(static_cast<double>(i) * 0.01));
        widened[i] = static_cast<int16_t>((input[i] - 128) * 256);
    }
    KVRenderCodecADPCMEncoder encoder(true, true, 4);
    encoder.Encode(input.data(), 5000, false);
    uint32_t size = 0;
    const uint8_t* bytes = encoder.GetOutput(&size);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), Encode(widened, 2, 4));
}
