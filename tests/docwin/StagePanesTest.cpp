// A sample tour's stage in its frame: what the stage asks of the frame reaches the docked
// timeline, and the frame's edit-mode command shows the act map over the stage and back.
#include <QDockWidget>

#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppActMap.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"
#include "panes/KVAppStageFrameLink.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

using Frame = KVAppThemeFrame;

class StagePanesTest : public DocWindowsTest {};

TEST_F(StagePanesTest, TheStageReachesTheDockedTimelineAndTheActMap)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    Frame& frame = *tour->GetFrame();
    frame.SwitchMode(11);
    KVAppThemeSampleView* stage = tour->GetStageView();
    ASSERT_NE(stage, nullptr);
    auto* pane = dynamic_cast<KVAppTimelineToolbar*>(frame.GetPane(Frame::kSequencer)->widget());
    ASSERT_NE(pane, nullptr);
    KVAppStageFrameLink* link = nullptr;
    for (QObject* child : stage->children())
        link = link ? link : dynamic_cast<KVAppStageFrameLink*>(child);
    ASSERT_NE(link, nullptr) << "the stage has a frame of its own";
    EXPECT_EQ(link->FindTimeline(), &pane->GetTimeline());
    link->TimelineSelectActor(42);
    EXPECT_EQ(pane->GetTimeline().GetSelection().actorId, 42);
    EXPECT_TRUE(pane->GetTimeline().GetSelection().actorSelected);

    ASSERT_TRUE(frame.RouteCommand(KVAppThemeSampleView::kToggleEditModeCommand));
    ASSERT_NE(stage->GetActMap(), nullptr);
    EXPECT_TRUE(stage->GetActMap()->isVisibleTo(stage)) << "the act map shows over the stage";
    EXPECT_FALSE(stage->IsPointEditing());
    ASSERT_TRUE(frame.RouteCommand(KVAppThemeSampleView::kToggleEditModeCommand));
    EXPECT_TRUE(stage->IsPointEditing());
    EXPECT_FALSE(stage->GetActMap()->isVisibleTo(stage));

    // Publishing shows the stage again.
    ASSERT_TRUE(frame.RouteCommand(KVAppThemeSampleView::kToggleEditModeCommand));
    ASSERT_FALSE(stage->IsPointEditing());
    tour->SetWorkspaceMode(12);
    EXPECT_TRUE(stage->IsPointEditing());
}

} // namespace
} // namespace kvtest
