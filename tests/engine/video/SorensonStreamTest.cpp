// The Sorenson Spark encoder's streams read back by libavcodec's FLV1 decoder: decoded pictures
// equal the encoder's reconstruction, colours survive, quality holds at a sensible bit rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/pixels/KVMemoryDIB.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "platform/mediaio/VideoDecoder.h"
#include "tests/engine/video/VideoTestSupport.h"

namespace {

using kvp::VideoDecoder;
using kvtest::VideoPicture;

struct ClipCase {
    const char* name;
    int width;
    int height;
    int quantizer;
    int keyFrameInterval;
    int targetBitRate;
    int frames;
};

// Shown in test listings and failures by its name.
void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.name;
}

class SorensonStreamTest : public testing::TestWithParam<ClipCase> {};

// Every picture of a moving clip decodes without error and equals what the encoder predicted from.
TEST_P(SorensonStreamTest, DecodesToTheEncodersReconstruction)
{
    const ClipCase& c = GetParam();
    KVRenderCodecSorensonEncoder encoder(15, false, true);
    encoder.SetQuantizer(c.quantizer);
    encoder.SetKeyFrameInterval(c.keyFrameInterval);
    encoder.SetTargetBitRate(c.targetBitRate);
    encoder.SetSize(c.width, c.height);
    ASSERT_TRUE(encoder.Open());
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true));
    for (int frame = 0; frame < c.frames; ++frame) {
        const VideoPicture picture = kvtest::MakeMovingShapes(c.width, c.height, frame);
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, picture);
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(decoder.Decode(bytes.data(), bytes.size()), VideoDecoder::Result::Picture) << "frame " << frame;
        ASSERT_EQ(decoder.GetWidth(), c.width);
        ASSERT_EQ(decoder.GetHeight(), c.height);
        EXPECT_EQ(kvtest::CountReconstructionDifferences(decoder, encoder), 0u) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, SorensonStreamTest,
                         testing::Values(ClipCase{"Fine", 64, 48, 2, 5, 0, 8},
                                         ClipCase{"Coarse", 64, 48, 12, 6, 0, 8},
                                         ClipCase{"FinestQuantiser", 48, 32, 1, 4, 0, 5},
                                         ClipCase{"OddSize", 35, 29, 4, 5, 0, 7},
                                         ClipCase{"RateControlled", 96, 64, 8, 12, 60000, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SorensonStream, NoiseWithLargeLevelsAndVectors)
{
    // Noise at quantiser 1 forces escaped levels of both widths; shifted noise forces vectors.
    KVRenderCodecSorensonEncoder encoder(15, false, true);
    encoder.SetQuantizer(1);
    encoder.SetSize(64, 64);
    ASSERT_TRUE(encoder.Open());
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true));
    const int shifts[][2] = {{0, 0}, {-3, -2}, {4, 5}, {-7, 3}};
    for (const auto& shift : shifts) {
        const std::vector<uint8_t> bytes =
            kvtest::EncodePicture(encoder, kvtest::MakeShiftedNoise(64, 64, shift[0], shift[1]));
        ASSERT_EQ(decoder.Decode(bytes.data(), bytes.size()), VideoDecoder::Result::Picture);
        EXPECT_EQ(kvtest::CountReconstructionDifferences(decoder, encoder), 0u);
    }
}

// The bars come back in their own colours from 24-bit and 32-bit surfaces (blue byte first).
TEST(SorensonStream, ColourBarsKeepTheirColours)
{
    for (int depth : {24, 32}) {
        KVRenderCodecSorensonEncoder encoder(15, false, true);
        encoder.SetQuantizer(2);
        encoder.SetSize(128, 32);
        ASSERT_TRUE(encoder.Open());
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, kvtest::MakeColourBars(128, 32), depth);
        VideoDecoder decoder;
        ASSERT_TRUE(decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true));
        ASSERT_EQ(decoder.Decode(bytes.data(), bytes.size()), VideoDecoder::Result::Picture);
        for (int bar = 0; bar < 8; ++bar) {
            const uint8_t* pixel = decoder.GetBGRA() + (16 * 128 + bar * 16 + 8) * 4;
            const uint8_t* rgb = kvtest::kColourBarsRGB[bar];
            EXPECT_NEAR(pixel[2], rgb[0], 8) << "red of bar " << bar << " at depth " << depth;
            EXPECT_NEAR(pixel[1], rgb[1], 8) << "green of bar " << bar << " at depth " << depth;
            EXPECT_NEAR(pixel[0], rgb[2], 8) << "blue of bar " << bar << " at depth " << depth;
        }
    }
}

// A detailed QCIF clip at 15 frames a second and 100 kbit/s: every picture at least 30 dB, the
// rate close to the target.
TEST(SorensonStream, RateControlledClipKeepsQuality)
{
    const int frames = 15;
    const int rate = 100000;
    KVRenderCodecSorensonEncoder encoder(15, false, true);
    encoder.SetQuantizer(4);
    encoder.SetKeyFrameInterval(15);
    encoder.SetTargetBitRate(rate);
    encoder.SetSize(176, 144);
    ASSERT_TRUE(encoder.Open());
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true));
    size_t totalBytes = 0;
    double worst = 99;
    for (int frame = 0; frame < frames; ++frame) {
        const VideoPicture picture = kvtest::MakePanningTexture(176, 144, frame);
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, picture);
        totalBytes += bytes.size();
        ASSERT_EQ(decoder.Decode(bytes.data(), bytes.size()), VideoDecoder::Result::Picture);
        worst = std::min(worst, kvtest::LumaPSNR(picture, decoder));
    }
    EXPECT_GE(worst, 30.0);
    const double bitsPerSecond = totalBytes * 8.0 * 15 / frames;
    EXPECT_NEAR(bitsPerSecond, rate, 0.3 * rate);
}

} // namespace
