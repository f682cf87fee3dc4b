// Filling a tour from outside: property records, listing media, snapshots and the act map, and
// the clipboard form of an actor's actions.
#include <gtest/gtest.h>

#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

#include "core/undo/KVUndoManager.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/model/presentation/TestTour.h"

namespace kvtest {
namespace {

TEST(TourContentTest, PropertiesReachTheContentActions)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    p.GetProperty(0).m_value = u"Pier Light";
    p.GetProperty(1).m_key = u"mAgent";
    p.ApplyProperties(false);
    EXPECT_EQ(tour.caption->GetText().m_text, u"Pier Light");
    EXPECT_TRUE(tour.caption->IsChanged());
    EXPECT_EQ(tour.add->GetVariables().GetMemberValue(KVString(u"mCaption")).ToString(8), u"Pier Light");
    // An empty value is applied only when forced.
    EXPECT_FALSE(tour.add->GetVariables().HasMember(KVString(u"mAgent")));
    p.ApplyProperties(true);
    EXPECT_TRUE(tour.add->GetVariables().HasMember(KVString(u"mAgent")));
    tour.add->GetVariables().RemoveAllMembers();
}

TEST(TourContentTest, AClipsPlacementIsStoredInTheWorkingVariables)
{
    Tour tour = MakeTour();
    KVRenderer player(0);
    KVRenderActionMovieClip* clip = player.CreateEmptyMovie();
    ASSERT_NE(clip, nullptr);
    clip->SetX(12.5);
    clip->SetY(-4);
    clip->SetXScale(150);
    clip->SetRotation(30);
    tour.add->SetPlacementFromClip(KVString(u"KVInitialTransform"), *clip);
    KVRenderActionVariable* member = tour.add->GetWorkingVariables().FindMember(KVString(u"KVInitialTransform"));
    ASSERT_NE(member, nullptr);
    KVRenderActionObject* object = &member->GetValue();
    EXPECT_EQ(object->GetMemberValue(KVString(u"_x")).ToNumber(8), 12.5);
    EXPECT_EQ(object->GetMemberValue(KVString(u"_y")).ToNumber(8), -4);
    EXPECT_EQ(object->GetMemberValue(KVString(u"_xscale")).ToNumber(8), 150);
    EXPECT_EQ(object->GetMemberValue(KVString(u"_yscale")).ToNumber(8), 100);
    EXPECT_NEAR(object->GetMemberValue(KVString(u"_rotation")).ToNumber(8), 30, 1e-9);
    // The action's id stays the value of the working variables.
    EXPECT_EQ(tour.add->GetWorkingVariables().ToNumber(8), tour.add->GetActionID());
}

TEST(TourContentTest, ListingMediaFillsNumberedContainers)
{
    Tour tour = MakeTour();
    auto add = [&](KVActionData* data, const char16_t* name) {
        data->EnableUndo();
        data->KVNamedUndoObject::SetName(name);
        tour.add->AddActionData(data);
        return data;
    };
    auto* photo1 = static_cast<KVActionGeneralData*>(add(new KVActionGeneralData, u"mListing1"));
    auto* title1 = static_cast<KVActionTextFieldData*>(add(new KVActionTextFieldData, u"mListing1Title"));
    const std::vector<KVString> files = {KVString(u"house.jpg"), KVString(u"garden.jpg")};
    const std::vector<KVString> texts = {KVString(u"Front"), KVString(u"Garden")};
    tour.layout->ReplaceMediaReferences(KVString(u"mListing"), KVString(u"%s_%s"), files, texts);
    EXPECT_EQ(photo1->GetMedia(), u"house.jpg_KV");
    EXPECT_EQ(title1->GetText().m_text, u"Front");
    EXPECT_TRUE(photo1->IsChanged());
}

TEST(TourContentTest, SnapshotsFillTheActStripAndTheMap)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    const KVPoint thumbnail = p.GetThumbnailSize();
    KVMemoryDIB exact;
    exact.Create(thumbnail.x, thumbnail.y, 32);
    exact.Clear();
    KVMemoryDIB large;
    large.Create(640, 200, 32);
    large.Clear();
    EXPECT_TRUE(tour.layout->StoreSnapshot(tour.points[0], exact));
    EXPECT_TRUE(tour.layout->StoreSnapshot(tour.points[1], large));
    for (int index : {1, 2}) {
        ASSERT_NE(tour.layout->GetPointSnapshot(index), nullptr);
        EXPECT_EQ(tour.layout->GetPointSnapshot(index)->GetWidth(), thumbnail.x);
        EXPECT_EQ(tour.layout->GetPointSnapshot(index)->GetHeight(), thumbnail.y);
    }
    EXPECT_EQ(tour.layout->GetPointSnapshot(3), nullptr);
    p.UpdateActThumbnailSize();
    p.UpdateActThumbnails(false);
    const KVPoint act = p.GetActThumbnailSize();
    EXPECT_EQ(act, KVPoint(76, 57));
    // Four stops, a gap of 2 around each.
    EXPECT_EQ(tour.layout->GetActStrip().GetWidth(), 5 * 2 + 4 * 76);
    EXPECT_EQ(tour.points[1]->GetBounds(), KVRect(2 + 2 * 78, 2, 2 + 2 * 78 + 76, 59));
    KVPoint minimum(0, 0);
    KVPoint maximum(0, 0);
    p.ArrangeActMap(minimum, maximum);
    EXPECT_EQ(maximum, KVPoint(5 * 2 + 4 * 76, 61));
    // A dropped snapshot is gone from the stop and counted missing.
    EXPECT_EQ(p.GetPlaybackRoot()->CountMissingSnapshots(false), 2);
    EXPECT_EQ(p.InvalidateSnapshots(-1, true), 4);
    EXPECT_EQ(p.GetPlaybackRoot()->CountMissingSnapshots(false), 4);
}

TEST(TourContentTest, ActorActionsCopyForTheClipboard)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    p.GoToEnd();
    const Bytes copied = StoreBytes([&](KVArchive& ar) { p.SerializeActorActions(ar, tour.actor); });
    std::unique_ptr<KVPresentationPlaybackPoint> stops;
    EXPECT_EQ(LoadBytesUnread(copied, [&](KVArchive& ar) { stops = p.SerializeActorActions(ar, tour.actor); }), 0u);
    ASSERT_NE(stops, nullptr);
    // The actor's three stops: added, moved, removed.
    int count = 0;
    for (KVPresentationPlaybackPoint* stop = stops.get(); stop; stop = stop->GetNext()) {
        ++count;
        EXPECT_EQ(stop->GetActionList()->GetCount(), 1);
        EXPECT_TRUE(stop->GetActionList()->HasActor(tour.actor));
    }
    EXPECT_EQ(count, 3);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST(TourContentTest, PreviewVariablesGatherDataAndTheDesignatedAction)
{
    Tour tour = MakeTour();
    tour.add->GetVariables().AddMember(KVString(u"mMood"), KVRenderActionObject(u"calm"), 0);
    tour.photo->SetFlags(tour.photo->GetFlags() | KVActionData::kSoundOption);
    tour.photo->SetSoundName(KVString(u"Gulls"));
    KVRenderActionObject& variables = tour.add->PrepareVariables(nullptr, nullptr, true);
    EXPECT_EQ(variables.ToNumber(8), tour.add->GetActionID());
    EXPECT_EQ(variables.GetMemberValue(KVString(u"mMood")).ToString(8), u"calm");
    EXPECT_EQ(variables.GetMemberValue(KVString(u"mPhoto")).ToString(8), u"Beacon");
    EXPECT_EQ(variables.GetMemberValue(KVString(u"KVMediaWidth")).ToNumber(8), 200);
    KVRenderActionVariable* photo = variables.FindMember(KVString(u"mPhoto"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetValue().GetMemberValue(KVString(u"KVSoundLoops")).ToNumber(8), 0x7FFFFFFF);
    EXPECT_TRUE(variables.GetMemberValue(KVString(u"KVPreview")).ToBoolean(8));
    // A designated action's changed data override the same unchanged data here.
    KVRef<KVPresentationPointAction> other = tour.add->Clone();
    auto* media = static_cast<KVActionGeneralData*>(other->FindActionData(KVString(u"mPhoto")));
    tour.photo->SetFlags(0);
    media->SetMedia(KVString(u"Lamp"));
    KVRenderActionObject& designated = tour.add->PrepareVariables(nullptr, other.get(), false);
    EXPECT_EQ(designated.GetMemberValue(KVString(u"mPhoto")).ToString(8), u"Lamp");
    // The transform writes on the variables themselves.
    KVRenderActionObject& moved = tour.move->PrepareVariables(nullptr, nullptr, false);
    EXPECT_EQ(moved.GetMemberValue(KVString(u"KVTransformX")).ToNumber(8), 120);
    EXPECT_EQ(moved.GetMemberValue(KVString(u"KVTransformAlpha")).ToNumber(8), 100);
    tour.add->GetVariables().RemoveAllMembers();
}

} // namespace
} // namespace kvtest

#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace kvtest {
namespace {

TEST(TourContentTest, PublishingMarksOnlyTheCharactersInUse)
{
    auto* dictionary = new KVRenderDictionary();
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> theme(dictionary);
    auto add = [&](int32_t id, const char16_t* name) {
        auto* sprite = new KVRenderSpriteDef(id, 1, dictionary);
        sprite->EnableUndo();
        dictionary->SetAt(id, sprite);
        if (name)
            dictionary->SetName(KVString(name), id);
        return sprite;
    };
    KVRenderSpriteDef* root = add(KVRenderDictionary::kRootId, nullptr);
    KVRenderSpriteDef* actor = add(1, u"PhotoActor");
    KVRenderSpriteDef* beacon = add(2, u"Beacon");
    KVRenderSpriteDef* waves = add(3, u"Waves");
    KVRenderSpriteDef* unused = add(4, u"Anchor");
    Tour tour = MakeTour();
    tour.photo->SetMedia(KVString(u"Vanished"));
    tour.presentation->MarkUsedDefinitions(dictionary, nullptr, false);
    EXPECT_TRUE(root->IsMarked());
    EXPECT_TRUE(actor->IsMarked());
    EXPECT_TRUE(waves->IsMarked());
    EXPECT_FALSE(beacon->IsMarked());
    EXPECT_FALSE(unused->IsMarked());
    // Media missing from the theme is dropped.
    EXPECT_EQ(tour.photo->GetMedia(), u"");
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST(TourContentTest, CopiedActorActionsPasteIntoAnotherLayout)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    p.GoToEnd();
    const Bytes copied = StoreBytes([&](KVArchive& ar) { p.SerializeActorActions(ar, tour.actor); });
    std::unique_ptr<KVPresentationPlaybackPoint> stops;
    LoadBytes(copied, [&](KVArchive& ar) { stops = p.SerializeActorActions(ar, tour.actor); });
    ASSERT_NE(stops, nullptr);
    // A new act with one point: the three stops fill it and two points are made.
    KVPresentationSection* act = p.CreateSection();
    KVPresentationPoint* first = act->AddPoint();
    KVRef<KVPresentationLayout> layout = p.CreateLayout(act, true);
    stops->InsertIntoLayout(layout.get(), first);
    ASSERT_EQ(act->GetPointCount(), 3);
    const char16_t* sequences[] = {u"KVAddActor", u"KVTransformActor", u"KVRemoveActor"};
    for (int i = 0; i < 3; ++i) {
        KVPresentationPointActionList* actions = act->GetPointAt(i)->GetActionList();
        ASSERT_EQ(actions->GetCount(), 1) << i;
        EXPECT_EQ(static_cast<KVPresentationPointAction*>(actions->GetHead())->GetSequenceActionName(), sequences[i]);
    }
    EXPECT_TRUE(stops->GetActionList()->IsEmpty());
}

} // namespace
} // namespace kvtest
