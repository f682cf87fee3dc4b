// The sound decoders: PCM, SWF ADPCM against libavcodec's adpcm_swf, MP3 and Nellymoser against
// FFmpeg's decoded fixtures, and what each does with data that ends too soon.
#include <gtest/gtest.h>

#include <random>

#include "media/codec/KVADPCMDecompressor.h"
#include "media/codec/KVPCMDecompressor.h"
#include "media/codec/KVRandom.h"
#include "media/codec/KVRenderCodecMP3.h"
#include "media/codec/KVRenderCodecNellymoser.h"
#include "media/codec/KVSoundDecompressor.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace kvtest;

namespace {

constexpr uint32_t kMono22k16 = 0x0A;
constexpr uint32_t kStereo11k16 = 0x07;

} // namespace

TEST(SoundDecoderFactory, PicksADecoderByCompression)
{
    struct Case {
        uint32_t compression;
        bool made;
    };
    for (Case c : {Case{0x00, true}, Case{0x10, true}, Case{0x20, true}, Case{0x30, true}, Case{0x40, false},
                   Case{0x50, false}, Case{0x60, true}, Case{0x70, false}, Case{0xF0, false}})
        EXPECT_EQ(CreateSoundDecompressor(c.compression) != nullptr, c.made) << c.compression;
}

TEST(PCMDecompressor, CopiesFramesAndGivesSilencePastTheData)
{
    // 8-bit stereo: 3 whole frames and a stray byte.
    std::vector<uint8_t> bytes = {10, 20, 30, 40, 50, 60, 70};
    KVPCMDecompressor decoder;
    decoder.Init({bytes.data(), static_cast<uint32_t>(bytes.size()), 0x01}, true, 1);
    std::vector<uint8_t> out(8, 0);
    EXPECT_EQ(decoder.Decode(out.data(), 4), 2);
    EXPECT_EQ(out, (std::vector<uint8_t>{30, 40, 50, 60, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(decoder.Decode(out.data(), 1), 0);

    // 16-bit mono: a sample count beyond the data is silence, never the bytes after it.
    std::vector<int16_t> samples = {1000, -1000};
    int32_t produced = 0;
    std::vector<int16_t> decoded = DecodeAll(0x02, BytesOf(samples), 5, &produced);
    EXPECT_EQ(produced, 2);
    EXPECT_EQ(decoded, (std::vector<int16_t>{1000, -1000, 0, 0, 0}));
}

TEST(ADPCMDecompressor, MatchesLibavcodecOnFFmpegPackets)
{
    struct Case {
        const char* file;
        uint32_t format;
        int32_t channels;
        int32_t rate;
    };
    for (Case c : {Case{"tone22k_mono.adpcm", 0x1A, 1, 22050}, Case{"st11k_stereo.adpcm", 0x17, 2, 11025}}) {
        std::vector<uint8_t> bytes = ReadMediaFixture(c.file);
        std::vector<int16_t> expected = LibavDecodeADPCM(bytes, c.channels, c.rate);
        ASSERT_GE(expected.size(), static_cast<size_t>(4096 * c.channels)) << c.file;
        int32_t produced = 0;
        std::vector<int16_t> ours = DecodeAll(c.format, bytes, 4096, &produced);
        EXPECT_EQ(produced, 4096) << c.file;
        expected.resize(ours.size());
        EXPECT_EQ(ours, expected) << c.file;
    }
}

TEST(ADPCMDecompressor, SkippingPassesWholePacketsAndLandsOnTheSameSamples)
{
    // A two-packet stream: the FFmpeg packet's bits after its code-size field (22 + 4095 x 4 =
    // 16402 bits) twice, so both packets decode alike.
    std::vector<uint8_t> packet = ReadMediaFixture("tone22k_mono.adpcm");
    std::vector<uint8_t> stream((2 + 2 * 16402 + 7) / 8, 0);
    auto copyBits = [&](size_t from, size_t to, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            int bit = (packet[(from + i) / 8] >> (7 - (from + i) % 8)) & 1;
            stream[(to + i) / 8] = static_cast<uint8_t>(stream[(to + i) / 8] | (bit << (7 - (to + i) % 8)));
        }
    };
    copyBits(0, 0, 2 + 16402);
    copyBits(2, 2 + 16402, 16402);

    std::vector<int16_t> all = DecodeAll(0x1A, stream, 8192);
    EXPECT_EQ(std::vector<int16_t>(all.begin(), all.begin() + 4096), std::vector<int16_t>(all.begin() + 4096, all.end()));

    KVADPCMDecompressor decoder;
    KVSoundSource source{stream.data(), static_cast<uint32_t>(stream.size()), 0x1A};
    decoder.Init(source, true, 5000);
    std::vector<int16_t> tail(100);
    EXPECT_EQ(decoder.Decode(reinterpret_cast<uint8_t*>(tail.data()), 100), 100);
    EXPECT_EQ(tail, std::vector<int16_t>(all.begin() + 5000, all.begin() + 5100));
}

TEST(ADPCMDecompressor, TruncatedDataEndsInSilence)
{
    std::vector<uint8_t> bytes = ReadMediaFixture("tone22k_mono.adpcm");
    std::vector<int16_t> full = DecodeAll(0x1A, bytes, 4096);
    bytes.resize(100);  // 2 + 22 bits of header, then (800 - 24) / 4 = 194 codes
    int32_t produced = 0;
    std::vector<int16_t> cut = DecodeAll(0x1A, bytes, 4096, &produced);
    EXPECT_EQ(produced, 195);
    EXPECT_EQ(std::vector<int16_t>(cut.begin(), cut.begin() + 195), std::vector<int16_t>(full.begin(), full.begin() + 195));
    EXPECT_EQ(std::vector<int16_t>(cut.begin() + 195, cut.end()), std::vector<int16_t>(4096 - 195, 0));
    // No data at all: nothing, and silence.
    EXPECT_EQ(DecodeAll(0x1A, {}, 8, &produced), std::vector<int16_t>(8, 0));
    EXPECT_EQ(produced, 0);
}

TEST(MP3Codec, DecodesLikeFFmpegInAnyRequestSize)
{
    std::vector<uint8_t> bytes = ReadMediaFixture("tone22k_mono.mp3");
    std::vector<int16_t> expected = ReadMediaFixture16("tone22k_mono_mp3.s16");
    int32_t produced = 0;
    std::vector<int16_t> whole = DecodeAll(kMono22k16 | 0x20, bytes, static_cast<int32_t>(expected.size()) + 50, &produced);
    ASSERT_EQ(produced, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(std::vector<int16_t>(whole.begin(), whole.begin() + produced), expected);

    // Requests of odd sizes are served from the buffered frame.
    KVRenderCodecMP3 codec;
    codec.Init({bytes.data(), static_cast<uint32_t>(bytes.size()), 0x2A}, true, 0);
    std::vector<int16_t> pieces;
    for (int32_t n = 1; pieces.size() < expected.size(); n = n * 3 % 700 + 1) {
        std::vector<int16_t> part(static_cast<size_t>(n));
        int32_t got = codec.Decode(reinterpret_cast<uint8_t*>(part.data()), n);
        pieces.insert(pieces.end(), part.begin(), part.begin() + got);
        if (got < n)
            break;
    }
    EXPECT_EQ(pieces, expected);

    // Skipping the seek samples lands on the same samples.
    codec.Init({bytes.data(), static_cast<uint32_t>(bytes.size()), 0x2A}, true, 1105);
    std::vector<int16_t> after(64);
    codec.Decode(reinterpret_cast<uint8_t*>(after.data()), 64);
    EXPECT_EQ(after, std::vector<int16_t>(expected.begin() + 1105, expected.begin() + 1169));
}

TEST(MP3Codec, TruncatedFramesAndGarbageGiveFewerFramesAndSilence)
{
    std::vector<uint8_t> bytes = ReadMediaFixture("tone22k_mono.mp3");
    std::vector<int16_t> expected = ReadMediaFixture16("tone22k_mono_mp3.s16");
    // The last frame cut short is not decoded at all.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
    int32_t produced = 0;
    std::vector<int16_t> out = DecodeAll(0x2A, cut, static_cast<int32_t>(expected.size()), &produced);
    EXPECT_EQ(produced, static_cast<int32_t>(expected.size()) - 576);
    EXPECT_EQ(std::vector<int16_t>(out.end() - 576, out.end()), std::vector<int16_t>(576, 0));

    std::vector<uint8_t> garbage(300);
    std::mt19937 random(7);
    for (uint8_t& b : garbage)
        b = static_cast<uint8_t>(random() & 0x7F);  // no sync byte anywhere
    DecodeAll(0x2A, garbage, 1000, &produced);
    EXPECT_EQ(produced, 0);
    DecodeAll(0x2A, std::vector<uint8_t>{0xFF, 0xFB, 0x90}, 100, &produced);
    EXPECT_EQ(produced, 0);
}

TEST(NellymoserCodec, DecodesLikeFFmpegAcrossStreamBlocks)
{
    std::vector<uint8_t> bytes = ReadMediaFixture("tone22k_mono.nelly");
    std::vector<int16_t> expected = ReadMediaFixture16("tone22k_mono_nelly.s16");
    int32_t produced = 0;
    std::vector<int16_t> whole = DecodeAll(0x6A, bytes, static_cast<int32_t>(expected.size()), &produced);
    ASSERT_EQ(produced, static_cast<int32_t>(expected.size()));
    int32_t differences = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        differences += std::abs(whole[i] - expected[i]) > 1;
    EXPECT_EQ(differences, 0);

    // Blocks handed over one by one (a stream) decode as one input: a 100-byte block leaves a
    // partial Nellymoser block pending for the next.
    KVRenderCodecNellymoser codec;
    std::vector<int16_t> streamed;
    for (size_t at = 0; at < bytes.size(); at += 100) {
        size_t n = std::min<size_t>(100, bytes.size() - at);
        codec.Init({bytes.data() + at, static_cast<uint32_t>(n), 0x6A}, at == 0, 0);
        std::vector<int16_t> part(256);
        int32_t got = codec.Decode(reinterpret_cast<uint8_t*>(part.data()), 256);
        streamed.insert(streamed.end(), part.begin(), part.begin() + got);
    }
    std::vector<int16_t> rest(4096);
    streamed.insert(streamed.end(), rest.begin(),
                    rest.begin() + codec.Decode(reinterpret_cast<uint8_t*>(rest.data()), 4096));
    EXPECT_EQ(streamed, whole);
}

TEST(NellymoserCodec, At5512HzPlaysSilenceOfTheRequestedLength)
{
    std::vector<uint8_t> bytes = ReadMediaFixture("tone22k_mono.nelly");
    int32_t produced = 0;
    EXPECT_EQ(DecodeAll(0x62, bytes, 300, &produced), std::vector<int16_t>(300, 0));
    EXPECT_EQ(produced, 300);
}

TEST(KVRandom, IsThePublishedMersenneTwister)
{
    KVRandom ours(0);
    std::mt19937 reference(0);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(ours.Next(), reference()) << i;
    KVRandom seeded(5489);
    std::mt19937 standard;
    EXPECT_EQ(seeded.Next(), standard());
}
