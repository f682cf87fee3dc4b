// The start page in the running program: it lists the tours opened, a click on a tour's button
// opens it, and the button of the open tour is drawn checked.
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabWidget>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppRecentFileButton.h"
#include "app/KVAppRecentFileView.h"
#include "app/KVAppRecentFileWindow.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppButton.h"
#include "document/settings/KVAppSettings.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeFrame.h"
#include "panes/KVAppRecentFileList.h"
#include "panes/KVAppFileSelectionFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "tests/support/RunningProgramTest.h"

namespace kvtest {
namespace {

class StartPageWiring : public RunningProgramTest {
protected:
    // Starts the program and finds its start page with the recent-file view on it.
    void StartOnTheStartPage()
    {
        ASSERT_TRUE(StartProgram());
        m_start = dynamic_cast<KVAppFileSelectionFrame*>(m_app.GetFileSelectionFrame());
        ASSERT_NE(m_start, nullptr);
        m_view = dynamic_cast<KVAppRecentFileView*>(m_start->GetView());
        ASSERT_NE(m_view, nullptr);
    }

    KVAppFileSelectionFrame* m_start = nullptr;
    KVAppRecentFileView* m_view = nullptr;
};

TEST_F(StartPageWiring, AClickOnATourOpensItAndItsButtonShowsItOpen)
{
    StartOnTheStartPage();
    if (HasFatalFailure())
        return;
    KVOstrandApp& app = m_app;
    const TempDir& folder = m_folder;
    KVAppMainFrame* main = app.GetMainFrame();
    KVAppFileSelectionFrame* start = m_start;
    KVAppRecentFileView* view = m_view;

    // A tour made and saved, then closed.
    KVAppThemeDoc* tour = NewSampleTour();
    ASSERT_NE(tour, nullptr);
    const std::filesystem::path path = folder / "Harbour Walk.kvos";
    ASSERT_TRUE(tour->OnSaveDocument(path.string()));
    {
        kvp::ModalAnswerer no([](QDialog&) { return QMessageBox::No; });
        ASSERT_TRUE(app.CloseAllDocuments());
    }
    Drain();

    app.AddToRecentFileList(path.string());
    main->OnSwitchWorkspace(KVAppIds::kWorkspacePresentations);
    start->resize(900, 700);
    view->resize(900, 700);
    view->LayoutButtons();
    ASSERT_EQ(view->GetEntryCount(), 1);
    KVAppRecentFileButton* button = view->GetButton(0);
    ASSERT_EQ(button->GetDetailWindow()->GetPath().ToUtf8(), path.string());
    EXPECT_FALSE(button->GetFlags() & KVAppRecentFileButton::kFlagActiveDocument);
    EXPECT_EQ(button->GetToolTipTitle(), QStringLiteral("Harbour Walk"));
    EXPECT_TRUE(button->GetToolTipDescription().contains(QStringLiteral("Location:\t")));

    // Play and pause in the tour's card preview it in place and open nothing.
    KVAppRecentFileWindow* card = button->GetDetailWindow();
    const QPoint toggle = card->geometry().topLeft() +
                          QPoint(card->width() * (13 + 354 / 2) / 380, card->height() * (40 + 200 / 2) / 294);
    ClickAt(*button, toggle);
    Drain();
    EXPECT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), card);
    ClickAt(*button, toggle);
    Drain();
    EXPECT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), nullptr);
    EXPECT_EQ(app.GetDocTemplate()->GetDocuments().size(), 0u) << "the movie's buttons open nothing";

    // A click on the title band, outside the movie, opens the tour.
    ClickAt(*button, QPoint(10, button->height() - 8));
    Drain();
    ASSERT_EQ(app.GetDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_TRUE(main->IsActiveDocument(path.string()));
    EXPECT_EQ(app.GetRecentFileList()[0], path.string());
    EXPECT_TRUE(view->GetButton(0)->GetFlags() & KVAppRecentFileButton::kFlagActiveDocument);

    // "New Tour" runs the start page's File New: the open tour closes and a new one opens.
    {
        kvp::ModalAnswerer no([](QDialog&) { return QMessageBox::No; });
        KVAppButton* newTour = view->GetNewTourButton();
        ClickAt(*newTour, newTour->rect().center());
        Drain();
    }
    ASSERT_EQ(app.GetDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_FALSE(main->IsActiveDocument(path.string()));

    KVAppRecentFileWindow::FreePreviewObjects();
    const std::string major = app.GetVersion().majorText;
    EXPECT_EQ(app.ExitInstance(), 0);

    // The list outlives the program.
    KVAppRecentFileList stored;
    WithPrivateSettings([&] {
        KVAppSettings settings(KVAppSettings::ProfileFile(major));
        stored.ReadList(settings);
    });
    ASSERT_GE(stored.GetSize(), 1u);
    EXPECT_EQ(stored.Find(path.string()), 0);
}

TEST_F(StartPageWiring, SavingUnderANameListsTheTourFirstAndOpeningItShowsAuthoring)
{
    StartOnTheStartPage();
    if (HasFatalFailure())
        return;
    KVOstrandApp& app = m_app;
    const TempDir& folder = m_folder;
    KVAppMainFrame* main = app.GetMainFrame();
    KVAppFileSelectionFrame* start = m_start;
    KVAppRecentFileView* view = m_view;
    start->resize(900, 700);
    view->resize(900, 700);

    KVAppThemeDoc* tour = NewSampleTour();
    ASSERT_NE(tour, nullptr);

    // Save As under two names: the newest name comes first and the start page lists both.
    const std::filesystem::path first = folder / "Harbour Walk.kvos";
    const std::filesystem::path second = folder / "Harbour Walk 2.kvos";
    const KVString firstName = KVString::FromUtf8(first.string());
    const KVString secondName = KVString::FromUtf8(second.string());
    ASSERT_TRUE(tour->GetDocument().DoSave(&firstName, true));
    ASSERT_EQ(app.GetRecentFileList().GetSize(), 1u);
    EXPECT_EQ(app.GetRecentFileList()[0], first.string());
    ASSERT_TRUE(tour->GetDocument().DoSave(&secondName, true));
    ASSERT_EQ(app.GetRecentFileList().GetSize(), 2u);
    EXPECT_EQ(app.GetRecentFileList()[0], second.string());
    EXPECT_EQ(view->GetEntryCount(), 2);
    // The tour's page is named after the file it was saved as.
    QTabWidget& pages = main->GetTabs();
    EXPECT_EQ(pages.tabText(pages.indexOf(tour->GetFrame())), QStringLiteral("Harbour Walk 2.kvos"));
    {
        kvp::ModalAnswerer no([](QDialog&) { return QMessageBox::No; });
        ASSERT_TRUE(app.CloseAllDocuments());
    }
    Drain();

    // Opened from the start page's list, the first file comes up in Authoring and goes first.
    main->OnSwitchWorkspace(KVAppIds::kWorkspacePresentations);
    view->LayoutButtons();
    ASSERT_EQ(view->GetButton(1)->GetDetailWindow()->GetPath().ToUtf8(), first.string());
    KVAppRecentFileButton* button = view->GetButton(1);
    ClickAt(*button, QPoint(10, button->height() - 8));
    Drain();
    EXPECT_TRUE(main->IsActiveDocument(first.string()));
    EXPECT_EQ(main->GetWorkspace(), 1);
    EXPECT_EQ(app.GetRecentFileList()[0], first.string());
    EXPECT_EQ(app.GetRecentFileList()[1], second.string());

    KVAppRecentFileWindow::FreePreviewObjects();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
} // namespace kvtest
