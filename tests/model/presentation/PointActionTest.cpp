// Point actions: sequence kinds, timing through dependencies, placement edits, variables under
// undo, the document form, and the script of variables members; points and acts around them.
#include <gtest/gtest.h>

#include "core/collections/KVMapStringToDWord.h"
#include "core/undo/KVUndoManager.h"
#include "tests/model/presentation/TestTour.h"
#include "tests/model/presentation/UndoDocument.h"

namespace kvtest {
namespace {

KVRef<KVPresentationPointAction> MakeAction(const char16_t* sequence, const char16_t* custom = nullptr,
                                            int32_t actor = 3, int32_t id = 1)
{
    auto* action = new KVPresentationPointAction(actor, id, KVString(sequence), custom, nullptr);
    action->EnableUndo();
    return KVRef<KVPresentationPointAction>(action);
}

TEST(PointActionTest, SequenceNamesGiveTheirKinds)
{
    struct Case {
        const char16_t* name;
        const char16_t* custom;
        int32_t type;
    };
    const Case cases[] = {
        {u"KVAddActor", nullptr, 1},       {u"KVRemoveActor", nullptr, 2},  {u"KVExchange", nullptr, 5},
        {u"KVAddContent", nullptr, 6},     {u"KVRemoveContent", nullptr, 7}, {u"KVTransformActor", nullptr, 8},
        {u"KVAddSound", nullptr, 20},      {u"KVRemoveSound", nullptr, 21}, {u"KVSoundVolume", nullptr, 22},
        {u"KVSoundPan", nullptr, 23},      {u"KVSoundTransform", nullptr, 24},
        {u"KVWave", u"Wave the flag", 1000}, {u"KVWave", nullptr, 0},     {u"kvaddactor", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeAction(c.name, c.custom)->GetSequenceActionType(), c.type) << KVString(c.name).ToUtf8();
}

TEST(PointActionTest, StartTimeFollowsTheDependencyChain)
{
    KVRef<KVPresentationPointAction> a = MakeAction(u"KVAddActor", nullptr, 1, 1);
    KVRef<KVPresentationPointAction> b = MakeAction(u"KVAddActor", nullptr, 2, 2);
    KVRef<KVPresentationPointAction> c = MakeAction(u"KVAddActor", nullptr, 3, 3);
    a->SetStartTime(100);
    b->SetStartTime(700);
    c->SetStartTime(400);
    EXPECT_EQ(a->GetStartTime(), 100u);
    a->SetDependentAction(b.get());
    b->SetDependentAction(c.get());
    EXPECT_EQ(a->GetStartTime(), 700u);
    EXPECT_TRUE(a->DependsOnActor(3));
    EXPECT_FALSE(c->DependsOnActor(1));
    // A loop in stored dependencies ends the walk instead of hanging.
    c->SetDependentAction(a.get());
    EXPECT_EQ(a->GetStartTime(), 700u);
    c->SetDependentAction(nullptr);
}

TEST(PointActionTest, PlacementEditsMoveTheMediaAndUndo)
{
    ModelUndoDocument document;
    KVRef<KVPresentationPointAction> action = MakeAction(u"KVAddActor");
    action->SetMediaRect(KVRect(0, 0, 400, 300));
    {
        KVUndoGroup group(u"Move");
        action->SetPosition(200, -100);
    }
    EXPECT_EQ(action->GetMediaRect(), KVRect(200, -100, 600, 200));
    action->Offset(1, 2);
    EXPECT_EQ(action->GetPlacement().m_matrix.tx, 220);
    EXPECT_EQ(action->GetPlacement().m_matrix.ty, -60);
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(action->GetPlacement().m_matrix.tx, 0);
    EXPECT_EQ(action->GetMediaRect(), KVRect(0, 0, 400, 300));
}

TEST(PointActionTest, VariablesChangeByPathUnderUndo)
{
    ModelUndoDocument document;
    KVRef<KVPresentationPointAction> action = MakeAction(u"KVAddActor");
    KVRenderActionObject& variables = action->GetVariables();
    variables.AddMember(KVString(u"mTitle"), KVRenderActionObject(u"Quay"), 0);
    KVRenderActionObject inner;
    inner.SetObject();
    inner.AddMember(KVString(u"mSpeed"), KVRenderActionObject(3), 0);
    variables.AddMember(KVString(u"mMotion"), KVRenderActionObject::Reference(&inner), 0);
    struct Case {
        const char16_t* path;
        KVRenderActionObject value;
        bool changed;
    };
    const Case cases[] = {
        {u"mTitle", KVRenderActionObject(u"Quay"), false},
        {u"mMissing", KVRenderActionObject(1), false},
        {u"mNone.mSpeed", KVRenderActionObject(1), false},
        {u"mMotion", KVRenderActionObject(1), false},
        {u"mMotion.mSpeed", KVRenderActionObject(5), true},
        {u"mTitle", KVRenderActionObject(u"Pier"), true},
    };
    for (const Case& c : cases) {
        KVUndoGroup group(u"Variable");
        EXPECT_EQ(action->SetVariable(KVString(c.path), c.value), c.changed) << KVString(c.path).ToUtf8();
    }
    EXPECT_EQ(variables.GetMemberValue(KVString(u"mTitle")).ToString(8), u"Pier");
    ASSERT_TRUE(UndoLastAction());
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(variables.GetMemberValue(KVString(u"mTitle")).ToString(8), u"Quay");
    EXPECT_EQ(inner.GetMemberValue(KVString(u"mSpeed")).ToNumber(8), 3);
    variables.RemoveAllMembers();
}

TEST(PointActionTest, DocumentFormKeepsTheCustomText)
{
    KVRef<KVPresentationPointAction> action = MakeAction(u"KVWave", u"Wave the flag");
    action->SetDuration(1200);
    const Bytes document = StoreBytes([&](KVArchive& ar) { action->Serialize(ar); });
    const Bytes element = StoreBytes([&](KVArchive& ar) { action->SerializeListElement(ar); });
    // The element form is the document form without the one text (4 bytes, 13 units).
    EXPECT_EQ(document.size(), element.size() + 4 + 26);
    KVRef<KVPresentationPointAction> copy = MakeAction(u"");
    EXPECT_EQ(LoadBytesUnread(document, [&](KVArchive& ar) { copy->Serialize(ar); }), 0u);
    EXPECT_EQ(copy->GetSequenceActionType(), KVPresentationPointAction::kTypeCustom);
    EXPECT_EQ(copy->GetDuration(), 1200u);
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { copy->Serialize(ar); }), document);
    // What playing the action and writing its script mark on it is no part of the stored form.
    copy->ModifyFlags(0, KVPresentationPointAction::kRunBits | KVPresentationPointAction::kWritten);
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { copy->Serialize(ar); }), document);
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { copy->SerializeListElement(ar); }), element);
}

TEST(PointTest, CountsNamesClonesAndRemovesActions)
{
    Tour tour = MakeTour();
    KVMapStringToDWord counts;
    tour.act->CountActorNames(counts);
    uint32_t seen = 0;
    ASSERT_TRUE(counts.Lookup(KVString(u"PhotoActor"), seen));
    // Three actions: the first sight stores -1, each further one adds one.
    EXPECT_EQ(seen, 1u);
    TestPresentation& presentation = *tour.presentation;
    KVPresentationPointAction* waiting = presentation.AddAction(tour.points[0], u"KVAddContent", tour.actor);
    waiting->SetDependentAction(tour.add);
    KVRef<KVPresentationPoint> copy = tour.points[0]->Clone();
    // The copied dependency links the copies.
    auto* copiedWaiting = static_cast<KVPresentationPointAction*>(copy->GetActionList()->GetTail());
    ASSERT_NE(copiedWaiting->GetDependentAction(), nullptr);
    EXPECT_NE(copiedWaiting->GetDependentAction(), tour.add);
    EXPECT_EQ(copiedWaiting->GetDependentAction()->GetActionID(), tour.add->GetActionID());
    EXPECT_NE(copy->GetID(), tour.points[0]->GetID());
    EXPECT_EQ(copy->GetAutoPlay(), tour.points[0]->GetAutoPlay());
    EXPECT_EQ(copy->GetActionList()->GetCount(), tour.points[0]->GetActionList()->GetCount());
    EXPECT_NE(copy->GetActionList()->GetHead(), tour.points[0]->GetActionList()->GetHead());
    // Removing an action removes the actions that wait for it inside its actor.
    TestPresentation& p = *tour.presentation;
    KVPresentationPointAction* follow = p.AddAction(tour.points[0], u"KVAddContent", tour.actor);
    follow->SetActorTarget(tour.add->GetActorTarget() + u".mFrame");
    follow->SetDependentAction(tour.add);
    KVRef<KVPresentationPointAction> removed(tour.add);
    EXPECT_TRUE(tour.points[0]->RemoveAction(tour.add));
    EXPECT_EQ(tour.points[0]->GetActionList()->Find(follow), nullptr);
    EXPECT_FALSE(tour.points[0]->RemoveAction(tour.add));
}

} // namespace
} // namespace kvtest
