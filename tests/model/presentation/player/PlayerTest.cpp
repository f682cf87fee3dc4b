// The presentation player plays the three-act sample tour stop by stop on the sample theme.
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/engine/player/PlayerGolden.h"
#include "tests/model/presentation/player/PlayerHarness.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

int StopIndex(KVPresentation& p)
{
    int i = 0;
    for (KVPresentationPlaybackPoint* s = p.GetPlaybackRoot(); s; s = s->GetNext(), ++i)
        if (s == p.GetCurrentPlaybackPoint())
            return i;
    return -1;
}

// Each change of the current stop or of the actors on the stage, as "stop: actors".
std::vector<std::string> Watch(PlayerHarness& h, KVPresentation& p, uint64_t ms)
{
    std::vector<std::string> seen;
    for (uint64_t t = 0; t < ms; t += 10) {
        h.Run(10);
        std::string line = std::to_string(StopIndex(p)) + ": " + h.Actors();
        if (seen.empty() || seen.back() != line)
            seen.push_back(line);
    }
    return seen;
}

TEST(PresentationPlayer, AutoAdvanceThroughTheThreeActs)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(0);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    // The act's own stop brings the title and the music; each stop moves on once its actors report.
    const std::vector<std::string> expected = {
        "0: KVA1 KVSA2",
        "1: KVA1 KVSA2",
        "1: KVA1 KVA3 KVSA2",
        "2: KVA1 KVA3 KVSA2",
        "2: KVA1 KVA3 KVA4 KVSA2",
        "3: KVA1 KVA3 KVA4 KVSA2",
        "3: KVA1 KVA4 KVSA2",   // act "Market": the picture leaves
        "4: KVA1 KVA4 KVSA2",   // the point moves
        "5: KVA1 KVA4 KVSA2",
        "5: KVA1 KVSA2",        // act "Lighthouse"
        "6: KVA1 KVSA2",
        "6: KVSA2",
    };
    EXPECT_EQ(Watch(h, p, 8000), expected);
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePending);
    // The point's tween ended on its target.
    EXPECT_EQ(tour.point, 4);
}

// The host may start the player's clock again (the stage's player does when a tour is made or
// opened): the play engine's own ticks keep to that clock, so the actors' entrances still run.
TEST(PresentationPlayer, ARestartedClockStillPlaysTheTour)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    h.Run(500);
    h.player->ResetClock(h.now);
    SampleTour tour = MakeSampleTour(0);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    h.Run(8000);
    EXPECT_EQ(StopIndex(p), 6) << "the tour played to its last stop";
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePending);
    EXPECT_EQ(tour.point, 4) << "the point's tween ended on its target";
}

// A member of a script value, dereferenced; undefined when absent.
KVRenderActionObject MemberOf(const KVRenderActionObject& value, const char16_t* name)
{
    KVRenderActionObject member;
    if (KVRenderActionObject* object = const_cast<KVRenderActionObject&>(value).Dereference())
        object->GetMember(KVString(name), member);
    const KVRenderActionObject* target = member.Dereference();
    return target && target->IsPrimitive() ? *target : member;
}

// The sounds and links of an actor's containers reach its sequence method as members of the
// container's value, whatever else the container holds; the theme attaches them.
TEST(PresentationPlayer, ContainerSoundsAndLinksReachTheActor)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    KVPresentationPointActionList* actions = p.GetPlaybackRoot()->GetNext()->GetActionList();
    KVPresentationPointAction* picture = actions->GetActionAt(actions->GetHeadPosition());
    ASSERT_EQ(picture->GetActorInstanceID(), tour.picture);
    {
        KVUndoSuppressor quiet;
        auto* media = new KVActionGeneralData;
        media->EnableUndo();
        media->KVNamedUndoObject::SetName(u"mPicture");
        media->SetMedia(KVString(u"SampleImageContent"));
        media->SetSoundName(KVString(u"Waves"));
        media->SetContainerURL(KVString(u"https://example.org/quay"));
        media->SetFlags(KVActionData::kSoundOption | KVActionData::kLinkOption);
        picture->AddActionData(media);
        auto* caption = static_cast<KVActionData*>(picture->FindActionData(KVString(u"mCaption")));
        ASSERT_NE(caption, nullptr);
        caption->SetContainerURL(KVString(u"https://example.org/caption"));
        caption->SetFlags(KVActionData::kLinkOption);
        // A text container with nothing but a sound: the container has no value of its own.
        auto* bell = new KVActionTextFieldData;
        bell->EnableUndo();
        bell->KVNamedUndoObject::SetName(u"mBell");
        bell->SetSoundName(KVString(u"Bell"));
        bell->SetFlags(KVActionData::kSoundOption);
        picture->AddActionData(bell);
    }
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    h.Run(2500);
    h.Key(0, 32);
    h.Run(1500);
    ASSERT_EQ(StopIndex(p), 1);
    KVRenderActionMovieClip* clip = h.player->FindClipByInstanceID(tour.picture);
    ASSERT_NE(clip, nullptr);
    const KVRenderActionObject variables = MemberOf(KVRenderActionObject::Reference(clip), u"mSequenceActionVariables");

    struct Case {
        const char16_t* container;
        const char* text;
        const char* link;
        const char* sound;
    };
    const Case cases[] = {
        {u"mPicture", "SampleImageContent", "https://example.org/quay", "Waves"},
        {u"mCaption", "The old quay", "https://example.org/caption", "undefined"},
        {u"mBell", "[object Object]", "undefined", "Bell"},
    };
    for (const Case& c : cases) {
        const KVRenderActionObject container = MemberOf(variables, c.container);
        ASSERT_TRUE(container.Dereference()) << KVString(c.container).ToUtf8();
        EXPECT_FALSE(container.Dereference()->IsPrimitive()) << KVString(c.container).ToUtf8();
        EXPECT_EQ(container.ToString(8).ToUtf8(), c.text);
        EXPECT_EQ(MemberOf(container, u"KVURLContainer").ToString(8).ToUtf8(), c.link);
        EXPECT_EQ(MemberOf(container, u"KVSoundName").ToString(8).ToUtf8(), c.sound);
    }
    EXPECT_EQ(MemberOf(MemberOf(variables, u"mCaption"), u"mText").ToString(8).ToUtf8(), "The old quay");
    // The theme gave the picture its link and its sound.
    const KVRenderActionObject frame = MemberOf(KVRenderActionObject::Reference(clip), u"mPicture");
    EXPECT_FALSE(MemberOf(frame, u"onRelease").IsUndefined());
    EXPECT_FALSE(MemberOf(frame, u"mSound").IsUndefined());
    // The caption's container is still the handle of its formatted text.
    const KVRenderActionObject caption = MemberOf(variables, u"mCaption");
    EXPECT_NE(KVPresentationPlayback(p, *h.player).FindFormattedText(caption), nullptr);
}

// The sound actor's badge names its sound; while the tour plays the badge stays out of sight.
TEST(PresentationPlayer, TheSoundActorsBadgeNamesItsSound)
{
    for (const bool playing : {false, true}) {
        PlayerHarness h;
        ASSERT_TRUE(h.loaded);
        SampleTour tour = MakeSampleTour(-1);
        KVPresentation& p = *tour.presentation;
        KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
        KVPresentationPointAction* music = nullptr;
        KVPresentationPointActionList* actions = root->GetActionList();
        for (KVPOSITION pos = actions->GetHeadPosition(); pos;)
            if (KVPresentationPointAction* action = actions->GetNextAction(pos);
                action->GetSequenceActionName() == u"KVAddSound")
                music = action;
        ASSERT_NE(music, nullptr);
        {
            KVUndoSuppressor quiet;
            music->KVNamedUndoObject::SetName(u"Harbour waves");
        }
        h.player->SetPresentation(&p);
        KVPresentationPlayback playback(p, *h.player);
        if (playing) {
            playback.StartPlaying(true);
        } else {
            p.SetCurrentPlaybackPoint(root);
            playback.BuildScene(true);
        }
        h.Run(500);
        KVString name;
        name.Format(u"KVSA%d", music->GetActorInstanceID());
        const KVRenderActionObject clip = MemberOf(KVRenderActionObject::Reference(h.player->GetPresentationClip()),
                                                   name.GetString());
        ASSERT_TRUE(clip.GetTarget() && clip.GetTarget()->AsClip()) << playing;
        const KVRenderActionObject badge = MemberOf(clip, u"KVActor");
        EXPECT_EQ(MemberOf(MemberOf(badge, u"KVSoundName"), u"text").ToString(8).ToUtf8(), "Harbour waves") << playing;
        EXPECT_EQ(MemberOf(clip, u"_visible").ToBoolean(8), !playing);
    }
}

// The stops wait for the viewer: space and Enter advance, Right and Left rebuild the stage of the
// stop they lead to with the earlier stops' actors at their end states, a click advances.
TEST(PresentationPlayer, KeysAndClicksMoveBetweenWaitingStops)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    // The title's entrance takes two seconds; then the stop waits.
    h.Run(2500);
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePending);
    EXPECT_EQ(StopIndex(p), 0);
    EXPECT_EQ(h.Actors(), "KVA1 KVSA2");

    struct Step {
        const char* input;
        uint16_t key;
        uint16_t character;
        int stop;
        const char* actors;
    };
    const Step steps[] = {
        {"space", 0, 32, 1, "KVA1 KVA3 KVSA2"},
        {"Enter without nested stops goes on", 13, 13, 2, "KVA1 KVA3 KVA4 KVSA2"},
        {"Right rebuilds the next stop", 39, 0, 3, "KVA1 KVA4 KVSA2"},
        {"Left rebuilds the stop before", 37, 0, 2, "KVA1 KVA3 KVA4 KVSA2"},
        {"click", 0, 0, 3, "KVA1 KVA4 KVSA2"},
        {"a letter does nothing", 0, u'x', 3, "KVA1 KVA4 KVSA2"},
    };
    for (const Step& step : steps) {
        if (step.key == 0 && step.character == 0)
            h.player->SimulateClick(100, 100);
        else
            h.Key(step.key, step.character);
        h.Run(1500);
        EXPECT_EQ(StopIndex(p), step.stop) << step.input;
        EXPECT_EQ(h.Actors(), step.actors) << step.input;
    }
    // Stopping leaves play mode, takes the picker away and shows the current stop's whole scene.
    KVPresentationPlayback(p, *h.player).StopPlaying();
    EXPECT_FALSE(p.GetStateFlags() & (KVPresentation::kStatePlaying | KVPresentation::kStateAutoMode));
    KVRenderActionObject picker;
    EXPECT_FALSE(h.player->GetLevelClip(0)->GetMember(KVString(u"mPPPicker"), picker) && picker.Dereference());
    EXPECT_EQ(h.Actors(), "KVA1 KVA4 KVSA2");
    h.Key(0, 32);
    h.Run(500);
    EXPECT_EQ(StopIndex(p), 3) << "keys do not move a presentation that is not playing";
    KVPresentationPlayback(p, *h.player).StartPlaying(false);
    h.Run(500);
    // A click the theme handled itself is swallowed.
    p.ModifyStateFlags(0, KVPresentation::kStateIgnoreClick);
    h.player->SimulateClick(100, 100);
    h.Run(1500);
    EXPECT_EQ(StopIndex(p), 4);
}

// "B" shows the theme's stop picker; its own key handling moves the selection and Enter plays
// the chosen stop; Escape hides it and stays.
TEST(PresentationPlayer, StopPickerLeadsToTheChosenStop)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    h.Run(2500);
    h.Key(0, u'b');
    EXPECT_TRUE(p.GetStateFlags() & KVPresentation::kStatePickerShown);
    h.Key(27, 27);
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePickerShown);
    EXPECT_EQ(StopIndex(p), 0);

    h.Key(0, u'b');
    h.Run(100);
    // The viewer clicks the third snapshot of the strip (the stops after the act's own one).
    KVRenderActionObject picker;
    ASSERT_TRUE(h.player->GetLevelClip(0)->GetMember(KVString(u"mPPPicker"), picker) && picker.Dereference());
    KVRenderActionObject strip;
    KVRenderActionObject third;
    ASSERT_TRUE(picker.Dereference()->GetMember(KVString(u"mStops"), strip) && strip.Dereference());
    ASSERT_TRUE(strip.Dereference()->GetMember(KVString(u"2"), third));
    KVRenderActionObject ignored;
    h.player->GetRuntime().CallMethodByName(*picker.Dereference(), KVString(u"SetCurrentPP"), {third}, &ignored);
    h.Key(13, 13);
    h.Run(1500);
    EXPECT_FALSE(p.GetStateFlags() & KVPresentation::kStatePickerShown);
    EXPECT_EQ(StopIndex(p), 3);
    EXPECT_EQ(h.Actors(), "KVA1 KVA4 KVSA2");
}

// The stage of a stop rebuilt from the model (earlier stops at their end states), drawn at
// thumbnail size.
TEST(PresentationPlayer, StopThumbnailsMatchTheGoldenPictures)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlayback(p, *h.player).StartPlaying(true);
    h.Run(2500);
    h.player->SetViewRect(KVRect(0, 0, 800, 600));
    const struct {
        int stop;
        const char* golden;
    } shots[] = {{2, "tour-stop2.png"}, {4, "tour-stop4.png"}, {5, "tour-stop5.png"}};
    for (const auto& shot : shots) {
        while (StopIndex(p) < shot.stop)
            h.Key(39, 0);
        h.Run(100);
        h.player->RedrawAll();
        ExpectMatchesGolden(h.player->GetRasterizer().GetOutput(), OW_PLAYER_THUMBNAIL_DIR, shot.golden);
    }
}

// Every stop's snapshot is taken once, at thumbnail size, and the current stop is kept.
TEST(PresentationPlayer, SnapshotsOfEveryStop)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    SampleTour tour = MakeSampleTour(-1);
    KVPresentation& p = *tour.presentation;
    h.player->SetPresentation(&p);
    KVPresentationPlaybackPoint* second = p.GetPlaybackRoot()->GetNext();
    p.SetCurrentPlaybackPoint(second);
    KVPresentationPlayback playback(p, *h.player);
    EXPECT_EQ(p.GetPlaybackRoot()->CountMissingSnapshots(false), 7);
    EXPECT_EQ(playback.UpdateSnapshots(), 7);
    EXPECT_EQ(p.GetPlaybackRoot()->CountMissingSnapshots(false), 0);
    EXPECT_EQ(playback.UpdateSnapshots(), 0);
    EXPECT_EQ(p.GetCurrentPlaybackPoint(), second);
    KVMemoryDIB* shot = second->GetLayout()->GetContextSnapshot(second->GetPoint());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(KVPoint(shot->GetWidth(), shot->GetHeight()), p.GetThumbnailSize());
    // A change of the picture's actor drops the snapshots that show it.
    EXPECT_GT(p.GetPlaybackRoot()->InvalidateSnapshots(tour.picture), 0);
    EXPECT_GT(playback.UpdateSnapshots(), 0);
}

} // namespace
} // namespace kvtest
