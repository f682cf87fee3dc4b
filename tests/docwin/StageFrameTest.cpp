// The main frame as the stage view's frame in the running program: the tour's stage gets its
// toolbar strip, the ribbon's sliders and edits are found by command id (the shown one first),
// and playback switches the timeline and the stop strip off and on.
#include <QApplication>
#include <QDockWidget>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVStageRibbon.h"
#include "editor/KVAppTimelineToolbar.h"
#include "panes/KVAppFlashToolBar.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

constexpr uint32_t kTransformTools = 193;
constexpr uint32_t kInitialTransformTools = 199;
constexpr uint32_t kOpacity = 25001;
constexpr uint32_t kRotation = 25003;
constexpr uint32_t kDuration = 25000;

// The slider of the command in the contextual category.
KVAppRibbonSlider* SliderIn(KVAppRibbonBar& bar, uint32_t contextId, uint32_t command)
{
    for (int c = 0; c < bar.GetCategoryCount(); ++c) {
        KVAppRibbonCategory* category = bar.GetCategory(c);
        if (category->GetContextId() != contextId)
            continue;
        if (auto* slider = dynamic_cast<KVAppRibbonSlider*>(category->FindByCommand(command)))
            return slider;
    }
    return nullptr;
}

class StageFrameTest : public MainFrameTourTest {
protected:
    void SetUp() override
    {
        MainFrameTourTest::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(m_tour->HasStageView());
        }
    }
};

TEST_F(StageFrameTest, TheStageHasItsToolbarAlongTheBottom)
{
    KVAppThemeSampleView* stage = m_tour->GetStageView();
    stage->resize(800, 600);
    // A hidden window hears of its size when it is shown; place the strip as a resize would.
    stage->PlaceToolbar();
    auto* toolbar = dynamic_cast<KVAppFlashToolBar*>(stage->GetToolbar());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->parentWidget(), stage);
    EXPECT_EQ(toolbar->geometry(), QRect(0, 600 - KVAppThemeSampleView::kToolbarHeight, 800,
                                         KVAppThemeSampleView::kToolbarHeight));
    EXPECT_EQ(toolbar->GetBackgroundColor(), stage->GetToolbarColor());
    EXPECT_EQ(stage->GetToolbarColor(), m_main->GetStageColor()) << "not playing: the looks' stage colour";
}

TEST_F(StageFrameTest, RibbonControlsAreFoundByCommandTheShownOneFirst)
{
    KVAppRibbonBar* bar = m_main->GetRibbonBar();
    ASSERT_NE(bar, nullptr);
    KVStageFrame& frame = *m_main;
    KVAppRibbonSlider* shown = SliderIn(*bar, kTransformTools, kOpacity);
    KVAppRibbonSlider* hidden = SliderIn(*bar, kInitialTransformTools, kOpacity);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    frame.ShowContextCategory(kTransformTools, false);
    // The stage reads the ribbon once a command has passed the main frame.
    m_main->GetCommands().UpdateAll();
    KVStageRibbon& ribbon = m_tour->GetStageView()->GetRibbon();

    // Setting a value reaches every copy of the control.
    ribbon.SetSliderPositions(kOpacity, 30);
    EXPECT_EQ(shown->GetPos(), 30);
    EXPECT_EQ(hidden->GetPos(), 30);
    hidden->SetPos(70);
    int32_t value = 0;
    bool held = true;
    ASSERT_TRUE(ribbon.GetShownSlider(kOpacity, value, held));
    EXPECT_EQ(value, 30) << "the slider the user sees";
    EXPECT_FALSE(held);

    ribbon.SetSliderPositions(kRotation, 45);
    ASSERT_NE(SliderIn(*bar, kTransformTools, kRotation), nullptr);
    ASSERT_TRUE(ribbon.GetShownSlider(kRotation, value, held));
    EXPECT_EQ(value, 45);

    ribbon.SetEditTexts(kDuration, KVString(u"2.50"));
    KVString text;
    ASSERT_TRUE(ribbon.GetShownEditText(kDuration, text));
    EXPECT_EQ(text.ToUtf8(), "2.50");

    // Controls the ribbon does not have.
    EXPECT_FALSE(ribbon.GetShownSlider(1, value, held));
    EXPECT_FALSE(ribbon.GetShownEditText(kOpacity, text)) << "a slider is no edit";
    EXPECT_TRUE(ribbon.GetShownKeyTip(55000).IsEmpty());
    frame.HideContextCategory(kTransformTools);
}

TEST_F(StageFrameTest, PlaybackSwitchesTheTimelineAndTheStopStripOff)
{
    auto* tourFrame = dynamic_cast<KVAppThemeFrame*>(m_app.GetDocumentFrame());
    ASSERT_NE(tourFrame, nullptr);
    m_tour->ConnectPanes();
    QWidget* stops = tourFrame->GetPane(KVAppThemeFrame::kCurrentPage)->widget();
    auto* sequencer = dynamic_cast<KVAppTimelineToolbar*>(tourFrame->GetPane(KVAppThemeFrame::kSequencer)->widget());
    ASSERT_NE(stops, nullptr);
    ASSERT_NE(sequencer, nullptr);
    // The stage's own frame link answers for the panes of its tour frame.
    ASSERT_NE(m_tour->GetStageView(), nullptr);
    KVStageFrame* link = m_tour->GetStageView()->GetStageFrame();
    ASSERT_NE(link, nullptr);
    KVStageFrame& frame = *link;
    frame.SetPlaybackWindowsEnabled(false);
    EXPECT_FALSE(stops->isEnabled());
    EXPECT_FALSE(sequencer->GetTimeline().isEnabled());
    frame.SetPlaybackWindowsEnabled(true);
    EXPECT_TRUE(stops->isEnabled());
    EXPECT_TRUE(sequencer->GetTimeline().isEnabled());
}

} // namespace
} // namespace kvtest
