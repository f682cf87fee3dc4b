// A sample tour's stage in its frame: what the stage asks of the frame reaches the docked
// timeline, and the frame's edit-mode command shows the act map over the stage and back.
#include <QDockWidget>
#include <set>
#include <string>

#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppActMap.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"
#include "panes/KVAppPresentationSectionPreviewWindow.h"
#include "panes/KVAppPresentationSectionToolbar.h"
#include "panes/KVAppPresentationSectionWindow.h"
#include "panes/KVAppStageFrameLink.h"
#include "presentation/model/KVPresentationSection.h"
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

TEST_F(StagePanesTest, TheActsPaneNamesEachActOfTheSampleTourApart)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    Frame& frame = *tour->GetFrame();
    frame.SwitchMode(11);
    auto* pane = dynamic_cast<KVAppPresentationSectionToolbar*>(frame.GetPane(Frame::kPresentationActs)->widget());
    ASSERT_NE(pane, nullptr);
    KVAppPresentationSectionPreviewWindow& strip = *pane->GetStrip();
    ASSERT_GE(strip.GetActCount(), 2) << "the sample tour has an act for each variation";
    std::set<std::u16string> names;
    for (int i = 0; i < strip.GetActCount(); ++i) {
        ASSERT_NE(strip.GetPane(i)->GetSection(), nullptr);
        names.insert(strip.GetPane(i)->GetSection()->GetName().GetString());
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(strip.GetActCount())) << "a person tells the acts apart by name";
}

} // namespace
} // namespace kvtest
