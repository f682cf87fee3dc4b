// The timeline on a tour of the sample theme, offscreen: rows and bars, retiming, restacking, the
// actor toggles, the splitter, the deletes, each edit one undo step, and its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include <cstring>

#include "assets/product/KVOPresentation.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationState.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/support/GoldenImage.h"

namespace kvtest {
namespace {

class TimelineTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        m_timeline = std::make_unique<KVAppTimeline>(m_document.get());
        m_timeline->resize(700, 200);
        m_timeline->show();
        m_timeline->Rebuild();
    }
    void TearDown() override
    {
        m_timeline.reset();
        StageTest::TearDown();
    }

    KVPresentationPointAction* ActionOf(int32_t actorId)
    {
        KVPresentationState* state = Tour().GetCurrentState();
        KVPresentationElementState* element = state ? state->FindElement(actorId) : nullptr;
        if (!element || element->GetActions().IsEmpty())
            return nullptr;
        return element->GetActions().GetActions().front();
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(m_timeline->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(m_timeline.get(), &event);
    }
    void DragOn(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            Send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    QPoint BarPoint(KVPresentationPointAction* action)
    {
        const QRect bar = m_timeline->BarOf(action);
        return QPoint(bar.left() + 20, bar.center().y());
    }
    QPoint ToggleOf(int32_t actorId, int offsetFromColumn)
    {
        const QRect row = m_timeline->ActorRowOf(actorId);
        return QPoint(m_timeline->GetNameWidth() - offsetFromColumn, row.center().y());
    }
    std::vector<int32_t> ActorOrder()
    {
        std::vector<int32_t> order;
        for (const auto& element : Tour().GetCurrentState()->GetElements())
            order.push_back(element->GetActorID());
        return order;
    }

    std::unique_ptr<KVAppTimeline> m_timeline;
};

TEST_F(TimelineTest, RowsAndBarsFollowTheCurrentStop)
{
    EXPECT_EQ(m_timeline->GetRowCount(), 4) << "two actors, one action each";
    EXPECT_EQ(m_timeline->GetTitle().left(6), QStringLiteral("Scene:"));
    KVPresentationPointAction* title = ActionOf(m_title);
    ASSERT_NE(title, nullptr);
    const QRect bar = m_timeline->BarOf(title);
    EXPECT_EQ(bar.left(), m_timeline->GetBarLeft() + static_cast<int>(title->GetStartTime() / 10));
    const int width = title->GetDuration() == 0 ? 150 : static_cast<int>((title->GetStartTime() + title->GetDuration()) / 10) - static_cast<int>(title->GetStartTime() / 10);
    EXPECT_EQ(bar.width() - 1, width);
    EXPECT_EQ(m_timeline->GetContentWidth(), static_cast<int>(m_timeline->GetLength() * 100) + 150);

    KVAppTimelineToolbar pane(m_document.get());
    pane.show();
    pane.resize(640, 180);
    EXPECT_EQ(pane.GetTimeline().size(), QSize(640, 180)) << "the timeline fills its pane";
    EXPECT_EQ(pane.GetTimeline().GetRowCount(), 4);

    KVAppTimeline detached(nullptr);
    EXPECT_TRUE(detached.GetTitle().isEmpty());
    EXPECT_EQ(detached.GetRowCount(), 0);
}

TEST_F(TimelineTest, CurrentTimeStaysWithinTheLength)
{
    m_timeline->SetCurrentTime(-3.0);
    EXPECT_DOUBLE_EQ(m_timeline->GetCurrentTime(), 0.0);
    EXPECT_EQ(m_timeline->GetInformationText(), QStringLiteral("Current Time: 0.00 sec."));
    const double length = m_timeline->GetLength();
    m_timeline->SetCurrentTime(length);
    EXPECT_EQ(m_timeline->GetInformationText(), QString::asprintf("Current Time: %.2f sec.", length));
    // The actions got shorter: the current time follows the length.
    m_timeline->SetLength(length / 2);
    EXPECT_LE(m_timeline->GetCurrentTime(), length / 2);
    EXPECT_EQ(m_timeline->GetContentWidth(), static_cast<int>(length / 2 * 100) + 150);
}

TEST_F(TimelineTest, RetimingIsOneUndoStepAndStopsAtZero)
{
    KVPresentationPointAction* action = ActionOf(m_picture);
    ASSERT_NE(action, nullptr);
    {
        KVUndoSuppressor quiet;
        action->SetStartTime(1000);
    }
    m_timeline->Rebuild();
    const QPoint from = BarPoint(action);
    DragOn(from, from + QPoint(57, 0));
    EXPECT_EQ(action->GetStartTime(), 1570u) << "whole milliseconds, no snapping";
    ASSERT_EQ(UndoNames().size(), 1u) << "one group for the drag";
    EXPECT_EQ(UndoNames().front(), "Change Action Animation");
    EXPECT_EQ(m_timeline->BarOf(action).left(), m_timeline->GetBarLeft() + 157);

    m_document->OnEditUndo();
    EXPECT_EQ(action->GetStartTime(), 1000u);
    EXPECT_EQ(m_timeline->BarOf(action).left(), m_timeline->GetBarLeft() + 100) << "the bar follows the undo";
    m_document->OnEditRedo();
    EXPECT_EQ(action->GetStartTime(), 1570u);

    const QPoint again = BarPoint(action);
    DragOn(again, QPoint(m_timeline->GetBarLeft() + 1, again.y()));
    EXPECT_EQ(action->GetStartTime(), 0u) << "dragging left of time 0 stops at 0";
}

TEST_F(TimelineTest, RetimingEarlierThanADependencyMovesItBack)
{
    KVPresentationPointAction* title = ActionOf(m_title);
    KVPresentationPointAction* picture = ActionOf(m_picture);
    ASSERT_TRUE(title && picture);
    {
        KVUndoSuppressor quiet;
        title->SetStartTime(2000);
        picture->SetStartTime(0);
        picture->SetDependentAction(title);
    }
    m_timeline->Rebuild();
    ASSERT_EQ(picture->GetStartTime(), 2000u) << "waits for the title";
    const QPoint from = BarPoint(picture);
    DragOn(from, from - QPoint(50, 0));
    EXPECT_EQ(picture->GetStartTime(), 1500u);
    EXPECT_EQ(title->GetOwnStartTime(), 1500u);
    m_document->OnEditUndo();
    EXPECT_EQ(title->GetOwnStartTime(), 2000u);
}

TEST_F(TimelineTest, TimingDragLeftOfTheRowsScrollsToZero)
{
    KVPresentationPointAction* action = ActionOf(m_picture);
    ASSERT_NE(action, nullptr);
    {
        KVUndoSuppressor quiet;
        action->SetStartTime(20000);
    }
    m_timeline->Rebuild();
    m_timeline->SetHScroll(1900);
    const int scrolled = m_timeline->GetHScroll();
    ASSERT_GT(scrolled, 1000) << "kept within the content";
    const QPoint from = BarPoint(action);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    ASSERT_TRUE(m_timeline->GetFlags() & KVAppTimeline::kTimingDrag);
    Send(QEvent::MouseMove, QPoint(m_timeline->GetBarLeft() - 40, from.y()), Qt::LeftButton);
    EXPECT_TRUE(m_timeline->GetFlags() & KVAppTimeline::kAutoScrolling);
    EXPECT_EQ(m_timeline->GetAutoScrollStep(), -40);
    for (int tick = 0; tick < 100 && m_timeline->GetHScroll() > 0; ++tick)
        m_timeline->OnAutoScrollTick();
    EXPECT_EQ(m_timeline->GetHScroll(), 0);
    EXPECT_EQ(action->GetStartTime(), 20000u - static_cast<uint32_t>(scrolled) * 10) << "the bar moved with the scroll";
    Send(QEvent::MouseButtonRelease, QPoint(m_timeline->GetBarLeft() - 40, from.y()), Qt::NoButton);
    EXPECT_FALSE(m_timeline->GetFlags() & KVAppTimeline::kAutoScrolling);
    EXPECT_EQ(UndoNames().size(), 1u);
}

TEST_F(TimelineTest, TogglesAreOneUndoStepEachAndLockingStopsRetiming)
{
    struct Case {
        int offset;
        uint32_t bit;
        const char* name;
    };
    const Case cases[] = {
        {60, KVAppTimeline::kActorHidden, "Toggle Actor Visibility"},
        {40, KVAppTimeline::kActorLocked, "Toggle Actor Lock"},
        {20, KVAppTimeline::kActorMaster, "Toggle Actor Master Layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = ToggleOf(m_title, c.offset);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_TRUE(Tour().TestAssetFlags(m_title, c.bit));
        EXPECT_EQ(UndoNames().front(), c.name);
        m_document->OnEditUndo();
        EXPECT_FALSE(Tour().TestAssetFlags(m_title, c.bit));
        m_document->OnEditRedo();
        EXPECT_TRUE(Tour().TestAssetFlags(m_title, c.bit));
    }
    KVPresentationPointAction* action = ActionOf(m_title);
    const uint32_t start = action->GetStartTime();
    const QPoint from = BarPoint(action);
    DragOn(from, from + QPoint(80, 0));
    EXPECT_EQ(action->GetStartTime(), start) << "a locked actor's bars do not hit";
    KVAppTimeline::Selection record;
    m_timeline->HitTest(m_timeline->ActorRowOf(m_title).center() - QPoint(m_timeline->width() / 2 - 20, 0), record);
    EXPECT_FALSE(record.actorSelected) << "a locked actor's row is not restackable";
}

TEST_F(TimelineTest, RestackingByDraggingARow)
{
    const std::vector<int32_t> before = ActorOrder();
    ASSERT_EQ(before.size(), 2u);
    const int32_t top = before.front();
    const QPoint name(20, m_timeline->ActorRowOf(top).center().y());

    DragOn(name, name + QPoint(0, 10));
    EXPECT_EQ(ActorOrder(), before) << "a drag of 10 pixels changes nothing";
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_EQ(m_timeline->GetSelection().actorId, top) << "but selects the actor";

    const QPoint below(20, m_timeline->ActorRowOf(before.back()).top() + 3 * (m_timeline->GetRowHeight() + 1));
    DragOn(name, below);
    EXPECT_NE(ActorOrder(), before);
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front(), "Change Actor Depth");
    m_document->OnEditUndo();
    EXPECT_EQ(ActorOrder(), before);
}

TEST_F(TimelineTest, SplitterKeepsItsLimits)
{
    const int width = m_timeline->GetNameWidth();
    const QPoint grip(width - 3, 10);
    DragOn(grip, QPoint(0, 10));
    EXPECT_GE(m_timeline->GetNameWidth(), 88);
    EXPECT_LT(m_timeline->GetNameWidth(), width);
    DragOn(QPoint(m_timeline->GetNameWidth() - 3, 10), QPoint(m_timeline->width(), 10));
    EXPECT_LE(m_timeline->GetNameWidth(), m_timeline->width() - 100);
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_EQ(Tour().GetTimelineScroll(), m_timeline->GetNameWidth()) << "kept with the presentation";
}

TEST_F(TimelineTest, DeletingTheSelectedActionIsOneUndoStep)
{
    EXPECT_FALSE(m_timeline->IsCommandEnabled(KVAppTimeline::kDeleteSequenceAction));
    KVPresentationPointAction* action = ActionOf(m_picture);
    m_timeline->SelectAction(action, false);
    EXPECT_TRUE(m_timeline->IsCommandEnabled(KVAppTimeline::kDeleteSequenceAction));
    EXPECT_FALSE(m_timeline->IsCommandEnabled(KVAppTimeline::kDeleteActor));
    const int rows = m_timeline->GetRowCount();
    ASSERT_TRUE(m_timeline->RunCommand(KVAppTimeline::kDeleteSequenceAction));
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front().rfind("Delete KVAddActor Action on ", 0), 0u) << UndoNames().front();
    EXPECT_EQ(m_timeline->GetSelection().action, nullptr);
    m_document->OnEditUndo();
    m_timeline->Rebuild();
    EXPECT_EQ(m_timeline->GetRowCount(), rows);
}

TEST_F(TimelineTest, TheStripsOfHiddenScrollBarsArePainted)
{
    // Wide enough for the whole stop: neither bar shows, and their strips are the timeline's.
    m_timeline->resize(1400, 400);
    m_timeline->Rebuild();
    QApplication::processEvents();
    const QColor stale(255, 0, 255);
    QImage shown(m_timeline->size(), QImage::Format_RGB32);
    shown.fill(stale);
    m_timeline->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    const int s = m_timeline->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (const QPoint at : {QPoint(10, shown.height() - 2), QPoint(shown.width() / 2, shown.height() - s / 2),
                            QPoint(shown.width() - 2, 10), QPoint(shown.width() - 2, shown.height() - 2)})
        EXPECT_NE(shown.pixelColor(at), stale) << "at " << at.x() << "," << at.y();
}

TEST_F(TimelineTest, PictureOfASampleStop)
{
    KVPresentationPointAction* action = ActionOf(m_picture);
    {
        KVUndoSuppressor quiet;
        action->SetStartTime(1250);
        action->SetDuration(0);
        ActionOf(m_title)->SetDuration(2000);
    }
    m_timeline->SelectAction(ActionOf(m_title), false);
    m_timeline->Rebuild();
    const QImage picture = m_timeline->RenderPicture().convertToFormat(QImage::Format_RGB32);
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.Create(picture.width(), picture.height(), 32));
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(dib.GetBits() + static_cast<size_t>(picture.height() - 1 - y) * dib.GetStride(),
                    picture.constScanLine(y), static_cast<size_t>(picture.width()) * 4);
    }
    ExpectMatchesGolden(dib, OW_EDITOR_GOLDEN_DIR, "timeline.png");
}

} // namespace
} // namespace kvtest
