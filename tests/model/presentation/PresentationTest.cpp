// Presentation behaviour: naming of acts and variations, the current stop, stacking, actor flags,
// sizes, point removal and its undo, and the upload texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/undo/KVUndoManager.h"
#include "core/util/KVRequestText.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "tests/model/presentation/TestTour.h"
#include "tests/model/presentation/UndoDocument.h"

namespace kvtest {
namespace {

class CodeListener : public KVChangeListener {
public:
    void OnChange(KVChangeObject*, KVChangeCode code, KVChangeArg) override { codes.push_back(code); }
    bool Heard(KVChangeCode code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    std::vector<KVChangeCode> codes;
};

TEST(PresentationTest, CopiedActsAndNewVariationsAreNamedApart)
{
    KVRef<TestPresentation> p = TestPresentation::Make();
    KVPresentationSection* first = p->GetPresentationLayout()->GetSection();
    first->SetName(u"A");
    const char16_t* expected[] = {u"A - Copy", u"A - Copy - Copy"};
    for (const char16_t* name : expected) {
        KVRef<KVPresentationSection> copy = first->Clone(nullptr);
        p->AddSection(copy.get());
        EXPECT_EQ(copy->GetName(), name);
    }
    p->CreateLayout(first, true);
    KVRef<KVPresentationLayout> third = p->CreateLayout(first, true);
    EXPECT_EQ(third->GetName(), u"Variation 3");
    EXPECT_FALSE(third->IsPrintPoint(third.get()));
}

TEST(PresentationTest, CurrentStopChangesNotifyByLayout)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    CodeListener listener;
    p.AddListener(&listener);
    KVPresentationPlaybackPoint* stop = p.GetCurrentPlaybackPoint();
    ASSERT_NE(stop, nullptr);
    p.SetCurrentPlaybackPoint(nullptr);
    p.SetCurrentPlaybackPoint(stop);
    p.SetCurrentPlaybackPoint(stop->GetNext());
    p.SetCurrentPlaybackPoint(stop->GetNext());
    EXPECT_EQ(listener.codes, (std::vector<KVChangeCode>{5009, 5009, 5000}));
    p.RemoveListener(&listener);
    // Navigation over the chain.
    EXPECT_TRUE(p.GoToStart());
    EXPECT_TRUE(p.IsAtFirstPoint());
    EXPECT_FALSE(p.GoToStart());
    EXPECT_TRUE(p.GoToEnd());
    EXPECT_TRUE(p.IsAtLastPoint());
    EXPECT_FALSE(p.GoToNextPoint());
    EXPECT_EQ(p.GetCurrentPointIndex(), 3);
    EXPECT_TRUE(p.GoToPreviousPoint());
    EXPECT_EQ(p.GetCurrentPoint(), tour.points[1]);
}

TEST(PresentationTest, ActNavigationCrossesLayouts)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    KVPresentationSection* act = p.CreateSection();
    act->AddPoint();
    act->AddPoint();
    KVPresentationLayout* next = tour.layout->CreateCascadeLayout(act);
    p.RebuildPlayback(nullptr, nullptr, 0);
    p.SetCurrentPoint(tour.points[0]);
    KVPresentationPlaybackPoint* nextAct = p.GetNextActStop();
    ASSERT_NE(nextAct, nullptr);
    EXPECT_EQ(nextAct->GetLayout(), next);
    ASSERT_TRUE(p.GoToEnd());
    EXPECT_EQ(p.GetCurrentLayout(), next);
    // Back to the first point of the first layout: its own stop is not a scene of the act.
    KVPresentationPlaybackPoint* previousAct = p.GetPreviousActStop();
    ASSERT_NE(previousAct, nullptr);
    EXPECT_EQ(previousAct->GetPoint(), tour.points[0]);
    EXPECT_TRUE(p.GoToPreviousAct());
    EXPECT_EQ(p.GetPreviousActStop(), nullptr);
    EXPECT_TRUE(p.IsCurrentInLayout(tour.layout));
    EXPECT_FALSE(p.IsCurrentInLayout(next));
}

TEST(PresentationTest, StackingMovesNumbersAndDepths)
{
    Tour tour = MakeTour();
    TestPresentation& p = *tour.presentation;
    KVPresentationPointAction* second = p.AddAction(tour.points[0], u"KVAddActor");
    const auto third = p.AddAction(tour.points[0], u"KVAddActor")->GetActorInstanceID();
    p.RebuildPlayback(nullptr, nullptr, 0);
    p.SetCurrentPoint(tour.points[0]);
    // Actors 1..4 hold numbers 1..4; 4 is in front.
    const int32_t back = 1;
    ASSERT_TRUE(p.MoveActorInStack(back, third));
    uint32_t number = 0;
    p.GetActorNumbers()->Lookup(static_cast<uint32_t>(back), number);
    EXPECT_EQ(number, 4u);
    p.GetActorNumbers()->Lookup(static_cast<uint32_t>(third), number);
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(second->GetDepth(), 2);
    EXPECT_TRUE(p.SendActorToBack(back));
    p.GetActorNumbers()->Lookup(static_cast<uint32_t>(back), number);
    EXPECT_EQ(number, 1u);
}

TEST(PresentationTest, ActorFlagsToggleTogether)
{
    ModelUndoDocument document;
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    struct Case {
        uint32_t before;
        uint32_t after;
    };
    for (const Case c : {Case{0x1, 0}, Case{0, 0x3}, Case{0x4, 0x7}}) {
        p.GetActorFlags()->SetAt(static_cast<uint32_t>(tour.actor), c.before);
        {
            KVUndoGroup group(u"Flags");
            p.ToggleActorFlags(tour.actor, 0x3);
        }
        uint32_t flags = 0;
        p.GetActorFlags()->Lookup(static_cast<uint32_t>(tour.actor), flags);
        EXPECT_EQ(flags, c.after);
        ASSERT_TRUE(UndoLastAction());
        p.GetActorFlags()->Lookup(static_cast<uint32_t>(tour.actor), flags);
        EXPECT_EQ(flags, c.before);
    }
    // An actor without flags is left alone.
    p.ToggleActorFlags(999, 0x1);
    EXPECT_FALSE(p.TestAssetFlags(999, 0x1));
}

TEST(PresentationTest, SizesFollowTheAspect)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    struct Case {
        int32_t width, height;
        KVPoint thumbnail;
    };
    for (const Case c : {Case{16000, 12000, KVPoint(256, 192)}, Case{12000, 16000, KVPoint(192, 256)},
                         Case{9000, 9000, KVPoint(256, 256)}}) {
        KVPresentationAspect aspect;
        aspect.SetSize(c.width, c.height);
        p.SetAspect(aspect);
        EXPECT_EQ(p.GetThumbnailSize(), c.thumbnail);
    }
    KVPresentationAspect aspect;
    EXPECT_EQ(aspect.FitSize(1000, 1000), KVPoint(1000, 750));
    EXPECT_EQ(aspect.FitSize(1000, 500), KVPoint(666, 500));
    aspect.SetSize(16019, 12000);
    EXPECT_EQ(aspect.GetSizeInPixels(), KVPoint(800, 600));
    // The same extents record nothing.
    ModelUndoDocument document;
    KVRef<KVPresentationAspect> fresh(new KVPresentationAspect);
    fresh->EnableUndo();
    {
        KVUndoGroup group(u"Size");
        fresh->SetSizeInPixels(800, 600);
    }
    EXPECT_TRUE(document.undoStack.IsEmpty());
}

TEST(PresentationTest, RemovingPointsMovesRemovalsAndTheCurrentStop)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    // Removing the middle point moves its successor's removal nowhere; the last point's removal
    // action goes when it goes.
    p.SetCurrentPoint(tour.points[2]);
    KVPresentationPoint* current = tour.act->RemovePoint(tour.points[2]);
    EXPECT_EQ(current, tour.points[1]);
    p.RebuildPlayback(nullptr, nullptr, 0);
    // A removal action of a removed point survives at the head of the next point.
    TestPresentation& t = *tour.presentation;
    const int32_t music = tour.sound->GetActorInstanceID();
    KVPresentationPointAction* leave = t.AddAction(tour.points[0], u"KVRemoveActor", music);
    p.SetCurrentPoint(tour.points[1]);
    tour.act->RemovePoint(tour.points[0]);
    ASSERT_FALSE(tour.points[1]->GetActionList()->IsEmpty());
    EXPECT_EQ(tour.points[1]->GetActionList()->GetHead(), leave);
    // The actor that entered at the removed point left the presentation with it.
    uint32_t flags = 0;
    EXPECT_FALSE(p.GetActorFlags()->Lookup(static_cast<uint32_t>(tour.actor), flags));
    EXPECT_EQ(tour.points[1]->FindActionByInstance(tour.actor), nullptr);
    // Removing the only point leaves the act empty.
    p.RebuildPlayback(nullptr, nullptr, 0);
    EXPECT_EQ(tour.act->RemovePoint(tour.points[1]), nullptr);
    EXPECT_EQ(tour.act->GetPointCount(), 0);
}

// A point that undo puts back in its act belongs to the act again (the act names its stop and
// hears of its edits); redo takes it out again. The act's only point, removed while current, is
// no exception.
TEST(PresentationTest, APointUndoPutsBackBelongsToItsActAgain)
{
    struct Case {
        const char* name;
        int removed;
        int removedBefore;  // points removed unrecorded first
    };
    const Case cases[] = {{"middle point", 1, 0}, {"last point", 2, 0}, {"only point", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelUndoDocument document;
        Tour tour = MakeTour();
        KVPresentation& p = *tour.presentation;
        {
            KVUndoSuppressor quiet;
            for (int i = 0; i < c.removedBefore; ++i)
                tour.act->RemovePoint(tour.points[i]);
            p.RebuildPlayback(nullptr, nullptr, 0);
        }
        KVRef<KVPresentationPoint> point(tour.points[c.removed]);
        p.SetCurrentPoint(point.get());
        ASSERT_EQ(p.GetCurrentPoint(), point.get());
        {
            KVUndoGroup group(u"Delete Scene");
            tour.act->RemovePoint(point.get());
        }
        EXPECT_EQ(point->GetOwner(), nullptr);
        ASSERT_TRUE(UndoLastAction());
        EXPECT_EQ(point->GetOwner(), tour.act);
        CodeListener listener;
        tour.act->AddListener(&listener);
        {
            KVUndoSuppressor quiet;
            tour.presentation->AddAction(point.get(), u"KVAddActor");
        }
        tour.act->RemoveListener(&listener);
        EXPECT_TRUE(listener.Heard(kKVSectionPointChanged)) << "the act hears of its point's edits";
        ASSERT_TRUE(RedoLastAction());
        EXPECT_EQ(point->GetOwner(), nullptr);
        EXPECT_EQ(tour.act->GetPointCount(), 2 - c.removedBefore);
    }
}

// Undo asks for the removed stop back before the tree holding it is rebuilt; the rebuild that
// follows the step makes it current and says so, as any change of stop; redo likewise.
TEST(PresentationTest, TheStopUndoBringsBackIsAnnouncedWhenTheTreeTakesItUp)
{
    ModelUndoDocument document;
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    p.SetCurrentPoint(tour.points[2]);
    {
        KVUndoGroup group(u"Delete Scene");
        p.RemovePointFromCurrentLayout(tour.points[2]);
    }
    ASSERT_EQ(p.GetCurrentPoint(), tour.points[1]);
    CodeListener listener;
    p.AddListener(&listener);
    const std::pair<bool (*)(), KVPresentationPoint*> steps[] = {
        {UndoLastAction, tour.points[2]}, {RedoLastAction, tour.points[1]}, {UndoLastAction, tour.points[2]}};
    for (const auto& [step, expected] : steps) {
        listener.codes.clear();
        ASSERT_TRUE(step());
        // The document rebuilds the tree once the whole step is back.
        p.RebuildPlayback(nullptr, nullptr, 0);
        EXPECT_EQ(p.GetCurrentPoint(), expected);
        EXPECT_TRUE(listener.Heard(kKVPresentationStopChanged)) << "the windows that follow the current stop hear of it";
    }
    p.RemoveListener(&listener);
}

TEST(PresentationTest, UploadTextsTakeCaptionsAndTextFields)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    KVPresentationPointActionList* actions = tour.layout->GetActionList();
    auto* last = static_cast<KVPresentationPointAction*>(actions->GetTail());
    auto* field = new KVActionTextFieldData;
    field->EnableUndo();
    field->KVNamedUndoObject::SetName(u"mCaption");
    KVRenderActionTextFormatBlockList text;
    text.m_text = u"Line one\r\nLine two";
    field->SetText(text);
    last->AddActionData(field);
    p.GetProperty(3).m_caption = u"";
    p.GetProperty(9).m_caption = u"Hidden";
    KVString out;
    p.FormatUploadPointTexts(&out);
    EXPECT_EQ(p.GetProperty(0).m_value, u"Line one\rLine two");
    KVString expected;
    expected.Format(u"&T1=%s&D1=%s", EncodeRequestText(KVString(u"Title")).GetString(),
                    EncodeRequestText(KVString(u"Line one\rLine two")).GetString());
    EXPECT_EQ(out.ToUtf8(), expected.ToUtf8());
    EXPECT_EQ(out.Find(u"Hidden"), -1);
}

} // namespace
} // namespace kvtest
