// The tour's frame inside the running program: File New makes a tour through the template, its
// frame becomes the "Authoring" workspace, mode commands reach it through the main frame, and
// its stage tab holds the stage view, and closing the tour takes the frame away.
#include <QApplication>
#include <QDockWidget>
#include <QTabWidget>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoStack.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

TEST(MainFrameWiringTest, FileNewOpensATourInTheAuthoringWorkspace)
{
    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash"}));
    KVAppMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kFileNew));
    QApplication::processEvents();

    auto* frame = dynamic_cast<KVAppThemeFrame*>(app.GetDocumentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(main->GetTabs().currentWidget(), frame);
    EXPECT_EQ(main->GetWorkspace(), 1);
    auto* tour = dynamic_cast<KVAppThemeDoc*>(main->GetActiveDocument());
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->GetFrame(), frame);
    // The stage tab holds the stage view, and the tour's stage hooks reach it.
    EXPECT_TRUE(tour->HasStageView());

    // A frame command reaches the tour's frame from the main frame.
    const bool shown = !frame->GetPane(KVAppThemeFrame::kGallery)->isHidden();
    ASSERT_TRUE(main->RouteCommand(KVAppThemeFrame::PaneId(KVAppThemeFrame::kGallery)));
    EXPECT_NE(!frame->GetPane(KVAppThemeFrame::kGallery)->isHidden(), shown);

    ASSERT_TRUE(main->RouteCommand(KVAppIds::kCloseFile));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(app.GetDocumentFrame(), nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetDocuments().size(), 0u);
    EXPECT_EQ(main->GetTabs().indexOf(frame), -1);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(MainFrameWiringTest, ATourBecomingActiveAgainBindsItsPanesAndUndo)
{
    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash"}));
    KVAppMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    app.ScanThemeFolder(SampleThemeFile().parent_path());
    ASSERT_FALSE(app.GetThemeCatalog().GetEntries().empty());
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kFileNew));
    QApplication::processEvents();
    auto* tour = dynamic_cast<KVAppThemeDoc*>(main->GetActiveDocument());
    ASSERT_NE(tour, nullptr);
    const KVThemeCatalogEntry& entry = app.GetThemeCatalog().GetEntries().front();
    ASSERT_TRUE(tour->ApplyTheme(entry.filePath, entry.info.themeId));

    // Another workspace, and the tour's panes and undo were let go (as another tour would).
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kWorkspacePresentations));
    tour->GetDocument().DisconnectPanes(true);
    ASSERT_EQ(GetApplicationListenerList(), nullptr);
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kWorkspaceAuthoring));
    EXPECT_NE(GetApplicationListenerList(), nullptr) << "the active tour hears the model's changes again";
    // Its edits are undoable again: an act added lands on its own undo stack.
    const int groups = tour->GetDocument().GetUndoStack().GetGroupCount();
    ASSERT_TRUE(tour->RouteCommand(33369));
    EXPECT_EQ(tour->GetDocument().GetUndoStack().GetGroupCount(), groups + 1);

    // The changed tour is offered for saving before it closes; "No" closes it unsaved.
    kvp::ModalAnswerer no([](QDialog&) { return kvp::kIdNo; });
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kCloseFile));
    EXPECT_EQ(no.GetCount(), 1);
    EXPECT_EQ(app.GetDocTemplate()->GetDocuments().size(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
} // namespace kvtest
