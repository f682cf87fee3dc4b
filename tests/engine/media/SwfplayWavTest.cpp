// swfplay --wav: a movie with an event sound played headless writes the mixed sound as RIFF WAVE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "swf/io/KVRenderSWFFilter.h"
#include "tests/engine/media/SoundPlayerSupport.h"

using namespace kvtest;

namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t Read16(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

class SwfplayWavTest : public testing::Test {
protected:
    SwfplayWavTest()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("swfplay-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder);
    }
    ~SwfplayWavTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    int Run(const std::string& arguments)
    {
        std::string command = std::string("'") + OW_SWFPLAY_PATH + "' " + arguments + " > '" +
                              (folder / "out.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    }

    std::filesystem::path folder;
};

TEST_F(SwfplayWavTest, WritesTheEventSoundAsA16BitStereoWaveFile)
{
    TestMovie movie(4);
    AddToneSound(movie, kToneId, u"tone");
    AddStartSound(movie.root, 0, kToneId);
    std::filesystem::path swf = folder / "tone.swf";
    KVRenderSWFFilter writer;
    writer.SaveFile(KVString::FromUtf8(swf.string()), movie.GetDictionary(), 0xFFFFFFFF, KVRect(0, 0, 2000, 2000),
                    kTestFrameRate, false, false);
    ASSERT_TRUE(std::filesystem::exists(swf));

    std::filesystem::path wav = folder / "out.wav";
    ASSERT_EQ(Run("'" + swf.string() + "' --frames 4 --wav '" + wav.string() + "'"), 0);
    std::ifstream in(wav, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Read16(bytes, 20), 1u);      // PCM
    EXPECT_EQ(Read16(bytes, 22), 2u);      // stereo
    EXPECT_EQ(Read32(bytes, 24), 22050u);
    EXPECT_EQ(Read32(bytes, 28), 22050u * 4);
    EXPECT_EQ(Read16(bytes, 32), 4u);
    EXPECT_EQ(Read16(bytes, 34), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    uint32_t dataSize = Read32(bytes, 40);
    ASSERT_EQ(dataSize, bytes.size() - 44);
    // Four frame periods of 83 ms, in whole mixing buffers of 512 frames.
    EXPECT_GE(dataSize, 4u * 83 * 22050 / 1000 * 4);
    EXPECT_LT(dataSize, (4u * 83 * 22050 / 1000 + 512) * 4);

    std::vector<int16_t> samples = Samples16(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()));
    for (int32_t i = 0; i < kToneFrames; i += 53) {
        ASSERT_EQ(samples[2 * i], ToneSample(i)) << i;
        ASSERT_EQ(samples[2 * i + 1], ToneSample(i)) << i;
    }
}

TEST_F(SwfplayWavTest, TheClockReadsOnePeriodAtTheFirstFrameAndTheSoundStartsThere)
{
    TestMovie movie(3);
    AddToneSound(movie, kToneId, u"tone");
    AddStartSound(movie.root, 0, kToneId);
    for (int32_t frame = 0; frame < 2; ++frame) {
        ActionAssembler program;
        program.Op("GetTime").Op("Trace");
        TestMovie::Script(movie.root, frame, program);
    }
    std::filesystem::path swf = folder / "timer.swf";
    KVRenderSWFFilter writer;
    writer.SaveFile(KVString::FromUtf8(swf.string()), movie.GetDictionary(), 0xFFFFFFFF, KVRect(0, 0, 2000, 2000),
                    kTestFrameRate, false, false);
    std::filesystem::path wav = folder / "out.wav";
    ASSERT_EQ(Run("'" + swf.string() + "' --frames 2 --wav '" + wav.string() + "'"), 0);
    std::ifstream out(folder / "out.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>()),
              std::to_string(kTestFramePeriod) + "\n" + std::to_string(2 * kTestFramePeriod) + "\n");
    // No silence before the first frame's sound.
    std::ifstream in(wav, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u + 4 * 64);
    std::vector<int16_t> samples = Samples16(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()));
    for (int32_t i = 0; i < 64; ++i)
        ASSERT_EQ(samples[2 * i], ToneSample(i)) << i;
    // Two frame periods, in whole mixing buffers.
    EXPECT_LT(bytes.size() - 44, (2u * kTestFramePeriod * 22050 / 1000 + 512) * 4);
}

TEST_F(SwfplayWavTest, AnUnwritableWavePathFailsWithAMessage)
{
    TestMovie movie(1);
    std::filesystem::path swf = folder / "empty.swf";
    KVRenderSWFFilter writer;
    writer.SaveFile(KVString::FromUtf8(swf.string()), movie.GetDictionary(), 0xFFFFFFFF, KVRect(0, 0, 2000, 2000),
                    kTestFrameRate, false, false);
    std::filesystem::path wav = folder / "missing-folder" / "out.wav";
    EXPECT_NE(Run("'" + swf.string() + "' --wav '" + wav.string() + "'"), 0);
    EXPECT_FALSE(std::filesystem::exists(wav));
    std::ifstream out(folder / "out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("cannot write"), std::string::npos);
}

} // namespace
