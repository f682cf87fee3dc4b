// The tour's frame inside the running program: File New makes a tour through the template, its
// frame becomes the "Authoring" workspace, mode commands reach it through the main frame, and
// its stage tab holds the stage view, and closing the tour takes the frame away.
#include <QApplication>
#include <QDockWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <fstream>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVOstrandApp.h"
#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoStack.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeSelectionView.h"
#include "document/ui/KVAppThemeView.h"
#include "editor/KVAppThemeSampleView.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"
#include "tests/support/TempDir.h"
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

// A new tour, given the sample theme; null (with the failure reported) where a step fails.
KVAppThemeDoc* NewTourOfTheSampleTheme(KVOstrandApp& app)
{
    app.ScanThemeFolder(SampleThemeFile().parent_path());
    if (app.GetThemeCatalog().GetEntries().empty() || !app.GetMainFrame()->RouteCommand(KVAppIds::kFileNew)) {
        ADD_FAILURE() << "no new tour of the sample theme";
        return nullptr;
    }
    QApplication::processEvents();
    auto* tour = dynamic_cast<KVAppThemeDoc*>(app.GetMainFrame()->GetActiveDocument());
    const KVThemeCatalogEntry& entry = app.GetThemeCatalog().GetEntries().front();
    if (!tour || !tour->ApplyTheme(entry.filePath, entry.info.themeId)) {
        ADD_FAILURE() << "the new tour did not take the sample theme";
        return nullptr;
    }
    return tour;
}

TEST(MainFrameWiringTest, ATourBecomingActiveAgainBindsItsPanesAndUndo)
{
    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash"}));
    KVAppMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    KVAppThemeDoc* tour = NewTourOfTheSampleTheme(app);
    ASSERT_NE(tour, nullptr);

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

TEST(MainFrameWiringTest, TheTourPagesAreMarkedOnlyWhileTheTourShowsAndChosenElsewhereBringItUp)
{
    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash"}));
    KVAppMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    KVAppThemeDoc* tour = NewTourOfTheSampleTheme(app);
    ASSERT_NE(tour, nullptr);
    auto checked = [&](uint32_t id) {
        kvp::CommandUI state;
        state.id = id;
        main->RouteUpdate(state);
        return state.checked.value_or(false);
    };

    for (uint32_t workspace : {KVAppIds::kWorkspacePresentations, KVAppIds::kWorkspaceHelp}) {
        SCOPED_TRACE(workspace);
        ASSERT_TRUE(main->RouteCommand(KVAppThemeFrame::kModePresentation));
        ASSERT_TRUE(checked(KVAppThemeFrame::kModePresentation));
        // The start page or a web page shows: its button alone is marked.
        ASSERT_TRUE(main->RouteCommand(workspace));
        EXPECT_FALSE(checked(KVAppThemeFrame::kModePresentation));
        EXPECT_FALSE(checked(KVAppThemeFrame::kModePublish));
        // Publish chosen there shows the tour on its Publish page.
        ASSERT_TRUE(main->RouteCommand(KVAppThemeFrame::kModePublish));
        EXPECT_EQ(main->GetWorkspace(), 1);
        EXPECT_EQ(tour->GetFrame()->GetMode(), 12);
        EXPECT_TRUE(checked(KVAppThemeFrame::kModePublish));
    }

    kvp::ModalAnswerer no([](QDialog&) { return kvp::kIdNo; });
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kCloseFile));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A command target's update of one command: whether it is enabled.
template <typename Target>
bool Enabled(Target& target, uint32_t id)
{
    kvp::CommandUI state;
    state.id = id;
    target.RouteUpdate(state);
    return state.enabled.value_or(false);
}

TEST(MainFrameWiringTest, ATourReplacedByNewOrOpenLeavesAWorkingTourAndAFailedOpenKeepsTheOpenOne)
{
    constexpr uint32_t kGoToBeginning = 33642;
    TempDir folder;
    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash"}));
    KVAppMainFrame* main = app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    KVAppThemeDoc* first = NewTourOfTheSampleTheme(app);
    ASSERT_NE(first, nullptr);
    const KVThemeCatalogEntry& entry = app.GetThemeCatalog().GetEntries().front();
    const std::string saved = (folder / "first.kvos").string();
    ASSERT_TRUE(first->OnSaveDocument(saved));
    first->GetDocument().SetModifiedFlag(false);
    QPointer<QWidget> firstFrame = app.GetDocumentFrame();

    // File New over it: the old frame's windows stop ticking at once (the stage's frame timer
    // would read the closed tour), and the new tour's theme page and panes are its own.
    ASSERT_TRUE(main->RouteCommand(KVAppIds::kFileNew));
    if (firstFrame) {
        for (QTimer* timer : firstFrame->findChildren<QTimer*>())
            EXPECT_FALSE(timer->isActive()) << "a timer of the replaced tour's windows still runs";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(firstFrame.isNull());
    auto* second = dynamic_cast<KVAppThemeDoc*>(main->GetActiveDocument());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(main->GetTabs().currentWidget(), app.GetDocumentFrame());
    auto* themes = dynamic_cast<KVAppThemeSelectionView*>(
        second->GetTabView()->GetTabView(KVAppThemeView::kThemeSelectionTab));
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(themes->GetCards().size(), app.GetThemeCatalog().GetEntries().size())
        << "the new tour's theme page shows the installed themes";
    ASSERT_TRUE(second->ApplyTheme(entry.filePath, entry.info.themeId));
    EXPECT_EQ(GetApplicationListenerList(), &second->GetDocument().GetListenerList());

    // The saved tour opened over it (the new tour's changes dropped): its panes, listeners and
    // stage commands work.
    {
        std::string said;
        kvp::ModalAnswerer no([&](QDialog& dialog) {
            if (auto* box = dynamic_cast<KVAppMessageBox*>(&dialog))
                said += box->GetTextControl()->toPlainText().toStdString();
            return static_cast<int>(QMessageBox::No);
        });
        // The toolkit's save prompt is answered apart (its answer codes are the framework's).
        second->GetDocument().SetModifiedFlag(false);
        ASSERT_NE(app.ReplaceDocumentsWith(saved), nullptr) << said;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    auto* reopened = dynamic_cast<KVAppThemeDoc*>(main->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetPathName(), saved);
    EXPECT_EQ(GetApplicationListenerList(), &reopened->GetDocument().GetListenerList())
        << "the opened tour hears the model's changes";
    ASSERT_TRUE(reopened->HasStageView());
    EXPECT_TRUE(Enabled(*reopened->GetStageView(), kGoToBeginning)) << "the stage commands work on the opened tour";

    // A damaged file fails with its message, and the open tour stays open and working: a file that
    // is no tour at all is refused before the open tour's changes are asked about, and the frame
    // shows the open tour while the message is up.
    const std::string damaged = (folder / "damaged.kvos").string();
    {
        std::ofstream out(damaged, std::ios::binary);
        out << std::string(6000, '\x17');
    }
    const struct {
        const std::string& path;
        const char* name;
        int savePrompts;
    } cases[] = {{damaged, "damaged.kvos", 0}};
    for (const auto& tour : cases) {
        SCOPED_TRACE(tour.name);
        reopened->SetModifiedFlag(true);
        std::vector<std::string> shown;
        int savePrompts = 0;
        bool tourShownBehindMessage = true;
        {
            kvp::ModalAnswerer answer([&](QDialog& dialog) {
                auto* box = dynamic_cast<KVAppMessageBox*>(&dialog);
                if (!box) {
                    ++savePrompts;
                    return static_cast<int>(QMessageBox::No);
                }
                shown.push_back(box->GetTextControl()->toPlainText().toStdString());
                tourShownBehindMessage = tourShownBehindMessage && main->GetActiveDocument() == reopened &&
                                         GetApplicationListenerList() == &reopened->GetDocument().GetListenerList() &&
                                         !main->windowTitle().contains(QStringLiteral("Untitled"));
                return 1;
            });
            EXPECT_EQ(app.ReplaceDocumentsWith(tour.path), nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(savePrompts, tour.savePrompts) << (shown.empty() ? std::string() : shown[0]);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("\"" + std::string(tour.name) + "\" could not be opened"), std::string::npos) << shown[0];
        EXPECT_TRUE(tourShownBehindMessage) << "the frame showed another tour while the message was up";
        ASSERT_EQ(app.GetDocTemplate()->GetDocuments().size(), 1u);
        EXPECT_EQ(main->GetActiveDocument(), reopened) << "the open tour stays open";
        EXPECT_EQ(GetApplicationListenerList(), &reopened->GetDocument().GetListenerList());
        EXPECT_TRUE(Enabled(*reopened->GetStageView(), kGoToBeginning));
    }
    reopened->SetModifiedFlag(false);

    ASSERT_TRUE(main->RouteCommand(KVAppIds::kCloseFile));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(MainFrameWiringTest, ATourNamedOnTheCommandLineHasItsTabAfterTheWorkspaces)
{
    TempDir folder;
    const std::string saved = (folder / "named.kvos").string();
    {
        KVOstrandApp app;
        ASSERT_TRUE(app.InitInstance({"--no-splash"}));
        KVAppThemeDoc* tour = NewTourOfTheSampleTheme(app);
        ASSERT_NE(tour, nullptr);
        ASSERT_TRUE(tour->OnSaveDocument(saved));
        tour->GetDocument().SetModifiedFlag(false);
        ASSERT_TRUE(app.GetMainFrame()->RouteCommand(KVAppIds::kCloseFile));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app.ExitInstance(), 0);
    }

    // The same order as when the tour is opened from the menu. (This program's theme folder
    // lacks the tour's theme: the message saying so is answered.)
    kvp::ModalAnswerer answer([](QDialog&) { return static_cast<int>(QMessageBox::Ok); });
    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash", saved}));
    KVAppMainFrame* main = app.GetMainFrame();
    QApplication::processEvents();
    std::vector<std::string> tabs;
    for (int i = 0; i < main->GetTabs().count(); ++i)
        tabs.push_back(main->GetTabs().tabText(i).toStdString());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Resources", "Help", "Presentations", "named.kvos"}));
    EXPECT_EQ(main->GetTabs().indexOf(app.GetDocumentFrame()), 3);
    EXPECT_EQ(main->GetTabs().currentWidget(), app.GetDocumentFrame()) << "the tour's workspace is shown";

    ASSERT_TRUE(main->RouteCommand(KVAppIds::kCloseFile));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
} // namespace kvtest
