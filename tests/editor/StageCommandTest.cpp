// The stage view's actor, scene and transform commands on a tour of the sample theme: what they
// change in the model, the undo step each makes, and what undo gives back.
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVStageCommandIds.h"
#include "platform/ui/PrivateMessage.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageCommandTest : public StageTest {
protected:
    void SelectTitle()
    {
        Click(TitleOnlyPoint());
        ASSERT_EQ(SelectedActorId(), m_title);
    }
    uint32_t ActorNumber(int32_t actorId)
    {
        uint32_t number = 0;
        Tour().GetActorNumbers()->Lookup(static_cast<uint32_t>(actorId), number);
        return number;
    }
    double Member(int32_t actorId, const char16_t* name)
    {
        KVRenderActionObject value;
        KVRenderActionDisplayObject* clip = ActorClip(actorId);
        if (!clip || !clip->GetMember(KVString(name), value))
            return NAN;
        return value.AsNumber(8);
    }
    int PointCount() { return Tour().GetCurrentLayout()->GetChildCount(); }
    int64_t Send(uint32_t message, KVPresentationPoint* point, uint64_t wParam = 0)
    {
        return kvp::SendPrivateMessage(&View(), {message, wParam, std::any(point)});
    }
    KVPresentationPointAction* TransformActionOfTitle()
    {
        return Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVTransformActor"));
    }
    static KVActionTransformData* DataOf(KVPresentationPointAction* action)
    {
        return action ? dynamic_cast<KVActionTransformData*>(action->FindActionData(KVString(u"KVTransformActor")))
                      : nullptr;
    }
};

TEST_F(StageCommandTest, StackingCommandsReorderActorsInOneUnnamedStep)
{
    ASSERT_GT(ActorNumber(m_picture), ActorNumber(m_title)) << "the picture was added above the title";
    const uint32_t title = ActorNumber(m_title), picture = ActorNumber(m_picture);
    SelectTitle();
    EXPECT_TRUE(View().RouteCommand(kvstage::kMoveToFront));
    EXPECT_GT(ActorNumber(m_title), ActorNumber(m_picture));
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front(), "");
    m_document->OnEditUndo();
    EXPECT_EQ(ActorNumber(m_title), title);
    EXPECT_EQ(ActorNumber(m_picture), picture);

    // Moving the frontmost actor up changes nothing.
    View().SelectActorByInstanceID(m_picture, true, true);
    ASSERT_EQ(SelectedActorId(), m_picture);
    View().OnMoveUp();
    EXPECT_EQ(ActorNumber(m_picture), picture);
    View().OnMoveToBack();
    EXPECT_LT(ActorNumber(m_picture), ActorNumber(m_title));
}

TEST_F(StageCommandTest, AddPointAndSceneMessagesChangeTheStopsUndoably)
{
    const int points = PointCount();
    KVPresentationPoint* first = Tour().GetCurrentPoint();
    View().OnAddPoint();
    EXPECT_EQ(PointCount(), points + 1);
    EXPECT_NE(Tour().GetCurrentPoint(), first) << "the new point is current";
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Add Scene");
    m_document->OnEditUndo();
    EXPECT_EQ(PointCount(), points);

    EXPECT_EQ(Send(0x600, first), 1);
    EXPECT_EQ(PointCount(), points + 1);
    KVPresentationPoint* inserted = Tour().GetCurrentPoint();
    EXPECT_EQ(Tour().GetCurrentLayout()->GetChildIndex(inserted), Tour().GetCurrentLayout()->GetChildIndex(first) + 1);

    EXPECT_EQ(Send(0x602, inserted), 1);
    EXPECT_EQ(PointCount(), points);
    EXPECT_EQ(UndoNames().front(), "Delete Scene");
    m_document->OnEditUndo();
    EXPECT_EQ(PointCount(), points + 1) << "undo gives the deleted scene back";

    EXPECT_EQ(Send(0x5FF, first, reinterpret_cast<uint64_t>(Tour().GetCurrentLayout())), 1);
    EXPECT_EQ(Tour().GetCurrentPoint(), first);
    EXPECT_NE(ActorClip(m_title), nullptr);
    // A message without its point does nothing, but is answered.
    EXPECT_EQ(kvp::SendPrivateMessage(&View(), {0x602, 0, std::any()}), 1);
    EXPECT_EQ(PointCount(), points + 1);
}

TEST_F(StageCommandTest, AddTransformActionStartsFromThePlacementInOneStep)
{
    SelectTitle();
    View().OnAddTransformAction();
    EXPECT_EQ(m_frame.warnings, std::vector<uint32_t>{22040}) << "not on the scene that adds the actor";
    EXPECT_TRUE(UndoNames().empty());

    View().RouteCommand(kvstage::kGoToNextScene);
    SelectTitle();
    const double x = Member(m_title, u"_x"), y = Member(m_title, u"_y");
    const size_t steps = UndoNames().size();
    ASSERT_TRUE(View().RouteCommand(kvstage::kTransformActor));
    KVActionTransformData* data = DataOf(TransformActionOfTitle());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(View().GetEditedTransformData(), data);
    EXPECT_DOUBLE_EQ(data->GetX(), x);
    EXPECT_DOUBLE_EQ(data->GetY(), y);
    EXPECT_DOUBLE_EQ(data->GetAlpha(), 1);
    EXPECT_DOUBLE_EQ(data->GetScaleX(), 1);
    ASSERT_EQ(UndoNames().size(), steps + 1) << "the starting values are part of the same step";
    EXPECT_EQ(UndoNames().front(), "Add Actor Transformation Action");

    View().OnAddTransformAction();
    EXPECT_EQ(m_frame.warnings.back(), 22041u) << "one transform per scene";

    m_document->OnEditUndo();
    EXPECT_EQ(TransformActionOfTitle(), nullptr);
    m_document->OnEditRedo();
    data = DataOf(TransformActionOfTitle());
    ASSERT_NE(data, nullptr);
    EXPECT_DOUBLE_EQ(data->GetX(), x) << "redo brings the starting values back";
    EXPECT_DOUBLE_EQ(data->GetY(), y);
}

TEST_F(StageCommandTest, DurationEditReadsSecondsOrBeeps)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    SelectTitle();
    View().OnAddTransformAction();
    KVActionTransformData* data = View().GetEditedTransformData();
    ASSERT_NE(data, nullptr);
    const int32_t before = data->GetDuration();
    KVString shown;
    EXPECT_TRUE(View().OnTransformDuration(KVString(u"2.01"), shown));
    EXPECT_EQ(data->GetDuration(), 2009);
    EXPECT_EQ(UndoNames().front(), "Change Transform Duration");
    for (const char16_t* refused : {u"0", u"-1", u"none", u"2.01"}) {
        EXPECT_FALSE(View().OnTransformDuration(KVString(refused), shown)) << KVString(refused).ToUtf8();
        EXPECT_EQ(data->GetDuration(), 2009);
    }
    EXPECT_EQ(m_frame.beeps, 4);
    EXPECT_EQ(shown.ToUtf8(), "2.01") << "an unchanged value shows what was read";
    m_document->OnEditUndo();
    EXPECT_EQ(data->GetDuration(), before);
}

TEST_F(StageCommandTest, OpacitySliderGestureSetsThePlacementAlphaInOneStep)
{
    SelectTitle();
    KVPresentationPointAction* adding = Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddActor"));
    ASSERT_NE(adding, nullptr);
    const int32_t alpha = adding->GetAlpha();
    View().OnTransformOpacity(80, true);
    View().OnTransformOpacity(60, true);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kOpacityGesture);
    EXPECT_EQ(adding->GetAlpha(), alpha) << "nothing is stored while the thumb is held";
    View().OnTransformOpacity(40, false);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kOpacityGesture);
    EXPECT_NE(adding->GetAlpha(), alpha);
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front(), "Change Transform Opacity");
    EXPECT_TRUE(View().OnUpdateClearOpacity());
    m_document->OnEditUndo();
    EXPECT_EQ(adding->GetAlpha(), alpha);
}

TEST_F(StageCommandTest, RotationSliderGestureAndClearRotation)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    SelectTitle();
    View().OnAddTransformAction();
    KVActionTransformData* data = View().GetEditedTransformData();
    ASSERT_NE(data, nullptr);
    const size_t steps = UndoNames().size();
    EXPECT_FALSE(View().OnUpdateClearRotation());
    // Clear Rotation ignores rotations too small to see.
    struct Case {
        double degrees;
        bool enabled;
    };
    for (const Case c : {Case{0.000001, false}, Case{0.001, true}, Case{-0.001, true}}) {
        {
            KVUndoSuppressor quiet;
            data->SetRotation(c.degrees);
        }
        EXPECT_EQ(View().OnUpdateClearRotation(), c.enabled) << c.degrees;
    }
    {
        KVUndoSuppressor quiet;
        data->SetRotation(0);
    }
    View().OnTransformRotation(10, true);
    View().OnTransformRotation(20, true);
    View().OnTransformRotation(30, false);
    EXPECT_DOUBLE_EQ(data->GetRotation(), 30);
    EXPECT_NEAR(Member(m_title, u"_rotation"), 30, 0.01);
    ASSERT_EQ(UndoNames().size(), steps + 1) << "one step for the gesture";
    EXPECT_EQ(UndoNames().front(), "Change Transform Rotation");
    EXPECT_TRUE(View().OnUpdateClearRotation());
    View().OnClearRotation();
    EXPECT_DOUBLE_EQ(data->GetRotation(), 0);
    EXPECT_EQ(UndoNames().front(), "Clear Transform Rotation");
    m_document->OnEditUndo();
    EXPECT_DOUBLE_EQ(data->GetRotation(), 30);
    m_document->OnEditUndo();
    EXPECT_DOUBLE_EQ(data->GetRotation(), 0);
}

TEST_F(StageCommandTest, AddContentAndCustomActionsAddOneSelectedActionEach)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    SelectTitle();
    const size_t steps = UndoNames().size();
    ASSERT_TRUE(View().OnUpdateAddContentAction());
    View().OnAddContentAction();
    KVPresentationPointAction* content =
        Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(View().GetSelectedAction(), content);
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().front(), "Create Add Content Action");

    EXPECT_EQ(View().AddCustomAction(KVString(u"KVNoSuchAction")), nullptr);
    EXPECT_EQ(UndoNames().size(), steps + 1) << "an unknown action opens no group";
    KVPresentationPointAction* custom = View().AddCustomAction(KVString(u"KVHighlight"));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetSequenceActionName(), u"KVHighlight");
    EXPECT_EQ(View().GetSelectedAction(), custom);
    EXPECT_EQ(UndoNames().front(), "Create: \"Highlight\" Action");
    m_document->OnEditUndo();
    EXPECT_EQ(Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVHighlight")), nullptr);
    m_document->OnEditUndo();
    EXPECT_EQ(Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddContent")), nullptr);
}

TEST(StageActorTarget, PathsBelowThePresentationClip)
{
    struct Case {
        const char16_t* path;
        const char* target;
    };
    const Case cases[] = {
        {u"_level0.mPresentationMovieClip.KVA1.mTitle", "KVA1.mTitle"},
        {u"_level0.mPresentationMovieClip.KVA1", "KVA1"},
        {u"_level0.mPresentationMovieClip", ""},
        {u".mPresentationMovieClip.KVA1.mTitle", "KVA1.mTitle"},
        {u"root.KVA1", "root.KVA1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVAppThemeSampleView::ActorTargetOf(KVString(c.path)).ToUtf8(), c.target);
}

} // namespace
} // namespace kvtest
