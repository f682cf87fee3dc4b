// A fetched MP3 file read as a sound definition: its frames, rate and length, and the files that
// hold no sound this player plays.
#include <gtest/gtest.h>

#include <string>

#include "media/codec/KVLoadedSound.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace kvtest;

namespace {

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// An ID3 version 2 tag of the given body length (its size in seven-bit bytes).
std::string ID3Tag(uint32_t body)
{
    std::string tag = "ID3";
    tag += {'\x04', '\x00', '\x00'};
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += static_cast<char>((body >> shift) & 0x7F);
    return tag + std::string(body, '\0');
}

} // namespace

// The fixture: six MPEG-2 frames of 576 samples at 22050 Hz, mono.
TEST(LoadedSound, TheFramesBecomeASoundWhateverTagsSurroundThem)
{
    const std::string mp3 = Text(ReadMediaFixture("tone22k_mono.mp3"));
    for (const std::string& file : {mp3, ID3Tag(300) + mp3, mp3 + "TAG" + std::string(125, ' ')}) {
        KVLoadedSound loaded = ReadLoadedSound(file);
        ASSERT_NE(loaded.sound, nullptr);
        EXPECT_EQ(loaded.sound->m_format, 0x2Au); // MP3, 22050 Hz, 16-bit, mono
        EXPECT_EQ(loaded.sound->m_sampleCount, 3456u);
        EXPECT_EQ(loaded.sound->GetSampleDataLength(), mp3.size());
        EXPECT_EQ(loaded.duration, 157); // 156.73 ms to the nearest
        EXPECT_EQ(loaded.dictionary->Lookup(loaded.sound->GetCharacterId()), loaded.sound);
    }
}

TEST(LoadedSound, FilesWithoutAPlayableSoundHoldNone)
{
    const std::string mp3 = Text(ReadMediaFixture("tone22k_mono.mp3"));
    // The same first frame header at 48000 Hz (MPEG-1, rate index 1), a rate no definition states.
    std::string rate48k = mp3;
    rate48k[1] = '\xFB';
    rate48k[2] = static_cast<char>((rate48k[2] & 0xF3) | 0x04);
    const std::string cases[] = {"", "plain text, no sound", ID3Tag(40), mp3.substr(0, 3), mp3.substr(0, 100),
                                 rate48k, ID3Tag(4000).substr(0, 20) + mp3};
    for (const std::string& file : cases) {
        KVLoadedSound loaded = ReadLoadedSound(file);
        EXPECT_EQ(loaded.sound, nullptr) << file.size();
        EXPECT_EQ(loaded.dictionary.get(), nullptr) << file.size();
    }
}
