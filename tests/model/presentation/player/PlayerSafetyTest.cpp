// The player's native side: transform records whose fields script never reaches, text handles
// checked on use, the stop datagram and scene rebuilds on players slower than a frame a second.
#include <unistd.h>

#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVStopBroadcast.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/model/presentation/player/PlayerHarness.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

double Property(KVRenderActionMovieClip& clip, int32_t index)
{
    KVRenderActionObject value;
    clip.GetPropertyByIndex(index, value);
    return value.AsNumber(8);
}

TEST(ActorTransform, RunsFromANativeRecordAndEndsOnItsTargets)
{
    struct Case {
        const char* what;
        const char16_t* equation;
        const char16_t* ease;
        bool jump;
        bool runsAfterStart;
    };
    const Case cases[] = {
        {"eased", u"Quad", u"InOut", false, true},
        {"names in any case", u"quad", u"out", false, true},
        {"jump ends at once", u"Quad", u"InOut", true, false},
        {"an unknown ease selects no equation and ends at once", u"Quad", u"Sideways", false, false},
        {"linear whatever the ease", u"Linear", u"Sideways", false, true},
    };
    for (const Case& c : cases) {
        PlayerHarness h;
        ASSERT_TRUE(h.loaded);
        KVRenderActionMovieClip* clip = h.player->CreateActorInstance(KVString(u"SamplePoint"), 7, nullptr, false, true);
        ASSERT_NE(clip, nullptr);
        KVActionRef vars = h.player->GetRuntime().NewObject();
        vars->SetMember(KVString(u"KVTransformName"), KVRenderActionObject(u"mMove"));
        vars->SetMember(KVString(u"KVTransformX"), KVRenderActionObject(300.0));
        vars->SetMember(KVString(u"KVTransformRotation"), KVRenderActionObject(30.0));
        vars->SetMember(KVString(u"KVTransformDuration"), KVRenderActionObject(0.2));
        vars->SetMember(KVString(u"KVTransformEquation"), KVRenderActionObject(c.equation));
        vars->SetMember(KVString(u"KVTransformEase"), KVRenderActionObject(c.ease));
        h.player->GetTransforms().Start(*h.player, *clip, KVRenderActionObject::Reference(vars.get()), c.jump);
        EXPECT_EQ(h.player->GetTransforms().IsRunning(*clip, KVString(u"mMove")), c.runsAfterStart) << c.what;
        // A running tween shows as a member of its name; scripts read null there, nothing more.
        KVRenderActionObject record;
        EXPECT_EQ(clip->GetMember(KVString(u"mMove"), record) && record.IsNull(), c.runsAfterStart) << c.what;
        h.Run(400);
        EXPECT_FALSE(h.player->GetTransforms().IsRunning(*clip, KVString(u"mMove"))) << c.what;
        EXPECT_DOUBLE_EQ(Property(*clip, 0), 300.0) << c.what;
        EXPECT_NEAR(Property(*clip, 10), 30.0, 1e-9) << c.what;
    }
}

TEST(ActorTransform, ASecondStartOfTheSameNameEndsTheFirst)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVRenderActionMovieClip* clip = h.player->CreateActorInstance(KVString(u"SamplePoint"), 7, nullptr, false, true);
    ASSERT_NE(clip, nullptr);
    auto start = [&](double x, double seconds) {
        KVActionRef vars = h.player->GetRuntime().NewObject();
        vars->SetMember(KVString(u"KVTransformName"), KVRenderActionObject(u"mMove"));
        vars->SetMember(KVString(u"KVTransformX"), KVRenderActionObject(x));
        vars->SetMember(KVString(u"KVTransformDuration"), KVRenderActionObject(seconds));
        h.player->GetTransforms().Start(*h.player, *clip, KVRenderActionObject::Reference(vars.get()), false);
    };
    start(500.0, 10.0);
    h.Run(50);
    start(100.0, 10.0);
    // The first jumped to its end before the second read its start.
    EXPECT_DOUBLE_EQ(Property(*clip, 0), 500.0);
    h.player->GetTransforms().Stop(*h.player, *clip, KVString(u"mMove"));
    EXPECT_DOUBLE_EQ(Property(*clip, 0), 100.0);
}

// The colour takes part only with all eight members; multipliers and offsets are clamped.
TEST(ActorTransform, ColourOnlyWithAllEightMembers)
{
    struct Case {
        const char* what;
        bool complete;
        int32_t alphaMul;
        int32_t redAdd;
    };
    const Case cases[] = {
        {"all eight, clamped", true, 256, -255},
        {"seven members change nothing", false, 256, 0},
    };
    for (const Case& c : cases) {
        PlayerHarness h;
        ASSERT_TRUE(h.loaded);
        KVRenderActionMovieClip* clip = h.player->CreateActorInstance(KVString(u"SamplePoint"), 7, nullptr, false, true);
        ASSERT_NE(clip, nullptr);
        KVActionRuntime& runtime = h.player->GetRuntime();
        KVActionRef color = runtime.NewObject();
        const std::pair<const char16_t*, double> members[] = {{u"aa", 150}, {u"ab", 0},  {u"ra", 50},   {u"rb", -300},
                                                              {u"ga", 100}, {u"gb", 10}, {u"ba", 100}, {u"bb", 0}};
        for (const auto& [name, value] : members)
            if (c.complete || KVString(name) != u"bb")
                color->SetMember(KVString(name), KVRenderActionObject(value));
        KVActionRef vars = runtime.NewObject();
        vars->SetMember(KVString(u"KVTransformName"), KVRenderActionObject(u"mTint"));
        vars->SetMember(KVString(u"KVTransformColor"), KVRenderActionObject::Reference(color.get()));
        h.player->GetTransforms().Start(*h.player, *clip, KVRenderActionObject::Reference(vars.get()), false);
        // Nothing but the colour changes: the transform ends at once.
        EXPECT_FALSE(h.player->GetTransforms().IsRunning(*clip, KVString(u"mTint"))) << c.what;
        EXPECT_EQ(clip->GetColorTransform().alphaMul, c.alphaMul) << c.what;
        EXPECT_EQ(clip->GetColorTransform().redAdd, c.redAdd) << c.what;
    }
}

TEST(TextHandle, OnlyTextsOfTheCurrentStopResolve)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback playback(p, *h.player);
    playback.StartPlaying(true);
    h.Run(2500);
    KVPresentationPointAction* title = p.GetPlaybackRoot()->GetActionList()->GetActionAt(
        p.GetPlaybackRoot()->GetActionList()->GetHeadPosition());
    KVRenderActionObject variables = playback.VariablesOf(title);
    KVRenderActionObject container;
    ASSERT_TRUE(variables.Dereference()->GetMember(KVString(u"mTitle"), container));
    KVActionRef stranger = h.player->GetRuntime().NewObject();
    // A number is never taken for the text it might once have been the address of.
    const KVRenderActionObject address(static_cast<double>(reinterpret_cast<uintptr_t>(title)));
    EXPECT_EQ(playback.FindFormattedText(KVRenderActionObject::Reference(stranger.get())), nullptr);
    EXPECT_EQ(playback.FindFormattedText(address), nullptr);
    EXPECT_EQ(playback.FindFormattedText(KVRenderActionObject()), nullptr);
}

TEST(StopBroadcast, DatagramLayoutAndNothingSentWithoutPorts)
{
    KVUniqueID presentation;
    presentation.Generate();
    KVUniqueID stop;
    stop.Generate();
    KVStopBroadcast::Datagram d = KVStopBroadcast::Build(101, 0x01020304, presentation, stop);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(d[2], 101);
    EXPECT_EQ(d[4], 4);
    EXPECT_EQ(d[7], 1);
    uint8_t id[KVUniqueID::kSize];
    presentation.GetBytes(id, KVUniqueID::kSize);
    EXPECT_TRUE(std::equal(id, id + KVUniqueID::kSize, d.begin() + 14));
    stop.GetBytes(id, KVUniqueID::kSize);
    EXPECT_TRUE(std::equal(id, id + KVUniqueID::kSize, d.begin() + 46));
    EXPECT_TRUE(std::all_of(d.begin() + 78, d.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(KVStopBroadcast::Send(d, 0, 0), 0);

    // A playing tour numbers its announcements 100, then 101, without sending any.
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(0);
    h.player->SetPresentation(tour.presentation.get());
    KVPresentationPlayback(*tour.presentation, *h.player).StartPlaying(true);
    EXPECT_EQ(tour.presentation->GetPlayState().broadcastCode, 0);
    h.Run(3000);
    EXPECT_EQ(tour.presentation->GetPlayState().broadcastCode, 101);
    EXPECT_EQ(tour.presentation->GetPlayState().broadcastPort, 0);
}

TEST(PresentationPlayer, ClipsByPathAndInstanceAndTheQueriesWithoutPresentation)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVRenderActionMovieClip* actor = h.player->CreateActorInstance(KVString(u"SampleTitle"), 12, nullptr, false, true);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetName(), KVString(u"KVA12"));
    EXPECT_EQ(h.player->FindClipByInstanceID(12), actor);
    EXPECT_EQ(h.player->FindClipByInstanceID(13), nullptr);
    // The level root has no name of its own in our player: a host names it.
    h.player->GetLevelClip(0)->SetName(KVString(u"mStage"));
    const KVString root(u"mStage");
    struct Case {
        KVString path;
        KVRenderActionMovieClip* expected;
    };
    const Case cases[] = {
        {root + u".mPresentationMovieClip.KVA12", actor},
        {root + u".mPresentationMovieClip", h.player->GetPresentationClip()},
        {KVString(u"elsewhere.mPresentationMovieClip.KVA12"), nullptr},
        {root + u".mPresentationMovieClip.KVA99", nullptr},
        {KVString(u".mPresentationMovieClip"), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.player->FindClipByPath(c.path), c.expected) << c.path.ToUtf8();
    // Without a presentation the host's flag answers "playing", and editing is assumed.
    EXPECT_TRUE(h.player->IsEditingPresentation());
    EXPECT_FALSE(h.player->IsPlayingPresentation());
    h.player->SetPlayingFlag(true);
    EXPECT_TRUE(h.player->IsPlayingPresentation());
}

// A presentation outlives the player that showed it: it keeps no script object of that player.
TEST(PresentationPlayer, PresentationOutlivesItsPlayer)
{
    SampleTour tour = MakeSampleTour(0);
    {
        PlayerHarness h;
        ASSERT_TRUE(h.loaded);
        h.player->SetPresentation(tour.presentation.get());
        KVPresentationPlayback(*tour.presentation, *h.player).StartPlaying(true);
        h.Run(1000);
        EXPECT_FALSE(tour.presentation->GetPlayState().variables.empty());
    }
    EXPECT_TRUE(tour.presentation->GetPlayState().variables.empty());
    EXPECT_EQ(tour.presentation->GetPlayState().picker.get(), nullptr);
}

// A theme slower than one frame a second still has a replay period: the scene is rebuilt.
TEST(PresentationPlayer, SceneRebuildOnASlowTheme)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    ASSERT_NE(h.player->LoadThemeMovie(h.theme.get(), 128), nullptr);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback playback(p, *h.player);
    playback.StartPlaying(false);
    p.SetCurrentPlaybackPoint(p.GetPlaybackRoot()->GetNext()->GetNext());
    playback.BuildScene(true);
    EXPECT_EQ(h.Actors(), "KVA1 KVA3 KVA4 KVSA2");
}

} // namespace
} // namespace kvtest
