// Streamed sound through the mixer (offline and on the sound output), stream position and the
// volume of sounds owned by nested clips.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/sound/KVRenderNativeSoundMixer.h"
#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "media/sound/KVRenderSoundInstance.h"
#include "media/sound/KVSoundStreamClip.h"
#include "script/interpreter/KVActionClip.h"
#include "script/value/KVRenderActionObject.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace kvtest;

namespace {

constexpr int32_t kSamplesPerFrame = 735;  // 22050 Hz at 30 frames a second

// A timeline's stream: one block of 16-bit mono PCM per frame.
class TestStreamClip : public KVSoundStreamClip {
public:
    explicit TestStreamClip(int32_t frames)
    {
        for (int32_t f = 0; f < frames; ++f) {
            std::vector<int16_t> block(kSamplesPerFrame);
            for (int32_t i = 0; i < kSamplesPerFrame; ++i)
                block[static_cast<size_t>(i)] = static_cast<int16_t>(1000 + f * 100 + i);
            m_blocks.push_back(BytesOf(block));
        }
    }

    int32_t GetStreamClipFrame() const override { return m_frame; }
    bool OnStreamBlockNeeded(KVRenderSoundInstance& record) override
    {
        if (m_next >= m_blocks.size())
            return false;
        const std::vector<uint8_t>& block = m_blocks[m_next++];
        record.HandStreamBlock(block.data(), static_cast<uint32_t>(block.size()), kSamplesPerFrame, 0, false);
        return true;
    }
    void ReleaseStreamSound(KVRenderSoundInstance& record) override
    {
        ++m_released;
        if (m_record == &record) {
            m_record = nullptr;
            record.Release();
        }
    }
    void OnStreamSoundsStopped() override { ++m_stopFlags; }

    // Starts the clip's stream record (the clip keeps one reference).
    bool Start(KVRenderSoundMixer& mixer, KVRenderSoundDef* format)
    {
        m_record = new KVRenderSoundInstance;
        m_record->AddRef();
        m_record->SetSoundDef(format);
        m_record->SetStreamClip(this);
        m_record->m_firstBlock = true;
        m_record->m_startFrame = 0;
        m_record->m_samplesPerFrame = kSamplesPerFrame;
        if (mixer.StartSound(m_record))
            return true;
        std::exchange(m_record, nullptr)->Release();
        return false;
    }

    std::vector<int16_t> Expected(size_t samples) const
    {
        std::vector<int16_t> out;
        for (const auto& block : m_blocks) {
            for (size_t i = 0; i < block.size() && out.size() < samples; i += 2)
                out.push_back(static_cast<int16_t>(block[i] | (block[i + 1] << 8)));
        }
        return out;
    }

    int32_t m_frame = 0;
    size_t m_next = 0;
    int m_released = 0;
    int m_stopFlags = 0;
    KVRenderSoundInstance* m_record = nullptr;

private:
    std::vector<std::vector<uint8_t>> m_blocks;
};

} // namespace

TEST(SoundStream, PlaysBlocksInOrderWithAFadeInAndCountsFramesOfSound)
{
    auto format = MakeSoundDef(0x3A, kSamplesPerFrame, {});
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    TestStreamClip clip(10);
    ASSERT_TRUE(clip.Start(mixer, format.get()));
    mixer.Render(5);

    std::vector<int16_t> expected = clip.Expected(2560);
    const std::vector<uint8_t>& bytes = mixer.GetOutput();
    for (size_t i = 0; i < 2560; ++i) {
        int16_t left = static_cast<int16_t>(bytes[4 * i] | (bytes[4 * i + 1] << 8));
        // The first 1024 44.1 kHz samples (512 frames here) rise from silence.
        int32_t want = i < 512 ? static_cast<int32_t>(expected[i] * static_cast<int64_t>(i) / 512) : expected[i];
        ASSERT_EQ(left, want) << i;
    }
    // 2560 samples of a 735-sample-per-frame stream: frame 3 has begun.
    EXPECT_EQ(clip.m_record->GetPlayPosition(), 3);
    clip.m_frame = 2;
    EXPECT_TRUE(clip.m_record->IsFinished());
    EXPECT_TRUE(mixer.HasFinishedSounds());
    clip.m_frame = 3;
    EXPECT_FALSE(mixer.HasFinishedSounds());

    mixer.StopSounds(nullptr, -1);
    EXPECT_EQ(clip.m_stopFlags, 1);
    EXPECT_EQ(clip.m_released, 1);
    EXPECT_EQ(clip.m_record, nullptr);
    mixer.RunFinishedCallbacks();
}

TEST(SoundStream, AStreamWithoutBlocksPlaysSilenceAndEndsItsPass)
{
    auto format = MakeSoundDef(0x3A, 0, {});
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();
    TestStreamClip clip(0);
    ASSERT_TRUE(clip.Start(mixer, format.get()));
    mixer.Render(2);
    EXPECT_EQ(mixer.GetOutput(), std::vector<uint8_t>(2 * 512 * 4, 0));
    mixer.StopAll();
    mixer.RunFinishedCallbacks();
}

namespace {

// A movie clip as the mixer sees an owner: a script object with a parent.
class TestOwner : public KVRenderActionObject, public KVActionClip {
public:
    explicit TestOwner(TestOwner* parent) : m_parent(parent) { SetObject(); }
    KVActionClip* AsClip() override { return this; }
    KVRenderActionObject* GetParentClip() override { return m_parent; }
    KVRenderActionObject* GetRootClip() override { return nullptr; }
    KVVariableScope* GetClipScope() override { return nullptr; }
    KVString GetTargetPath() override { return {}; }
    int32_t GetCurrentFrame() override { return 0; }
    void GotoFrame(int32_t, bool) override {}
    bool GotoLabel(const KVString&, bool) override { return false; }
    void Play() override {}
    void Stop() override {}
    void CallFrame(int32_t) override {}
    void CallFrameByLabel(const KVString&) override {}
    bool GetPropertyValue(int32_t, KVRenderActionObject&) override { return false; }
    void SetPropertyValue(int32_t, const KVRenderActionObject&) override {}
    void Duplicate(const KVString&, int32_t) override {}
    void Remove() override {}
    void StartDrag(bool, int32_t, int32_t, int32_t, int32_t) override {}

private:
    TestOwner* m_parent;
};

KVRenderSoundInstance* Owned(KVRenderSoundDef* definition, KVRenderActionObject* owner, int32_t volume)
{
    auto* record = new KVRenderSoundInstance;
    record->AddRef();
    record->SetSoundDef(definition);
    record->SetOwner(owner);
    record->SetVolume(volume);
    return record;
}

} // namespace

TEST(SoundOwners, AncestorsAndGlobalSoundsScaleEachSoundOnce)
{
    auto definition = MakeSoundDef(0x3A, 100000, std::vector<uint8_t>(200000));
    TestOwner root(nullptr);
    TestOwner middle(&root);
    TestOwner leaf(&middle);
    KVRenderOfflineSoundMixer mixer;
    mixer.Reset();

    KVRenderSoundInstance* global = Owned(definition.get(), nullptr, 50);
    KVRenderSoundInstance* leafSound = Owned(definition.get(), &leaf, 100);
    ASSERT_TRUE(mixer.StartSound(global));
    ASSERT_TRUE(mixer.StartSound(leafSound));
    // Two ancestor levels, one global sound at half volume: half, not a quarter.
    EXPECT_EQ(leafSound->GetMixMatrix().f0, 128);

    // A sound of the root at half volume scales the leaf's too.
    KVRenderSoundInstance* rootSound = Owned(definition.get(), &root, 50);
    ASSERT_TRUE(mixer.StartSound(rootSound));
    EXPECT_EQ(leafSound->GetMixMatrix().f0, 64);
    EXPECT_EQ(global->GetMixMatrix().f0, 128);

    // A volume for the middle clip reaches the leaf's sound only.
    mixer.ApplyTransform(&middle, 100);
    mixer.ApplyTransform(&leaf, 200);
    EXPECT_EQ(leafSound->GetMixMatrix().f0, 128);
    // The root's own sound at half volume, under the global half volume.
    EXPECT_EQ(rootSound->GetMixMatrix().f0, 64);

    // Stopping the leaf's sounds leaves the others playing.
    mixer.StopSounds(&leaf, -1);
    EXPECT_EQ(mixer.GetPlayingCount(), 2);
    mixer.StopAll();
    mixer.RunFinishedCallbacks();
    for (KVRenderSoundInstance* record : {global, leafSound, rootSound})
        record->Release();
}

TEST(NativeSoundMixer, ChoosesTheOutputFormatFromTheDevice)
{
    struct Case {
        bool mono22k16, stereo22k16;
        uint32_t format;
    };
    for (Case c : {Case{true, true, 0x0B}, Case{true, false, 0x0A}, Case{false, true, 0x05}, Case{false, false, 0x04}})
        EXPECT_EQ(KVRenderNativeSoundMixer::ChooseOutputFormat({c.mono22k16, c.stereo22k16}), c.format);
}

TEST(NativeSoundMixer, StreamsAtRealPaceOnTheNullDeviceAndClosesWhilePlaying)
{
    auto format = MakeSoundDef(0x3A, kSamplesPerFrame, {});
    TestStreamClip clip(100);
    KVRenderNativeSoundMixer mixer;
    mixer.Reset();
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(clip.Start(mixer, format.get()));
    ASSERT_TRUE(mixer.IsOpen());
    EXPECT_STREQ(mixer.GetDriverName(), "dummy");
    // Wait until three frames of sound (about 100 ms) have been played.
    int32_t position = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        position = clip.m_record->GetPlayPosition();
        if (position >= 3)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(position, 3);
    // Eight queued buffers of silence (about 186 ms) play first, then 100 ms of the stream.
    EXPECT_GE(elapsed.count(), 150);
    EXPECT_LT(elapsed.count(), 1500);
    mixer.Shutdown();
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(clip.m_record, nullptr);
}
