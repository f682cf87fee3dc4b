// The open tour's stage view reads and fills the main frame's ribbon once a command passes the
// main frame, and takes the ribbon's commands while it is shown.
#include <QApplication>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppStageRibbon.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "platform/ui/CommandUI.h"
#include "editor/KVAppThemeSampleView.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

class StageTextWiringTest : public MainFrameTourTest {};

TEST_F(StageTextWiringTest, TheTourStageReadsTheMainFramesRibbon)
{
    KVAppMainFrame* main = m_main;
    KVAppThemeDoc* tour = m_tour;
    KVAppThemeSampleView* view = tour->GetStageView();
    ASSERT_NE(view, nullptr);
    main->GetCommands().UpdateAll();
    ASSERT_NE(dynamic_cast<KVAppStageRibbon*>(&view->GetRibbon()), nullptr);
    // The size box of the text tools is there for the view to fill.
    main->ShowContextCategory(359, false);
    EXPECT_EQ(view->GetRibbon().GetKind(32791, true), KVStageRibbon::Kind::kComboBox);
    main->ShowContextCategory(0, false);

    // With the stage shown, the text commands reach it from the ribbon's frame.
    kvp::CommandUI hidden;
    hidden.id = 32799;
    main->RouteUpdate(hidden);
    ASSERT_TRUE(main->RouteCommand(KVAppThemeFrame::kModePresentation));
    QApplication::processEvents();
    ASSERT_TRUE(view->isVisible());
    kvp::CommandUI shown;
    shown.id = 32799;
    main->RouteUpdate(shown);
    EXPECT_TRUE(shown.handled);
    EXPECT_FALSE(shown.enabled.value_or(true)) << "no text is edited";
    EXPECT_FALSE(hidden.handled) << "a hidden stage answers nothing";

    // Text editing ends and its Format tab goes: the Home tab of the authoring set comes back, and
    // hiding a tab the user is not on leaves the user where he is.
    KVAppRibbonBar* bar = main->GetRibbonBar();
    ASSERT_EQ(main->GetRibbonMode(), 1);
    main->ShowContextCategory(359, true);
    ASSERT_NE(bar->GetActiveCategory(), nullptr);
    EXPECT_EQ(bar->GetActiveCategory()->GetName(), QStringLiteral("Format"));
    main->HideContextCategory(359);
    ASSERT_NE(bar->GetActiveCategory(), nullptr);
    EXPECT_EQ(bar->IndexOf(bar->GetActiveCategory()), 1);
    EXPECT_EQ(bar->GetActiveCategory()->GetName(), QStringLiteral("Home"));
    KVAppRibbonCategory* settings = bar->GetCategory(2);
    ASSERT_TRUE(bar->SetActiveCategory(settings));
    main->ShowContextCategory(359, false);
    main->HideContextCategory(359);
    EXPECT_EQ(bar->GetActiveCategory(), settings);
}

} // namespace
} // namespace kvtest
