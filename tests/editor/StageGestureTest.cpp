// Transform gestures on the stage driven by pointer and key events: the drag threshold, moves,
// resizes with Shift and Ctrl, snapped rotation, nudges and deletes, each one named undo group
// whose undo and redo give back the stage's exact pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionTransformData.h"
#include "editor/KVStageCommandIds.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageGestureTest : public StageTest {
protected:
    double Member(int32_t actorId, const char16_t* name)
    {
        KVRenderActionObject value;
        KVRenderActionDisplayObject* clip = ActorClip(actorId);
        if (!clip || !clip->GetMember(KVString(name), value))
            return NAN;
        return value.AsNumber(8);
    }
    // The window point of a handle of the selection.
    QPoint Handle(int index)
    {
        const KVFloatPoint& p = View().GetWindowHandlePoints()[static_cast<size_t>(index)];
        return QPoint(static_cast<int>(p.x) + View().GetStageOrigin().x, static_cast<int>(p.y) + View().GetStageOrigin().y);
    }
    // Selects the title by clicking a part the picture does not cover.
    void SelectTitle()
    {
        Click(TitleOnlyPoint());
        ASSERT_EQ(SelectedActorId(), m_title);
        ASSERT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTransformEditing);
    }
    // An edit named `name` whose undo and redo give back the pixels before and after it.
    void ExpectUndoRedoExact(const QImage& before, const std::string& name)
    {
        const QImage after = StagePixels();
        EXPECT_NE(after, before) << "the edit shows on the stage";
        ASSERT_FALSE(UndoNames().empty());
        EXPECT_EQ(UndoNames().front(), name);
        m_document->OnEditUndo();
        EXPECT_EQ(StagePixels(), before) << "undo of " << name;
        m_document->OnEditRedo();
        EXPECT_EQ(StagePixels(), after) << "redo of " << name;
    }
};

TEST_F(StageGestureTest, ADragMovesOnlyPastThreePixels)
{
    SelectTitle();
    const double x = Member(m_title, u"_x"), y = Member(m_title, u"_y");
    const QImage before = StagePixels();
    const QPoint inside = TitleOnlyPoint();
    Press(inside);
    Move(inside + QPoint(3, 3));
    Release(inside + QPoint(3, 3));
    EXPECT_EQ(Member(m_title, u"_x"), x);
    EXPECT_TRUE(UndoNames().empty()) << "a 3-pixel drag changes nothing";

    Drag(inside, inside + QPoint(24, 12));
    EXPECT_DOUBLE_EQ(Member(m_title, u"_x"), x + 24);
    EXPECT_DOUBLE_EQ(Member(m_title, u"_y"), y + 12);
    EXPECT_EQ(Member(m_title, u"_xscale"), 100) << "a move keeps the scale";
    EXPECT_EQ(UndoNames().size(), 1u) << "one group for the gesture";
    ExpectUndoRedoExact(before, "Transform Actor: Title");
}

TEST_F(StageGestureTest, ResizesFromTheRightMiddleHandleWithShiftAndCtrl)
{
    // Each case starts where the one before left the actor.
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int grows;      // pixels the width grows by for a 40-pixel drag
        bool yFollows;  // Shift keeps the aspect
        int leftMoves;  // Ctrl moves the opposite side the other way
    };
    const Case cases[] = {
        {Qt::NoModifier, 40, false, 0},
        {Qt::ShiftModifier, 40, true, 0},
        {Qt::ControlModifier, 80, false, -40},
    };
    const QImage original = StagePixels();
    for (const Case& c : cases) {
        SelectTitle();
        const KVRect before = m_document->GetRenderer()->StageRectToWindow(ActorClip(m_title)->GetWorldBounds());
        const double xscale = Member(m_title, u"_xscale"), yscale = Member(m_title, u"_yscale");
        const QPoint handle = Handle(5);
        Move(handle, Qt::NoModifier, false);
        EXPECT_EQ(View().GetCursorId(), 336u) << "the horizontal double arrow over the right middle";
        Drag(handle, handle + QPoint(40, 0), c.modifiers);
        const double width = before.Width();
        const double factor = (width + c.grows) / width;
        EXPECT_NEAR(Member(m_title, u"_xscale"), xscale * factor, 0.5);
        EXPECT_NEAR(Member(m_title, u"_yscale"), c.yFollows ? yscale * factor : yscale, 0.5);
        const KVRect after = m_document->GetRenderer()->StageRectToWindow(ActorClip(m_title)->GetWorldBounds());
        EXPECT_NEAR(after.left, before.left + c.leftMoves, 2);
        EXPECT_NEAR(after.right, before.right + 40, 2);
        EXPECT_EQ(UndoNames().front(), "Transform Actor: Title");
    }
    EXPECT_EQ(UndoNames().size(), 3u) << "one group a gesture";
    m_document->OnEditUndo();
    m_document->OnEditUndo();
    const QImage beforeLast = StagePixels();
    m_document->OnEditRedo();
    m_document->OnEditUndo();
    EXPECT_EQ(StagePixels(), beforeLast);
    m_document->OnEditUndo();
    EXPECT_EQ(StagePixels(), original) << "undone to the start";
}

TEST_F(StageGestureTest, RotationZonesRotateWithSnapping)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    // About 30 degrees clockwise around the actor's centre.
    const Case cases[] = {{Qt::ShiftModifier, 22.5}, {Qt::ControlModifier, 30.0}};
    for (const Case& c : cases) {
        SelectTitle();
        const QImage pixels = StagePixels();
        const QPoint centre = ActorCentre(m_title);
        const QPoint corner = Handle(4) + QPoint(7, 7);  // the top-right corner's rotation zone
        ASSERT_EQ(View().HitTestHandle(KVPoint(corner.x() - View().GetStageOrigin().x,
                                               corner.y() - View().GetStageOrigin().y)),
                  11);
        const double dx = corner.x() - centre.x(), dy = corner.y() - centre.y();
        const double turn = 30.5 * 3.14159265358979 / 180;
        const QPoint to(centre.x() + static_cast<int>(std::lround(dx * std::cos(turn) - dy * std::sin(turn))),
                        centre.y() + static_cast<int>(std::lround(dx * std::sin(turn) + dy * std::cos(turn))));
        Drag(corner, to, c.modifiers);
        // The clip keeps its angle in its 16.16 matrix.
        EXPECT_NEAR(Member(m_title, u"_rotation"), c.expected, 0.01);
        constexpr uint32_t kRotationSlider = 25003;
        ASSERT_EQ(m_ribbon.sliders.count(kRotationSlider), 1u) << "the ribbon's rotation slider follows";
        EXPECT_EQ(m_ribbon.sliders[kRotationSlider].value, static_cast<int32_t>(std::lround(c.expected)));
        if (c.expected == 30.0)
            ExpectUndoRedoExact(pixels, "Transform Actor: Title");
        else
            EXPECT_EQ(UndoNames().front(), "Transform Actor: Title");
        m_document->OnEditUndo();
        EXPECT_NEAR(Member(m_title, u"_rotation"), 0, 0.01);
    }
}

TEST_F(StageGestureTest, ArrowKeysNudgeAndStoreThePlacement)
{
    SelectTitle();
    const double x = Member(m_title, u"_x"), y = Member(m_title, u"_y");
    const QImage before = StagePixels();
    Key(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(Member(m_title, u"_x"), x + 1);
    EXPECT_EQ(UndoNames().front(), "Transform Actor: Title") << "the key's release stores the placement";
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(Member(m_title, u"_y"), y + 10);
    EXPECT_EQ(UndoNames().size(), 2u);
    m_document->OnEditUndo();
    ExpectUndoRedoExact(before, "Transform Actor: Title");
}

TEST_F(StageGestureTest, DeleteKeysRemoveOrDeleteTheActor)
{
    SelectTitle();
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_frame.warnings, std::vector<uint32_t>{kvstage::kRemoveOnAddPointWarning})
        << "an actor cannot leave on the stop that adds it";
    EXPECT_NE(ActorClip(m_title), nullptr);

    const QImage before = StagePixels();
    SelectTitle();
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ActorClip(m_title), nullptr) << "Ctrl+Delete deletes the actor from every stop";
    EXPECT_TRUE(View().GetSelectedActorPath().IsEmpty());
    ExpectUndoRedoExact(before, "Delete Actor: Title");
}

TEST_F(StageGestureTest, RemoveSelectionOnALaterStopAddsARemoval)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    ASSERT_NE(ActorClip(m_title), nullptr) << "the title stays on the next stop";
    const QImage before = StagePixels();
    SelectTitle();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Tour().GetCurrentPoint()->FindActionByInstance(m_title)->GetSequenceActionName(), u"KVRemoveActor");
    ExpectUndoRedoExact(before, "Remove Actor: Title");
}

TEST_F(StageGestureTest, ASelectedTransformActionRecordsTheGestureInItsData)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    KVActionTransformData* data = nullptr;
    KVPresentationPointAction* action = nullptr;
    {
        KVUndoSuppressor quiet;
        auto* element = dynamic_cast<KVOPresentationPointAction*>(Tour().FindCurrentActorAction(m_title, false));
        ASSERT_NE(element, nullptr);
        action = Tour().AddActorAction(m_title, element->GetDesignElement(), KVString(u"KVTransformActor"), nullptr,
                                       nullptr);
        ASSERT_NE(action, nullptr);
        data = dynamic_cast<KVActionTransformData*>(action->FindActionData(KVString(u"KVTransformActor")));
        if (!data) {
            data = new KVActionTransformData;
            data->EnableUndo();
            data->KVNamedUndoObject::SetName(u"KVTransformActor");
            action->AddActionData(data);
        }
        // The tween ends where the actor stands.
        data->SetX(300);
        data->SetY(200);
        data->SetDuration(0);
    }
    View().RefreshStage(false);
    View().SetSelectedAction(action, true, true, true);
    ASSERT_EQ(View().GetEditedTransformData(), data);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kPlacementCopy) << "the action's own data is edited";
    Drag(TitleOnlyPoint(), TitleOnlyPoint() + QPoint(20, -10));
    EXPECT_DOUBLE_EQ(data->GetX(), 320);
    EXPECT_DOUBLE_EQ(data->GetY(), 190);
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Change Actor Transform");
    m_document->OnEditUndo();
    EXPECT_DOUBLE_EQ(data->GetX(), 300);
    EXPECT_DOUBLE_EQ(data->GetY(), 200);
}

TEST_F(StageGestureTest, AnActorThatShowsNothingRefusesResizing)
{
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    KVRenderActionMovieClip* empty = renderer->AttachMovieTo(renderer->GetPresentationClip(), KVString(u"SampleImageContent"),
                                                             KVString(u"KVEmpty"), 500);
    ASSERT_NE(empty, nullptr);
    empty->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
    empty->SetX(200);
    empty->SetY(150);
    View().SelectActor(empty, false, false, true);
    View().ShowTransformTools();
    ASSERT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTransformEditing);
    // Every handle sits on the clip's origin; the first of them, a corner, takes the press.
    const QPoint origin = Handle(0);
    ASSERT_EQ(View().HitTestHandle(KVPoint(origin.x() - View().GetStageOrigin().x, origin.y() - View().GetStageOrigin().y)), 1);
    Drag(origin, origin + QPoint(30, 20), Qt::ShiftModifier);
    KVRenderActionObject xscale;
    empty->GetMember(KVString(u"_xscale"), xscale);
    EXPECT_EQ(xscale.AsNumber(8), 100) << "nothing to scale";
    EXPECT_TRUE(UndoNames().empty()) << "the refused gesture leaves no entry";
}

} // namespace
} // namespace kvtest
