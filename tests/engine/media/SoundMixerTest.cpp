// The mixer on the offline device: voices, refusals, loops, the 8.8 matrix, envelopes, rate and
// width conversion, mute, and the failure to open an output.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "media/sound/KVRenderSoundInstance.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace kvtest;

namespace {

constexpr uint32_t kOut16 = 0x0B;       // 22050 Hz, 16-bit, stereo
constexpr uint32_t kPCM22kMono16 = 0x3A;
constexpr int32_t kFrames = 512;       // frames per output buffer at 22050 Hz

// A record with one reference held by the test.
struct Voice {
    KVRenderSoundInstance* record;
    explicit Voice(KVRenderSoundDef* definition) : record(new KVRenderSoundInstance)
    {
        record->AddRef();
        record->SetSoundDef(definition);
    }
    ~Voice() { record->Release(); }
    KVRenderSoundInstance* operator->() const { return record; }
};

std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes, size_t fromFrame, size_t frames)
{
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < out.size(); ++i) {
        size_t at = fromFrame * 4 + i * 2;
        out[i] = static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    return out;
}

std::unique_ptr<KVRenderSoundDef> Constant16(int16_t value, uint32_t frames)
{
    return MakeSoundDef(kPCM22kMono16, frames, BytesOf(std::vector<int16_t>(frames, value)));
}

// Output frames whose left sample is not silence.
int CountSounding(const std::vector<uint8_t>& output)
{
    std::vector<int16_t> s = Samples16(output, 0, output.size() / 4);
    int count = 0;
    for (size_t i = 0; i < s.size(); i += 2)
        count += s[i] != 0;
    return count;
}

} // namespace

TEST(SoundMixer, PlaysAPCMSoundThroughAndThenFinishes)
{
    std::vector<int16_t> stereo(1024 * 2);
    for (size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = static_cast<int16_t>(i * 31 - 20000);
    auto definition = MakeSoundDef(0x3B, 1024, BytesOf(stereo));
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    int completions = 0;
    {
        Voice voice(definition.get());
        voice->SetCompletionCallback([](KVRenderSoundInstance*, uintptr_t count) { ++*reinterpret_cast<int*>(count); },
                                     reinterpret_cast<uintptr_t>(&completions));
        ASSERT_TRUE(mixer.StartSound(voice.record));
    }
    // The fourth buffer finds the record stopped at the end of the third and drops it.
    mixer.Render(4);
    EXPECT_EQ(mixer.GetOutputFormat(), kOut16);
    EXPECT_EQ(Samples16(mixer.GetOutput(), 0, 1024), stereo);
    EXPECT_EQ(Samples16(mixer.GetOutput(), 1024, 512), std::vector<int16_t>(1024, 0));
    EXPECT_EQ(mixer.GetPlayingCount(), 0);
    EXPECT_EQ(completions, 0);
    mixer.RunFinishedCallbacks();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(definition->GetInstanceUses(), 0);
}

TEST(SoundMixer, RefusesANinthSoundAndEmptyOrSyncedStarts)
{
    auto definition = Constant16(1000, 100000);
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    std::vector<std::unique_ptr<Voice>> voices;
    for (int i = 0; i < 8; ++i) {
        voices.push_back(std::make_unique<Voice>(definition.get()));
        EXPECT_TRUE(mixer.StartSound(voices.back()->record));
    }
    Voice ninth(definition.get());
    EXPECT_FALSE(mixer.StartSound(ninth.record));

    Voice noMultiple(definition.get());
    noMultiple->m_soundInfo.SetFlags(KVRenderStartSound::kSyncNoMultiple);
    mixer.StopSounds(nullptr, -1);
    EXPECT_EQ(mixer.GetPlayingCount(), 0);
    ASSERT_TRUE(mixer.StartSound(voices[0]->record));
    EXPECT_FALSE(mixer.StartSound(noMultiple.record));

    // Sync-stop stops every instance of its sound and starts nothing.
    Voice stop(definition.get());
    stop->m_soundInfo.SetFlags(KVRenderStartSound::kSyncStop);
    EXPECT_FALSE(mixer.StartSound(stop.record));
    EXPECT_EQ(mixer.GetPlayingCount(), 0);

    // An in point at or after the out point.
    Voice empty(definition.get());
    empty->m_soundInfo.SetInPoint(800);
    empty->m_soundInfo.SetOutPoint(800);
    EXPECT_FALSE(mixer.StartSound(empty.record));
    // A compression without a decoder.
    auto unknown = MakeSoundDef(0x4A, 100, std::vector<uint8_t>(200));
    Voice unplayable(unknown.get());
    EXPECT_FALSE(mixer.StartSound(unplayable.record));
    mixer.RunFinishedCallbacks();
}

TEST(SoundMixer, LoopsPlayTheSoundThatManyTimesAtLeastOnce)
{
    auto definition = Constant16(1000, 100);
    for (auto [loops, frames] : {std::pair{0, 100}, std::pair{1, 100}, std::pair{3, 300}}) {
        KVRenderOfflineSoundMixer mixer;
        mixer.Reset();
        Voice voice(definition.get());
        voice->m_soundInfo.SetLoopCount(static_cast<uint32_t>(loops));
        voice->m_soundInfo.SetFlags(KVRenderStartSound::kHasLoops);
        ASSERT_TRUE(mixer.StartSound(voice.record));
        mixer.Render(2);
        EXPECT_EQ(CountSounding(mixer.GetOutput()), frames) << loops;
        mixer.RunFinishedCallbacks();
    }
}

TEST(SoundMixer, PanVolumeAndTransformMakeTheMixingMatrix)
{
    struct Case {
        int32_t pan, volume, ll, lr, rr, rl;
        KVRenderSoundTransform expected;
    };
    const Case cases[] = {
        {0, 100, 100, 0, 100, 0, {256, 0, 0, 256}},
        {100, 100, 100, 0, 100, 0, {0, 0, 0, 256}},
        {-50, 80, 100, 0, 100, 0, {204, 0, 0, 102}},
        {0, 100, 0, 100, 0, 100, {0, 256, 256, 0}},
        {0, 50, 100, 0, 100, 0, {128, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        KVRenderSoundInstance* record = new KVRenderSoundInstance;
        record->AddRef();
        record->SetPan(c.pan);
        record->SetVolume(c.volume);
        record->SetTransform(c.ll, c.lr, c.rr, c.rl);
        const KVRenderSoundTransform& m = record->GetMixMatrix();
        EXPECT_EQ(m.f0, c.expected.f0) << c.pan << " " << c.volume;
        EXPECT_EQ(m.f1, c.expected.f1) << c.pan << " " << c.volume;
        EXPECT_EQ(m.f2, c.expected.f2) << c.pan << " " << c.volume;
        EXPECT_EQ(m.f3, c.expected.f3) << c.pan << " " << c.volume;
        record->Release();
    }

    // Swapped channels, heard: a left-only sound comes out on the right.
    std::vector<int16_t> leftOnly(512 * 2);
    for (size_t i = 0; i < leftOnly.size(); i += 2)
        leftOnly[i] = 5000;
    auto definition = MakeSoundDef(0x3B, 512, BytesOf(leftOnly));
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    Voice voice(definition.get());
    voice->SetTransform(0, 100, 0, 100);
    ASSERT_TRUE(mixer.StartSound(voice.record));
    mixer.Render(1);
    std::vector<int16_t> out = Samples16(mixer.GetOutput(), 0, 512);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 5000);
    mixer.RunFinishedCallbacks();
}

TEST(SoundMixer, EnvelopesHoldAndRampAcrossLoops)
{
    auto definition = Constant16(8000, 1024);
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    Voice held(definition.get());
    const KVRenderSoundEnvelopePoint half[1] = {{5000, 16384, 8192}};
    held->m_soundInfo.SetEnvelope(half, 1);
    held->m_soundInfo.SetLoopCount(2);
    ASSERT_TRUE(mixer.StartSound(held.record));
    mixer.Render(4);
    std::vector<int16_t> out = Samples16(mixer.GetOutput(), 0, 2048);
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_EQ(out[i], 4000) << i;
        ASSERT_EQ(out[i + 1], 2000) << i;
    }

    // A ramp from 0 to full over 1024 44.1 kHz samples: 512 frames at 22050 Hz.
    KVRenderOfflineSoundMixer rampMixer;
    rampMixer.Reset();
    Voice ramped(definition.get());
    const KVRenderSoundEnvelopePoint ramp[2] = {{0, 0, 0}, {1024, 32768, 32768}};
    ramped->m_soundInfo.SetEnvelope(ramp, 2);
    ASSERT_TRUE(rampMixer.StartSound(ramped.record));
    rampMixer.Render(2);
    out = Samples16(rampMixer.GetOutput(), 0, 1024);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2 * 256], 4000);     // halfway
    EXPECT_EQ(out[2 * 511], 7984);     // 8000 x 511/512
    EXPECT_EQ(out[2 * 512], 8000);     // held after the last point
    for (size_t i = 2; i < 1024; i += 2)
        ASSERT_GE(out[i], out[i - 2]);
    mixer.RunFinishedCallbacks();
    rampMixer.RunFinishedCallbacks();
}

TEST(SoundMixer, A5512HzMono8BitSoundIsInterpolatedTo22050HzStereo)
{
    std::vector<uint8_t> source(256);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>((i * 37) & 0xFF);
    auto definition = MakeSoundDef(0x00, 256, source);
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    Voice voice(definition.get());
    ASSERT_TRUE(mixer.StartSound(voice.record));
    mixer.Render(2);

    // Each buffer takes 128 source frames; each doubling puts the mean of a frame and the one
    // before it (the previous buffer's last, or the first frame at the very start) in front of it.
    std::vector<int32_t> expected;
    int32_t previous = source[0];
    for (size_t block = 0; block < 2; ++block) {
        std::vector<int32_t> frames(source.begin() + static_cast<ptrdiff_t>(block * 128),
                                    source.begin() + static_cast<ptrdiff_t>(block * 128 + 128));
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int32_t> doubled;
            for (size_t i = 0; i < frames.size(); ++i) {
                doubled.push_back((frames[i] + (i > 0 ? frames[i - 1] : previous)) >> 1);
                doubled.push_back(frames[i]);
            }
            frames = doubled;
        }
        previous = source[block * 128 + 127];
        for (int32_t s : frames)
            expected.push_back((s - 128) * 256);
    }
    std::vector<int16_t> out = Samples16(mixer.GetOutput(), 0, 1024);
    for (size_t i = 0; i < 1024; ++i) {
        ASSERT_EQ(out[2 * i], expected[i]) << i;
        ASSERT_EQ(out[2 * i + 1], expected[i]) << i;
    }
    mixer.RunFinishedCallbacks();
}

TEST(SoundMixer, EightBitOutputSumsAboutTheCentreAndClamps)
{
    auto loud = MakeSoundDef(0x08, 1000, std::vector<uint8_t>(1000, 255));  // 22050 Hz mono 8-bit
    auto level = MakeSoundDef(0x08, 1000, std::vector<uint8_t>(1000, 228));
    KVRenderOfflineSoundMixer mixer(0x08);
    mixer.Reset();
    Voice a(loud.get());
    Voice b(loud.get());
    ASSERT_TRUE(mixer.StartSound(a.record));
    ASSERT_TRUE(mixer.StartSound(b.record));
    mixer.Render(1);
    EXPECT_EQ(mixer.GetOutput(), std::vector<uint8_t>(512, 255));

    // At half volume an 8-bit sound keeps its centre.
    KVRenderOfflineSoundMixer quiet(0x08);
    quiet.Reset();
    Voice c(level.get());
    c->SetVolume(50);
    ASSERT_TRUE(quiet.StartSound(c.record));
    quiet.Render(1);
    EXPECT_EQ(quiet.GetOutput(), std::vector<uint8_t>(512, 178));
    mixer.RunFinishedCallbacks();
    quiet.RunFinishedCallbacks();
}

TEST(SoundMixer, MuteFillsSilenceAndKeepsTheSounds)
{
    auto definition = Constant16(3000, 5000);
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    Voice voice(definition.get());
    ASSERT_TRUE(mixer.StartSound(voice.record));
    mixer.SetMuted(true);
    mixer.Render(1);
    EXPECT_EQ(CountSounding(mixer.GetOutput()), 0);
    mixer.SetMuted(false);
    mixer.Render(1);
    EXPECT_EQ(CountSounding(mixer.GetOutput()), kFrames);
    EXPECT_EQ(mixer.GetPlayingCount(), 1);
    mixer.StopAll();
    mixer.RunFinishedCallbacks();
}

namespace {

// A device that cannot be opened.
class NoDeviceMixer : public KVRenderOfflineSoundMixer {
public:
    bool Open(uint32_t) override { return false; }
};

} // namespace

TEST(SoundMixer, NoOutputDeviceDropsTheSoundsAndSaysSo)
{
    auto definition = Constant16(3000, 5000);
    NoDeviceMixer mixer;
    mixer.Reset();
    Voice voice(definition.get());
    EXPECT_FALSE(mixer.StartSound(voice.record));
    EXPECT_EQ(mixer.GetPlayingCount(), 0);
    EXPECT_FALSE(voice->IsLinked());
    mixer.RunFinishedCallbacks();
}
