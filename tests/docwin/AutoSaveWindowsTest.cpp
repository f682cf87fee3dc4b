// A tour's auto-save in its windows: the ribbon's interval edit shows and sets the setting, and an
// unsaved new tour keeps its warning back while media are dragged over its stage (the warning
// comes at a tick with nothing dragged).
#include <QApplication>
#include <QMimeData>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "app/KVAppMainFrame.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/KVAppCommandIds.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

class AutoSaveWindowsTest : public DocWindowsTest {};

class AutoSaveIntervalTest : public MainFrameTourTest {};

TEST_F(AutoSaveIntervalTest, TheRibbonEditShowsAndSetsTheSetting)
{
    KVAppMainFrame* main = m_main;
    KVAppThemeDoc* tour = m_tour;
    auto* edit = main->GetRibbonBar()->FindElement<KVAppRibbonEdit>(33715, KVAppRibbonElement::Kind::Edit);
    ASSERT_NE(edit, nullptr);
    tour->RefreshRibbonControls();
    EXPECT_EQ(edit->GetEditText(), QStringLiteral("5")) << "the default, in minutes";
    const struct {
        const char* typed;
        uint32_t stored;
    } cases[] = {{"3", 180000}, {"1,5", 600000}, {"0", 60000}, {"soon", 60000}};
    for (const auto& c : cases) {
        edit->SetEditText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(main->RouteCommand(33715)) << c.typed;
        EXPECT_EQ(KVPresentationDocument::GetAutoSaveInterval(), c.stored) << c.typed;
    }
    tour->RefreshRibbonControls();
    EXPECT_EQ(edit->GetEditText(), QStringLiteral("1"));
}

TEST_F(AutoSaveWindowsTest, NoWarningPopsUpWhileMediaAreDraggedOverTheStage)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = ShowStageWithAStop(*tour);
    ASSERT_NE(stage, nullptr) << "a shown stage with a stop for actors to go on";
    KVPresentationDocument& document = tour->GetDocument();
    ASSERT_TRUE(document.GetPathName().IsEmpty()) << "a new tour has no file yet";
    EXPECT_FALSE(tour->IsDragOverStage());

    KVOAsset* actor = document.GetTheme()->FindDescendantByName(KVString(u"SampleTitle"));
    ASSERT_NE(actor, nullptr);
    QMimeData payload;
    const uint32_t handle = MakeDragPayload(*actor, payload);
    const KVRect r = stage->GetStageRect();
    ASSERT_NE(stage->OnDragEnter(payload, 0, KVPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)),
              KVAppThemeSampleView::kDropNone);

    // A tick during the drag writes nothing and shows nothing, the warning is still to come.
    ASSERT_TRUE(tour->IsDragOverStage());
    EXPECT_FALSE(document.AutoSave());
    EXPECT_EQ(document.GetStateFlags() & KVPresentationDocument::kNoPathWarningShown, 0u);

    stage->OnDragLeave();
    kvp::ProcessDragRegistry().Revoke(handle);
    EXPECT_FALSE(tour->IsDragOverStage());
}

} // namespace
} // namespace kvtest
