// Sounds played by a movie through the player's offline mixer: timeline event sounds, the Sound
// object's methods, and a global Sound's settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "player/core/KVRendererSound.h"
#include "swf/model/KVRenderStartSound.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/engine/media/SoundPlayerSupport.h"
#include "tests/engine/player/PlayerTestSupport.h"

using namespace kvtest;

namespace {

class SoundPlayerTest : public testing::Test {
protected:
    SoundPlayerTest() : movie(8) { AddToneSound(movie, kToneId, u"tone"); }

    void Start()
    {
        mixer = &rp.player.GetSound().UseOfflineMixer(kOutputFormat);
        rp.Load(movie);
    }

    // Left and right of each output frame.
    std::vector<int16_t> Output() const { return Samples16(mixer->GetOutput()); }

    // The tone played once at half its volume: it starts with its frame, and every tone sample is
    // non-zero.
    void ExpectToneAtHalfVolume() const
    {
        const std::vector<int16_t> out = Output();
        size_t start = 0;
        while (2 * start < out.size() && out[2 * start] == 0)
            ++start;
        ASSERT_LT(2 * (start + kToneFrames), out.size() + 2);
        for (int32_t i = 0; i < kToneFrames; i += 97)
            EXPECT_NEAR(out[2 * (start + static_cast<size_t>(i))], ToneSample(i) / 2, 2) << i;
    }

    TestMovie movie;
    RecordingPlayer rp;
    KVRenderOfflineSoundMixer* mixer = nullptr;
};

TEST_F(SoundPlayerTest, StartSoundTagPlaysTheSoundSampleExactFromItsFrame)
{
    AddStartSound(movie.root, 0, kToneId);
    Start();
    rp.Frames(4);
    std::vector<int16_t> out = Output();
    ASSERT_GE(out.size(), size_t{kToneFrames} * 2 + 2);
    for (int32_t i = 0; i < kToneFrames; ++i) {
        ASSERT_EQ(out[2 * i], ToneSample(i)) << i;
        ASSERT_EQ(out[2 * i + 1], ToneSample(i)) << i;
    }
    EXPECT_EQ(out[2 * kToneFrames], 0);
    EXPECT_EQ(mixer->GetPlayingCount(), 0);
}

// The root timeline streams 16-bit mono PCM, one block per frame.
TEST_F(SoundPlayerTest, StreamedSoundFollowsTheTimelineBlockByBlock)
{
    constexpr int32_t kPerFrame = 1830;  // 83 ms at 22050 Hz
    auto* head = new KVRenderSoundStreamHead();
    head->EnableUndo();
    head->m_streamFormat = kToneFormat;
    head->m_playbackFormat = kToneFormat & 0x0F;
    head->m_streamSampleCount = kPerFrame;
    movie.root->GetFrame(0)->AddTag(head);
    auto sample = [](int32_t frame, int32_t i) { return static_cast<int16_t>(frame * 1000 + i % 500); };
    for (int32_t f = 0; f < 6; ++f) {
        std::vector<int16_t> samples(kPerFrame);
        for (int32_t i = 0; i < kPerFrame; ++i)
            samples[static_cast<size_t>(i)] = sample(f, i);
        std::vector<uint8_t> bytes = BytesOf(samples);
        auto* block = new KVRenderSoundStreamBlock();
        block->SetData(bytes.data(), static_cast<uint16_t>(bytes.size()));
        movie.root->GetFrame(f)->SetSoundStreamBlock(block);
    }
    Start();
    rp.Frames(5);
    EXPECT_EQ(mixer->GetPlayingCount(), 1);
    std::vector<int16_t> out = Output();
    ASSERT_GE(out.size(), size_t{3} * kPerFrame * 2);
    // Past the first mixing buffer's fade-in, every frame's block in turn.
    for (int32_t at = 512; at < 3 * kPerFrame; at += 61) {
        ASSERT_EQ(out[2 * at], sample(at / kPerFrame, at % kPerFrame)) << at;
        ASSERT_EQ(out[2 * at + 1], sample(at / kPerFrame, at % kPerFrame)) << at;
    }
    // Stopping the clip ends its stream.
    rp.player.GetLevelClip(0)->Stop();
    rp.Frames(1);
    EXPECT_EQ(mixer->GetPlayingCount(), 0);
}

// Blocks holding two frame periods of sound each: the stream holds its clip back to half speed,
// unless the mixer is muted, when the clip keeps its frame rate.
class StreamPaceTest : public SoundPlayerTest, public testing::WithParamInterface<bool> {};

TEST_P(StreamPaceTest, AStreamSlowerThanItsClipHoldsTheClipBack)
{
    constexpr int32_t kPerFrame = 3660;
    auto* head = new KVRenderSoundStreamHead();
    head->EnableUndo();
    head->m_streamFormat = kToneFormat;
    head->m_playbackFormat = kToneFormat & 0x0F;
    head->m_streamSampleCount = kPerFrame;
    KVRenderSpriteDef* clip = movie.NewSprite(50, 16);
    clip->GetFrame(0)->AddTag(head);
    std::vector<uint8_t> bytes = BytesOf(std::vector<int16_t>(kPerFrame, 1000));
    for (int32_t f = 0; f < 16; ++f) {
        auto* block = new KVRenderSoundStreamBlock();
        block->SetData(bytes.data(), static_cast<uint16_t>(bytes.size()));
        clip->GetFrame(f)->SetSoundStreamBlock(block);
    }
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    ActionAssembler a;
    a.Push({Str("c")}).Op("GetVariable").Push({Str("_currentframe")}).Op("GetMember").Op("Trace");
    TestMovie::Script(movie.root, 0, a);
    Start();
    const bool muted = GetParam();
    mixer->SetMuted(muted);
    rp.Frames(11);
    rp.Take();
    rp.player.GetLevelClip(0)->CallFrame(0);
    std::vector<std::string> traces = rp.Take();
    ASSERT_EQ(traces.size(), size_t{1});
    int frame = std::stoi(traces[0]);
    if (muted) {
        EXPECT_EQ(frame, 11);
    } else {
        EXPECT_GE(frame, 4);
        EXPECT_LE(frame, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, StreamPaceTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Muted" : "Heard"; });

// An import fills a clip's sprite with its streamed sound after the clip is already shown (the
// preview plays what is made so far): the stream starts once the head is there.
TEST_F(SoundPlayerTest, AStreamGivenToAClipAlreadyShownStartsPlaying)
{
    constexpr int32_t kPerFrame = 1830;
    KVRenderSpriteDef* clip = movie.NewSprite(50, 16);
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    Start();
    rp.Frames(2);
    EXPECT_EQ(mixer->GetPlayingCount(), 0);

    auto* head = new KVRenderSoundStreamHead();
    head->EnableUndo();
    head->m_streamFormat = kToneFormat;
    head->m_playbackFormat = kToneFormat & 0x0F;
    head->m_streamSampleCount = kPerFrame;
    clip->GetFrame(0)->AddTag(head);
    std::vector<uint8_t> bytes = BytesOf(std::vector<int16_t>(kPerFrame, 1000));
    for (int32_t f = 0; f < 16; ++f) {
        auto* block = new KVRenderSoundStreamBlock();
        block->SetData(bytes.data(), static_cast<uint16_t>(bytes.size()));
        clip->GetFrame(f)->SetSoundStreamBlock(block);
    }
    rp.Frames(2);
    EXPECT_EQ(mixer->GetPlayingCount(), 1);
}

TEST_F(SoundPlayerTest, SeekingPastAStartSoundFrameStartsNothing)
{
    AddStartSound(movie.root, 1, kToneId);
    ActionAssembler a;
    a.Push({Int(4)}).Op("GotoFrame");
    TestMovie::Script(movie.root, 0, a);
    Start();
    rp.Frames(3);
    std::vector<int16_t> out = Output();
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(SoundPlayerTest, GlobalSoundWithoutSettingsLinksNoVoice)
{
    ActionAssembler a;
    NewInto(a, "g", "Sound", {});
    TestMovie::Script(movie.root, 0, a);
    Start();
    rp.Frames(3);
    EXPECT_EQ(mixer->GetPlayingCount(), 0);
}

TEST_F(SoundPlayerTest, GlobalSetVolumeHalvesAClipsSoundsAndGoesBackToNoVoice)
{
    ActionAssembler a;
    NewInto(a, "g", "Sound", {});
    CallOnVar(a, "g", "setVolume", {Int(50)});
    a.Op("Pop");
    TestMovie::Script(movie.root, 0, a);
    // The sound belongs to a child clip: a global Sound's settings reach sounds through their
    // owners' parents.
    KVRenderSpriteDef* child = movie.NewSprite(50, 20);
    AddStartSound(child, 0, kToneId);
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    ActionAssembler back;
    CallOnVar(back, "g", "setVolume", {Int(100)});
    back.Op("Pop");
    TestMovie::Script(movie.root, 6, back);
    Start();
    rp.Frames(2);
    EXPECT_EQ(mixer->GetPlayingCount(), 2);
    rp.Frames(6);
    std::vector<int16_t> out = Output();
    for (int32_t i = 0; i < kToneFrames; i += 97)
        EXPECT_NEAR(out[2 * i], ToneSample(i) / 2, 2) << i;
    EXPECT_EQ(mixer->GetPlayingCount(), 0);
}

TEST_F(SoundPlayerTest, GlobalSetVolumeReachesTheRootTimelinesOwnSounds)
{
    // The root has no parent: the global settings must still apply to its sounds, once.
    ActionAssembler a;
    NewInto(a, "g", "Sound", {});
    CallOnVar(a, "g", "setVolume", {Int(50)});
    a.Op("Pop");
    TestMovie::Script(movie.root, 0, a);
    AddStartSound(movie.root, 1, kToneId);
    Start();
    rp.Frames(8);
    ExpectToneAtHalfVolume();
}

TEST_F(SoundPlayerTest, GlobalSettingsOutliveStopAllSoundsAndAreSharedByEveryGlobalSound)
{
    // One Sound sets the volume, all sounds stop, another Sound reads it back: a later sound
    // still plays at half, through one settings record.
    ActionAssembler a;
    NewInto(a, "g", "Sound", {});
    CallOnVar(a, "g", "setVolume", {Int(50)});
    a.Op("Pop").Op("StopSounds");
    NewInto(a, "h", "Sound", {});
    CallOnVar(a, "h", "getVolume", {});
    a.Op("Trace");
    TestMovie::Script(movie.root, 0, a);
    AddStartSound(movie.root, 1, kToneId);
    Start();
    rp.Frames(2);
    EXPECT_EQ(rp.Take(), std::vector<std::string>{"50"});
    EXPECT_EQ(mixer->GetPlayingCount(), 2);
    rp.Frames(6);
    ExpectToneAtHalfVolume();
}

TEST_F(SoundPlayerTest, ClipSettingsScaleTheClipsAndItsDescendantsSounds)
{
    // c holds n, whose timeline plays the tone; a Sound made on c halves it and pans it right.
    KVRenderSpriteDef* outer = movie.NewSprite(50, 20);
    KVRenderSpriteDef* inner = movie.NewSprite(51, 20);
    TestMovie::Place(outer, 0, 51, 1, "n");
    AddStartSound(inner, 1, kToneId);
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    ActionAssembler a;
    a.Push({Str("s"), Str("c"), Int(1), Str("Sound")}).Op("NewObject").Op("SetVariable");
    CallOnVar(a, "s", "setVolume", {Int(50)});
    a.Op("Pop");
    CallOnVar(a, "s", "setPan", {Int(100)});
    a.Op("Pop");
    // The settings are the clip's: another Sound on it reads them.
    a.Push({Str("t"), Str("c")}).Op("GetVariable").Push({Int(1), Str("Sound")}).Op("NewObject").Op("SetVariable");
    CallOnVar(a, "t", "getVolume", {});
    a.Op("Trace");
    CallOnVar(a, "t", "getPan", {});
    a.Op("Trace");
    TestMovie::Script(movie.root, 0, a);
    Start();
    rp.Frames(8);
    EXPECT_EQ(rp.Take(), (std::vector<std::string>{"50", "100"}));
    std::vector<int16_t> out = Output();
    size_t start = 0;
    while (2 * start + 1 < out.size() && out[2 * start + 1] == 0)
        ++start;
    ASSERT_LT(2 * (start + kToneFrames), out.size() + 2);
    for (int32_t i = 0; i < kToneFrames; i += 97) {
        EXPECT_EQ(out[2 * (start + static_cast<size_t>(i))], 0) << i;
        EXPECT_NEAR(out[2 * (start + static_cast<size_t>(i)) + 1], ToneSample(i) / 2, 2) << i;
    }
}

TEST_F(SoundPlayerTest, TargetPathIsLookedUpAtEachCall)
{
    // The clip a path names may come later; until then the Sound answers and changes nothing.
    ActionAssembler a;
    a.Push({Str("s"), Str("later"), Int(1), Str("Sound")}).Op("NewObject").Op("SetVariable");
    CallOnVar(a, "s", "setVolume", {Int(30)});
    a.Op("Pop");
    CallOnVar(a, "s", "getVolume", {});
    a.Op("Trace");
    TestMovie::Script(movie.root, 0, a);
    movie.NewSprite(50, 20);
    TestMovie::Place(movie.root, 1, 50, 1, "later");
    ActionAssembler b;
    CallOnVar(b, "s", "getVolume", {});
    b.Op("Trace");
    CallOnVar(b, "s", "setVolume", {Int(30)});
    b.Op("Pop");
    CallOnVar(b, "s", "getTransform", {});
    b.Push({Str("ll")}).Op("GetMember").Op("Trace");
    CallOnVar(b, "s", "getVolume", {});
    b.Op("Trace");
    TestMovie::Script(movie.root, 1, b);
    Start();
    rp.Frames(2);
    EXPECT_EQ(rp.Take(), (std::vector<std::string>{"undefined", "100", "100", "30"}));
}

TEST_F(SoundPlayerTest, StartedSoundCallsOnSoundCompleteAtItsEnd)
{
    ActionAssembler a;
    NewInto(a, "s", "Sound", {});
    CallOnVar(a, "s", "attachSound", {Str("tone")});
    a.Op("Pop");
    ActionAssembler body;
    body.Trace(Str("complete"));
    a.Push({Str("s")}).Op("GetVariable").Push({Str("onSoundComplete")}).DefineFunction("", {}, body).Op("SetMember");
    CallOnVar(a, "s", "start", {});
    a.Op("Pop");
    TraceMember(a, "s", "position");
    TestMovie::Script(movie.root, 0, a);
    Start();
    rp.Frames(6);
    EXPECT_EQ(rp.Take(), (std::vector<std::string>{"0", "complete"}));
    std::vector<int16_t> out = Output();
    EXPECT_EQ(out[2 * 100], ToneSample(100));
}

// While the player is paused the output holds: the tone neither advances nor completes, and it
// plays on whole once the player plays again.
TEST_F(SoundPlayerTest, PausingHoldsTheSoundAndItsCompletionUntilThePlayerPlays)
{
    ActionAssembler a;
    NewInto(a, "s", "Sound", {});
    CallOnVar(a, "s", "attachSound", {Str("tone")});
    a.Op("Pop");
    ActionAssembler body;
    body.Trace(Str("complete"));
    a.Push({Str("s")}).Op("GetVariable").Push({Str("onSoundComplete")}).DefineFunction("", {}, body).Op("SetMember");
    CallOnVar(a, "s", "start", {});
    a.Op("Pop");
    TestMovie::Script(movie.root, 0, a);
    Start();
    rp.Frames(1);
    rp.player.Pause();
    rp.Frames(6);
    EXPECT_EQ(rp.Take(), std::vector<std::string>{});
    const std::vector<int16_t> held = Output();
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(mixer->GetPlayingCount(), 1);

    rp.player.Play();
    rp.Frames(3);
    EXPECT_EQ(rp.Take(), std::vector<std::string>{"complete"});
    const std::vector<int16_t> out = Output();
    size_t start = held.size();
    ASSERT_GE(out.size(), start + size_t{kToneFrames} * 2);
    for (int32_t i = 0; i < kToneFrames; ++i)
        ASSERT_EQ(out[start + 2 * size_t(i)], ToneSample(i)) << i;
}

TEST_F(SoundPlayerTest, ANewMainMovieStopsTheOldOnesSounds)
{
    AddStartSound(movie.root, 0, kToneId);
    Start();
    rp.Frames(1);
    EXPECT_EQ(mixer->GetPlayingCount(), 1);
    TestMovie next(1);
    rp.player.LoadDictionary(next.GetDictionary(), 0);
    EXPECT_EQ(mixer->GetPlayingCount(), 0);
}

// A clip whose stream block holds two frames of sound jumps ahead by script: the stream of the old
// position stops, a new one starts at the frame reached, and the clip goes on from there.
TEST_F(SoundPlayerTest, AForwardGotoLeavesTheOldStreamBehind)
{
    constexpr int32_t kPerFrame = 3660;
    auto* head = new KVRenderSoundStreamHead();
    head->EnableUndo();
    head->m_streamFormat = kToneFormat;
    head->m_playbackFormat = kToneFormat & 0x0F;
    head->m_streamSampleCount = kPerFrame;
    KVRenderSpriteDef* clip = movie.NewSprite(50, 30);
    clip->GetFrame(0)->AddTag(head);
    std::vector<uint8_t> bytes = BytesOf(std::vector<int16_t>(kPerFrame, 1000));
    for (int32_t f = 0; f < 30; ++f) {
        auto* block = new KVRenderSoundStreamBlock();
        block->SetData(bytes.data(), static_cast<uint16_t>(bytes.size()));
        clip->GetFrame(f)->SetSoundStreamBlock(block);
    }
    ActionAssembler jump;
    jump.Raw("GotoFrame", {19, 0}).Op("Play");
    TestMovie::Script(clip, 1, jump);
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    Start();
    rp.Frames(12);
    KVRenderActionMovieClip* c = rp.player.GetLevelClip(0)->FindClipByPath(KVString(u"c"));
    ASSERT_NE(c, nullptr);
    // Paced at half its rate from frame 20 on: a few frames further, not held at 20.
    EXPECT_GE(c->GetCurrentFrame(), 22);
    EXPECT_LE(c->GetCurrentFrame(), 25);
    EXPECT_EQ(mixer->GetPlayingCount(), 1);
}

TEST_F(SoundPlayerTest, StopOnAGlobalSoundStopsEverySound)
{
    AddStartSound(movie.root, 0, kToneId);
    ActionAssembler a;
    NewInto(a, "g", "Sound", {});
    CallOnVar(a, "g", "stop", {Str("not a sound")});
    a.Op("Pop");
    TestMovie::Script(movie.root, 1, a);
    Start();
    rp.Frames(1);
    EXPECT_EQ(mixer->GetPlayingCount(), 1);
    rp.Frames(1);
    EXPECT_EQ(mixer->GetPlayingCount(), 0);
}

// The Sound object's methods, one script each, compared by their traces.
class SoundMethodsTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(SoundMethodsTest, Traces)
{
    TestMovie movie(2);
    AddToneSound(movie, kToneId, u"tone");
    ActionAssembler a;
    NewInto(a, "s", "Sound", {});
    GetParam().build(a);
    TestMovie::Script(movie.root, 0, a);
    RecordingPlayer rp;
    rp.player.GetSound().UseOfflineMixer(kOutputFormat);
    rp.Load(movie);
    rp.Frames(1);
    EXPECT_EQ(rp.Take(), GetParam().expected);
}

void Call(ActionAssembler& a, const char* method, std::initializer_list<PushEntry> arguments)
{
    CallOnVar(a, "s", method, arguments);
    a.Op("Pop");
}

void TraceCall(ActionAssembler& a, const char* method)
{
    CallOnVar(a, "s", method, {});
    a.Op("Trace");
}

const ScriptCase kSoundCases[] = {
    {"DurationAndPositionBeforeAttach", [](ActionAssembler& a) {
         TraceMember(a, "s", "duration");
         TraceMember(a, "s", "position");
     }, {"undefined", "undefined"}},
    {"AttachSetsDurationInMilliseconds", [](ActionAssembler& a) {
         Call(a, "attachSound", {Str("tone")});
         TraceMember(a, "s", "duration");
         TraceMember(a, "s", "position");
     }, {"100", "0"}},
    {"AttachOfAnUnknownNameKeepsThePrevious", [](ActionAssembler& a) {
         Call(a, "attachSound", {Str("tone")});
         Call(a, "attachSound", {Str("missing")});
         TraceMember(a, "s", "duration");
     }, {"100"}},
    {"VolumeDefaultsSetAndMissingArgument", [](ActionAssembler& a) {
         TraceCall(a, "getVolume");
         Call(a, "setVolume", {Num(42.9)});
         TraceCall(a, "getVolume");
         Call(a, "setVolume", {});
         TraceCall(a, "getVolume");
     }, {"100", "42", "0"}},
    {"PanTurnsAChannelDownUnclampedAndReadsBackByMagnitude", [](ActionAssembler& a) {
         // A pan past 100 turns a channel below silence; that channel reads back by its size.
         TraceCall(a, "getPan");
         for (int32_t pan : {-30, 30, -150, 150, 250}) {
             Call(a, "setPan", {Int(pan)});
             TraceCall(a, "getPan");
         }
         a.Push({Str("t")});
         CallOnVar(a, "s", "getTransform", {});
         a.Op("SetVariable");
         TraceMember(a, "t", "ll");
         TraceMember(a, "t", "rr");
     }, {"0", "-30", "30", "-50", "50", "-50", "-150", "100"}},
    {"SoundsWithoutATargetShareTheGlobalSettings", [](ActionAssembler& a) {
         // Undefined and null make global Sounds too; any other value a Sound that controls
         // nothing.
         Call(a, "setVolume", {Int(40)});
         Call(a, "setPan", {Int(20)});
         NewInto(a, "g", "Sound", {});
         NewInto(a, "u", "Sound", {Undef()});
         NewInto(a, "n", "Sound", {Null()});
         NewInto(a, "x", "Sound", {Int(7)});
         for (const char* name : {"g", "u", "n", "x"}) {
             CallOnVar(a, name, "getVolume", {});
             a.Op("Trace");
         }
         CallOnVar(a, "n", "setVolume", {Int(60)});
         a.Op("Pop");
         CallOnVar(a, "x", "setVolume", {Int(10)});
         a.Op("Pop");
         TraceCall(a, "getVolume");
         TraceCall(a, "getPan");
     }, {"40", "40", "40", "undefined", "60", "20"}},
    {"SetTransformKeepsMissingMembers", [](ActionAssembler& a) {
         a.Push({Str("ll"), Int(50), Str("rl"), Num(20.7), Int(2)}).Op("InitObject");
         a.Push({Int(1), Str("s")}).Op("GetVariable").Push({Str("setTransform")}).Op("CallMethod").Op("Pop");
         a.Push({Str("t")});
         CallOnVar(a, "s", "getTransform", {});
         a.Op("SetVariable");
         for (const char* member : {"ll", "lr", "rr", "rl"})
             TraceMember(a, "t", member);
     }, {"50", "0", "100", "20"}},
    {"GetTransformIsANewCopy", [](ActionAssembler& a) {
         a.Push({Str("t")});
         CallOnVar(a, "s", "getTransform", {});
         a.Op("SetVariable");
         a.Push({Str("t")}).Op("GetVariable").Push({Str("ll"), Int(7)}).Op("SetMember");
         a.Push({Str("u")});
         CallOnVar(a, "s", "getTransform", {});
         a.Op("SetVariable");
         TraceMember(a, "u", "ll");
         TraceMember(a, "u", "rr");
     }, {"100", "100"}},
    {"StartWithANegativeOffsetStartsAtZero", [](ActionAssembler& a) {
         Call(a, "attachSound", {Str("tone")});
         Call(a, "start", {Int(-1), Int(-2)});
         TraceMember(a, "s", "position");
     }, {"0"}},
    {"LaterMethodsAndAssignableProperties", [](ActionAssembler& a) {
         Call(a, "attachSound", {Str("tone")});
         TraceCall(a, "getDuration");
         TraceCall(a, "getPosition");
         Call(a, "setDuration", {Int(7)});
         TraceMember(a, "s", "duration");
         // An assignment hides the property until it is deleted.
         a.Push({Str("s")}).Op("GetVariable").Push({Str("duration"), Str("x")}).Op("SetMember");
         TraceMember(a, "s", "duration");
         a.Push({Str("s")}).Op("GetVariable").Push({Str("duration")}).Op("Delete").Op("Pop");
         TraceMember(a, "s", "duration");
     }, {"100", "0", "7", "x", "7"}},
    {"StartPastTheEndPlaysNothing", [](ActionAssembler& a) {
         Call(a, "attachSound", {Str("tone")});
         Call(a, "start", {Int(5)});
         TraceMember(a, "s", "position");
     }, {"0"}},
};

INSTANTIATE_TEST_SUITE_P(Sound, SoundMethodsTest, testing::ValuesIn(kSoundCases), CaseName);

} // namespace
