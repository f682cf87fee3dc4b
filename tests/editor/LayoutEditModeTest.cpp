// The stage view's layout editing on a tour of the sample theme, offscreen: the act map shown
// over the stage and back, the edit-mode commands, a library asset taken to a stop, and the
// actors that leave where an inserted act starts.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "editor/KVAppActMap.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

QPoint Centre(const KVRect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class LayoutEditModeTest : public StageTest {
protected:
    kvp::CommandUI State(uint32_t command)
    {
        kvp::CommandUI state;
        state.id = command;
        View().RouteUpdate(state);
        return state;
    }
    KVAppActMap* Map() { return View().GetActMap(); }
    KVPresentationLayout* Root() { return Tour().GetPresentationLayout(); }
    // The root act's stop index of a point.
    int StopOf(KVPresentationPoint* point)
    {
        for (int i = 0; i < Root()->GetChildCount(); ++i)
            if (Root()->GetChildAt(i) == point)
                return i;
        return -1;
    }
    void EnterByDoubleClick()
    {
        const QPoint empty(View().GetStageOrigin().x + 5, View().GetStageOrigin().y + 5);
        View().OnLButtonDblClk(0, KVPoint(empty.x(), empty.y()));
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing);
    }
};

TEST_F(LayoutEditModeTest, ADoubleClickShowsTheActMapAndADoubleClickOnItReturns)
{
    EXPECT_TRUE(State(KVAppThemeSampleView::kPointEditModeCommand).checked.value_or(false));
    EnterByDoubleClick();
    EXPECT_TRUE(Map()->isVisible());
    EXPECT_EQ(Map()->geometry(), View().rect()) << "the map covers the whole view";
    EXPECT_TRUE(Map()->IsLayoutEditing());
    EXPECT_EQ(m_frame.layoutEditRequests, 1);
    EXPECT_TRUE(State(KVAppThemeSampleView::kLayoutEditModeCommand).checked.value_or(false));
    EXPECT_FALSE(State(KVAppThemeSampleView::kPointEditModeCommand).checked.value_or(true));
    View().resize(900, 700);
    EXPECT_EQ(Map()->geometry(), View().rect()) << "the map follows the view's size";

    const QPoint empty(3, 690);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(empty), QPointF(Map()->mapToGlobal(empty)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Map(), &dbl);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing);
    EXPECT_FALSE(Map()->isVisible());
    EXPECT_FALSE(Map()->IsLayoutEditing());
    EXPECT_TRUE(UndoNames().empty()) << "switching modes changes nothing in the tour";
}

TEST_F(LayoutEditModeTest, OnlyADoubleClickWhoseFirstClickWasOnTheStageCounts)
{
    // The start page's card takes the first click and opens the tour; the second arrives here.
    const QPoint empty(View().GetStageOrigin().x + 5, View().GetStageOrigin().y + 5);
    auto send = [this, &empty](QEvent::Type type, ulong time) {
        QMouseEvent event(type, QPointF(empty), QPointF(View().mapToGlobal(empty)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(&View(), &event);
    };
    send(QEvent::MouseButtonDblClick, 1000);
    send(QEvent::MouseButtonRelease, 1010);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing) << "a lone second click is a click";

    send(QEvent::MouseButtonPress, 5000);
    send(QEvent::MouseButtonRelease, 5050);
    send(QEvent::MouseButtonDblClick, 5100);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing) << "a whole double click on the stage";
}

TEST_F(LayoutEditModeTest, TheMapLeavesTheStageToolbarInReach)
{
    // The toolbar's edit-mode button is the way back to the stage.
    auto* toolbar = new QWidget(&View());
    View().AttachToolbar(toolbar, [](const QColor&) {}, {});
    EnterByDoubleClick();
    const QRect above(0, 0, View().width(), View().height() - KVAppThemeSampleView::kToolbarHeight);
    EXPECT_EQ(Map()->geometry(), above);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_FALSE(Map()->geometry().intersects(toolbar->geometry()));
    View().resize(900, 700);
    EXPECT_EQ(Map()->geometry(), QRect(0, 0, 900, 700 - KVAppThemeSampleView::kToolbarHeight));
}

TEST_F(LayoutEditModeTest, EditModeCommandsToggleAndAreOffWhilePublishing)
{
    ASSERT_TRUE(View().RouteCommand(KVAppThemeSampleView::kToggleEditModeCommand));
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing);
    ASSERT_TRUE(View().RouteCommand(KVAppThemeSampleView::kToggleEditModeCommand));
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing);
    ASSERT_TRUE(View().RouteCommand(KVAppThemeSampleView::kLayoutEditModeCommand));
    ASSERT_TRUE(View().RouteCommand(KVAppThemeSampleView::kLayoutEditModeCommand));
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing) << "entering twice stays";
    ASSERT_TRUE(View().RouteCommand(KVAppThemeSampleView::kPointEditModeCommand));
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing);

    Tour().SetWorkspaceMode(KVOPresentation::kModePublish);
    EXPECT_FALSE(State(KVAppThemeSampleView::kLayoutEditModeCommand).enabled.value_or(true));
    EXPECT_FALSE(State(KVAppThemeSampleView::kToggleEditModeCommand).enabled.value_or(true));
    EXPECT_TRUE(State(KVAppThemeSampleView::kPointEditModeCommand).enabled.value_or(false));
}

TEST_F(LayoutEditModeTest, ALibraryAssetTakenToAStopOpensItOnTheStage)
{
    EnterByDoubleClick();
    KVPresentationPoint* first = Tour().GetCurrentPoint();
    ASSERT_NE(first, nullptr);
    KVPresentationPoint* last = Root()->GetChildAt(Root()->GetChildCount() - 1);
    ASSERT_NE(last, first);

    KVOAsset* element = m_document->GetTheme()->FindDescendantByName(u"SampleTitle");
    ASSERT_NE(element, nullptr);
    element->AddRef();
    std::shared_ptr<void> held(element, [](void* asset) { static_cast<KVOAsset*>(asset)->Release(); });
    const uint32_t handle = kvp::ProcessDragRegistry().Issue(KVOAsset::kClipboardFormat, std::move(held));
    QMimeData payload;
    kvp::SetFormatData(payload, KVOAsset::kClipboardFormat, kvp::ProcessDragRegistry().MakePayload(handle));
    // The same bytes from another process name nothing.
    QMimeData foreign;
    foreign.setData(QString::fromStdString(kvp::ClipboardFormats::MimeType(KVOAsset::kClipboardFormat)),
                    QByteArray("\x01\x00\x00\x00", 4));

    auto enter = [this](const QMimeData& data, QPoint at) {
        QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Map(), &event);
        return event.isAccepted();
    };
    auto move = [this](const QMimeData& data, QPoint at) {
        QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Map(), &event);
    };
    const QPoint ownStop = Centre(Map()->StopRect(Root(), 0));
    const QPoint lastStop = Centre(Map()->StopRect(Root(), StopOf(last)));
    EXPECT_FALSE(enter(foreign, ownStop));

    ASSERT_TRUE(enter(payload, ownStop));
    move(payload, ownStop);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing) << "an act's own stop takes no asset";
    EXPECT_EQ(Tour().GetCurrentPoint(), first);

    move(payload, lastStop);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kLayoutEditing) << "the stage takes the drag on";
    EXPECT_EQ(Tour().GetCurrentPoint(), last);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Change Scene"});
    kvp::ProcessDragRegistry().Revoke(handle);
}

TEST_F(LayoutEditModeTest, ActorsLeaveWhereAnInsertedActStarts)
{
    {
        KVUndoSuppressor quiet;
        Tour().SetOptions(Tour().GetOptions() | KVOPresentation::kOptionRemoveActorsWithActs);
    }
    EnterByDoubleClick();
    const int stop = StopOf(Tour().GetCurrentPoint());
    ASSERT_GT(stop, 0);
    Map()->HitTestActMap(Centre(Map()->StopRect(Root(), stop)));
    ASSERT_TRUE(Map()->RunCommand(KVAppActMap::kInsertNewAct));
    KVPresentationLayoutList* branches = Root()->GetNestedLayouts(Root()->GetChildAt(stop));
    ASSERT_TRUE(branches && branches->GetHeadPosition());
    auto* branch = static_cast<KVPresentationLayout*>(branches->GetHead());
    std::vector<int32_t> leaving;
    for (KVPOSITION pos = branch->GetActionList()->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = branch->GetActionList()->GetNextAction(pos);
        if (action->GetSequenceActionName() == u"KVRemoveActor")
            leaving.push_back(action->GetActorInstanceID());
    }
    std::sort(leaving.begin(), leaving.end());
    std::vector<int32_t> expected{m_title, m_picture};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(leaving, expected) << "both actors at the branch's stop leave where it starts";
    ASSERT_EQ(UndoNames().size(), 1u) << "one undo step with the removals";
    m_document->OnEditUndo();
    branches = Root()->GetNestedLayouts(Root()->GetChildAt(stop));
    EXPECT_FALSE(branches && branches->GetHeadPosition());
}

} // namespace
} // namespace kvtest
