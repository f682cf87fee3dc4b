// The tour frame: default layouts on first use, layouts per mode kept in the profile, the mode
// commands with their update rules, the tab of each mode, and closing.
#include <QDockWidget>
#include <QTabBar>
#include "core/undo/KVUndoManager.h"

#include <string>

#include "app/web/KVAppSocialMediaView.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeView.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"
#include "platform/ui/CommandUI.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "platform/ui/DocTemplate.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

using Frame = KVAppThemeFrame;

class ThemeFrameTest : public DocWindowsTest {
protected:
    bool HasLayout(uint32_t id) { return Profile().GetBinary(Frame::LayoutKey(id), "DockingLayout").has_value(); }
    static bool Shown(Frame& frame, Frame::Pane pane) { return !frame.GetPane(pane)->isHidden(); }
    static kvp::CommandUI Update(Frame& frame, uint32_t id)
    {
        kvp::CommandUI state;
        state.id = id;
        frame.RouteUpdate(state);
        return state;
    }
};

TEST_F(ThemeFrameTest, LayoutOfEachMode)
{
    struct Case {
        int mode;
        bool layoutStop;
        std::optional<uint32_t> layout;
    };
    const Case cases[] = {{10, false, 230}, {14, true, 230},  {11, false, 231}, {11, true, 232},
                          {12, false, 233}, {0, false, std::nullopt}, {1, true, std::nullopt},
                          {13, false, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(Frame::LayoutForMode(c.mode, c.layoutStop), c.layout) << c.mode;
    EXPECT_EQ(Frame::LayoutKey(232),
              m_app->GetData().GetFullProfilePath() + "Workspace\\Presentation\\Authoring\\PresentationInteractive\\");
}

TEST_F(ThemeFrameTest, ANewTourOpensInItsFrameWithTheDefaultLayoutsSaved)
{
    for (uint32_t id : {230u, 231u, 232u, 233u})
        ASSERT_FALSE(HasLayout(id));
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    Frame* frame = tour->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(m_app->GetDocumentFrame(), frame);
    for (uint32_t id : {230u, 231u, 232u, 233u})
        EXPECT_TRUE(HasLayout(id)) << "first use saves layout " << id;
    EXPECT_EQ(frame->GetMode(), 10);
    EXPECT_EQ(frame->GetCurrentLayout(), 230u);
    KVAppThemeView* view = tour->GetTabView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsReady());
    EXPECT_EQ(view->GetActiveTab(), KVAppThemeView::kThemeSelectionTab);
    EXPECT_TRUE(view->IsAutoSaveTimerRunning());
    EXPECT_EQ(view->GetArmedInterval(), 300000u);
    for (int pane = 0; pane < Frame::kPaneCount; ++pane)
        EXPECT_FALSE(Shown(*frame, static_cast<Frame::Pane>(pane))) << "layout 230 shows no pane";
    EXPECT_TRUE(Update(*frame, Frame::kModeSelectTheme).enabled.value_or(false));
    EXPECT_FALSE(Update(*frame, Frame::kModePresentation).enabled.value_or(true));
}

TEST_F(ThemeFrameTest, TheSharingTabShowsThePagesOfTheSharingSettings)
{
    Profile().WriteString("Sharing", "WebHost", "share.test:8443");
    Profile().WriteString("Sharing", "PrintServicePage", "https://print.test/order");
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    auto* sharing =
        dynamic_cast<KVAppSocialMediaView*>(tour->GetTabView()->GetTabView(KVAppThemeView::kSharingTab));
    ASSERT_NE(sharing, nullptr);
    EXPECT_EQ(sharing->GetPage(), KVAppSocialMediaView::kAccount);
    EXPECT_EQ(sharing->GetRequestedAddress(),
              "https://share.test:8443/Customer/ManagerTours.aspx" + KVAppSocialMediaView::AccountRequest(""));
    sharing->ShowPage(KVAppSocialMediaView::kPrintOrder, "?tour=1");
    EXPECT_EQ(sharing->GetRequestedAddress(), "https://print.test/order?tour=1");
    // A page the settings leave out goes nowhere.
    sharing->ShowPage(KVAppSocialMediaView::kSocialApplication);
    EXPECT_EQ(sharing->GetRequestedAddress(), "https://print.test/order?tour=1");
}

TEST_F(ThemeFrameTest, ModesSwitchLayoutsTabsAndCommands)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    Frame& frame = *tour->GetFrame();
    KVAppThemeView& view = *tour->GetTabView();
    EXPECT_EQ(frame.GetMode(), 14) << "a bound theme starts with the property information";
    EXPECT_EQ(frame.GetCurrentLayout(), 230u);
    EXPECT_EQ(view.GetActiveTab(), KVAppThemeView::kListingTab);

    ASSERT_TRUE(frame.RouteCommand(Frame::kModePresentation));
    EXPECT_EQ(frame.GetMode(), 11);
    EXPECT_EQ(frame.GetCurrentLayout(), 231u);
    EXPECT_EQ(Profile().GetInt("", "Visual State", 0), 231);
    EXPECT_EQ(view.GetActiveTab(), KVAppThemeView::kStageTab);
    EXPECT_TRUE(Shown(frame, Frame::kCurrentPage));
    EXPECT_TRUE(Shown(frame, Frame::kSequencer));
    // The sequencer pane holds the timeline of the bound tour.
    auto* timeline = dynamic_cast<KVAppTimelineToolbar*>(frame.GetPane(Frame::kSequencer)->widget());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->GetTimeline().GetPresentation(), tour->GetDocument().GetPresentation());
    EXPECT_TRUE(Shown(frame, Frame::kGallery)) << "a new user sees the actors to place from the start";
    EXPECT_TRUE(Update(frame, Frame::kModePresentation).checked.value_or(false));
    EXPECT_TRUE(Update(frame, Frame::kModeSelectTheme).enabled.value_or(false))
        << "a tour with a theme can go back to the theme page";
    EXPECT_FALSE(Update(frame, Frame::kModeSelectTheme).checked.value_or(true));

    const int groups = tour->GetDocument().GetUndoStack().GetGroupCount();
    frame.SwitchMode(11);
    EXPECT_EQ(tour->GetDocument().GetUndoStack().GetGroupCount(), groups) << "the same mode does nothing";

    ASSERT_TRUE(frame.RouteCommand(Frame::kModePublish));
    EXPECT_EQ(frame.GetCurrentLayout(), 233u);
    EXPECT_EQ(view.GetActiveTab(), KVAppThemeView::kStageTab);
    for (int pane = 0; pane < Frame::kPaneCount; ++pane)
        EXPECT_FALSE(Shown(frame, static_cast<Frame::Pane>(pane)));

    ASSERT_TRUE(frame.RouteCommand(Frame::kModePropertyInfo));
    EXPECT_EQ(frame.GetCurrentLayout(), 230u);
    EXPECT_EQ(view.GetActiveTab(), KVAppThemeView::kListingTab);

    // The theme page of a tour with a theme, and the way back from it.
    ASSERT_TRUE(frame.RouteCommand(Frame::kModeSelectTheme));
    EXPECT_EQ(frame.GetMode(), 10);
    EXPECT_EQ(view.GetActiveTab(), KVAppThemeView::kThemeSelectionTab);
    EXPECT_TRUE(Update(frame, Frame::kModeSelectTheme).checked.value_or(false));
    for (uint32_t id : {Frame::kModePresentation, Frame::kModePublish, Frame::kModePropertyInfo})
        EXPECT_TRUE(Update(frame, id).enabled.value_or(false)) << id;
    ASSERT_TRUE(frame.RouteCommand(Frame::kModePresentation));
    EXPECT_EQ(frame.GetMode(), 11);
    EXPECT_EQ(view.GetActiveTab(), KVAppThemeView::kStageTab);
}

TEST_F(ThemeFrameTest, TheLayoutSelectorTakesItsFirstTabsHeightAboveTheStage)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    tour->GetFrame()->SwitchMode(11);
    KVAppThemeView& view = *tour->GetTabView();
    view.resize(640, 480);
    view.LayoutViews();
    QTabBar* bar = tour->GetStageView()->GetLayoutTabs();
    ASSERT_GE(bar->count(), 2) << "the sample tour has variations to choose from";
    const int expected = bar->tabRect(0).height() + 2;
    EXPECT_EQ(view.GetLayoutBarHeight(), expected);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 640, expected));
    EXPECT_GE(tour->GetDocument().GetStageRect().top, expected) << "the stage lies below the selector";

    // A tour with one variation has no selector to show.
    for (int i = 0; i < 8 && tour->GetDocument().GetPresentation()->GetLayoutList()->GetCount() > 1; ++i)
        tour->DeleteVariation();
    ASSERT_EQ(tour->GetDocument().GetPresentation()->GetLayoutList()->GetCount(), 1);
    tour->GetStageView()->FillLayoutList();
    view.LayoutViews();
    EXPECT_EQ(view.GetLayoutBarHeight(), 0);
}

TEST_F(ThemeFrameTest, EachModeKeepsTheArrangementTheUserGaveIt)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    Frame* frame = tour->GetFrame();
    frame->SwitchMode(11);
    ASSERT_TRUE(Shown(*frame, Frame::kGallery));
    ASSERT_TRUE(frame->RouteCommand(Frame::PaneId(Frame::kGallery)));
    ASSERT_TRUE(frame->RouteCommand(Frame::PaneId(Frame::kSequencer)));
    EXPECT_FALSE(Shown(*frame, Frame::kGallery));
    EXPECT_FALSE(Shown(*frame, Frame::kSequencer));
    kvp::CommandUI state = Update(*frame, Frame::PaneId(Frame::kGallery));
    EXPECT_FALSE(state.checked.value_or(true));

    frame->SwitchMode(12);
    EXPECT_FALSE(Shown(*frame, Frame::kCurrentPage));
    frame->SwitchMode(11);
    EXPECT_TRUE(Shown(*frame, Frame::kCurrentPage)) << "mode 11 got its own arrangement back";
    EXPECT_FALSE(Shown(*frame, Frame::kGallery));
    EXPECT_FALSE(Shown(*frame, Frame::kSequencer));

    // Closing the tour saves the layout; the next frame reads it from the profile.
    m_app->GetDocTemplate()->CloseAllDocuments();
    Drain();
    EXPECT_EQ(m_app->GetDocumentFrame(), nullptr);
    KVAppThemeDoc* next = SampleTour();
    ASSERT_NE(next, nullptr);
    next->GetFrame()->SwitchMode(11);
    EXPECT_FALSE(Shown(*next->GetFrame(), Frame::kGallery));
    EXPECT_FALSE(Shown(*next->GetFrame(), Frame::kSequencer));
}

TEST_F(ThemeFrameTest, SwitchingPagesOfAnOpenedOrSavedTourChangesNothing)
{
    KVAppThemeDoc* made = SampleTour();
    ASSERT_NE(made, nullptr);
    ShowStage(*made);
    const auto saved = m_folder / "Pages.kvos";
    ASSERT_TRUE(made->GetDocument().SaveDocument(KVString::FromUtf8(saved.string())));
    made->OnCloseDocument();
    Drain();

    auto* tour = dynamic_cast<KVAppThemeDoc*>(m_app->OpenDocumentFile(saved.string()));
    ASSERT_NE(tour, nullptr);
    Frame& frame = *tour->GetFrame();
    frame.resize(1000, 700);
    frame.show();
    Drain();
    KVPresentationDocument& document = tour->GetDocument();
    // Publishing opens on the first stop and editing returns to the one left: neither is an edit.
    const uint32_t pages[] = {Frame::kModePresentation, Frame::kModePublish,      Frame::kModePresentation,
                              Frame::kModePropertyInfo, Frame::kModeSelectTheme,  Frame::kModePublish,
                              Frame::kModePresentation};
    for (const char* after : {"opening", "saving"}) {
        SCOPED_TRACE(after);
        if (std::string(after) == "saving") {
            ASSERT_TRUE(document.SaveDocument(KVString::FromUtf8(saved.string())));
        }
        ASSERT_FALSE(document.IsModified());
        const int groups = document.GetUndoStack().GetGroupCount();
        for (uint32_t page : pages) {
            ASSERT_TRUE(frame.RouteCommand(page)) << page;
            Drain();
            EXPECT_FALSE(document.IsModified()) << "page " << page;
            EXPECT_EQ(document.GetUndoStack().GetGroupCount(), groups) << "page " << page;
            // A group left open would swallow every later edit into one step.
            EXPECT_FALSE(IsUndoRecording()) << "page " << page;
        }
    }
}

TEST_F(ThemeFrameTest, ADamagedLayoutFallsBackToTheDefaults)
{
    Profile().WriteBinary(Frame::LayoutKey(230), "DockingLayout", {1, 2, 3});
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    EXPECT_TRUE(HasLayout(231)) << "an unreadable layout leads to the default layouts";
    EXPECT_NE(*Profile().GetBinary(Frame::LayoutKey(230), "DockingLayout"), (kvp::Profile::Bytes{1, 2, 3}));
}

} // namespace
} // namespace kvtest
