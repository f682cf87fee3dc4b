// Golden output of the mixer: eight voices of every rate, width and channel count, ADPCM among
// them, with pans, volumes, a channel swap, envelopes and a loop, mixed into 22050 Hz 16-bit
// stereo and into 11025 Hz 8-bit mono. Set OW_UPDATE_MEDIA_GOLDEN=1 to write the files again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "media/codec/KVRenderCodecADPCMEncoder.h"
#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "media/sound/KVRenderSoundInstance.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace kvtest;

namespace {

std::unique_ptr<KVRenderSoundDef> Voice(uint32_t format, int32_t frames, double frequency)
{
    int32_t code = (format >> 2) & 3;
    double rate = code == 0 ? 5512 : 11025 << (code - 1);
    int32_t channels = (format & 1) ? 2 : 1;
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    for (int32_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < channels; ++c)
            pcm[static_cast<size_t>(i * channels + c)] =
                static_cast<int16_t>(9000 * std::sin(6.283185 * frequency * (c + 1) * i / rate));
    }
    std::vector<uint8_t> bytes;
    if ((format & 0xF0) == 0x10) {
        KVRenderCodecADPCMEncoder encoder(channels == 2, false, 3 + (frames & 1));
        encoder.Encode(pcm.data(), frames, false);
        uint32_t size = 0;
        const uint8_t* data = encoder.GetOutput(&size);
        bytes.assign(data, data + size);
    } else if (format & 0x02) {
        bytes = BytesOf(pcm);
    } else {
        for (int16_t s : pcm)
            bytes.push_back(static_cast<uint8_t>((s >> 8) + 128));
    }
    return MakeSoundDef(format, static_cast<uint32_t>(frames), bytes);
}

std::vector<uint8_t> MixScene(uint32_t outputFormat, int32_t buffers)
{
    struct Setting {
        uint32_t format;
        int32_t frames;
        double frequency;
        int32_t pan, volume;
        bool swap, envelope;
        uint32_t loops;
    };
    const Setting voices[8] = {
        {0x30, 700, 300, -100, 100, false, false, 3},  // 5512 Hz 8-bit mono, looped
        {0x35, 1500, 450, 0, 70, true, false, 0},      // 11025 Hz 8-bit stereo, swapped
        {0x3A, 3000, 600, 40, 100, false, true, 0},    // 22050 Hz 16-bit mono, enveloped
        {0x3F, 6000, 750, -30, 90, false, false, 0},   // 44100 Hz 16-bit stereo
        {0x1A, 4001, 900, 0, 100, false, true, 0},     // ADPCM 22050 Hz mono, 4-bit
        {0x1B, 2000, 350, 80, 120, false, false, 0},   // ADPCM 22050 Hz stereo, 3-bit
        {0x3C, 6000, 1000, 0, 50, false, false, 0},    // 44100 Hz 8-bit mono
        {0x33, 500, 200, -60, 100, false, true, 2},    // 5512 Hz 16-bit stereo, looped
    };
    const KVRenderSoundEnvelopePoint envelope[3] = {{500, 0, 32768}, {3000, 32768, 8000}, {6000, 20000, 20000}};
    std::vector<std::unique_ptr<KVRenderSoundDef>> sounds;
    for (const Setting& v : voices)
        sounds.push_back(Voice(v.format, v.frames, v.frequency));
    KVRenderOfflineSoundMixer mixer(outputFormat);
    mixer.Reset();
    for (size_t i = 0; i < 8; ++i) {
        const Setting& v = voices[i];
        auto* record = new KVRenderSoundInstance;
        record->AddRef();
        record->SetSoundDef(sounds[i].get());
        record->SetPan(v.pan);
        record->SetVolume(v.volume);
        if (v.swap)
            record->SetTransform(0, 100, 0, 100);
        if (v.envelope)
            record->m_soundInfo.SetEnvelope(envelope, 3);
        record->m_soundInfo.SetLoopCount(v.loops);
        EXPECT_TRUE(mixer.StartSound(record)) << i;
        record->Release();
    }
    mixer.Render(buffers);
    std::vector<uint8_t> output = mixer.GetOutput();
    mixer.Shutdown();
    return output;
}

void CompareWithGolden(const std::vector<uint8_t>& output, const std::string& name)
{
    std::string path = std::string(OW_MEDIA_FIXTURES_DIR) + "/" + name;
    if (std::getenv("OW_UPDATE_MEDIA_GOLDEN")) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(output.data()),
                                                    static_cast<std::streamsize>(output.size()));
        GTEST_SKIP() << "wrote " << path;
    }
    std::vector<uint8_t> golden = ReadMediaFixture(name);
    ASSERT_EQ(output.size(), golden.size());
    size_t first = 0;
    while (first < output.size() && output[first] == golden[first])
        ++first;
    EXPECT_EQ(first, output.size()) << "first difference at byte " << first;
}

} // namespace

TEST(SoundMixGolden, EightVoicesInto22kHz16BitStereo)
{
    std::vector<uint8_t> output = MixScene(0x0B, 6);
    ASSERT_EQ(output.size(), 6u * 512 * 4);
    CompareWithGolden(output, "mix8_22k16s.golden");
}

TEST(SoundMixGolden, EightVoicesInto11kHz8BitMono)
{
    std::vector<uint8_t> output = MixScene(0x04, 6);
    ASSERT_EQ(output.size(), 6u * 256);
    CompareWithGolden(output, "mix8_11k8m.golden");
}
