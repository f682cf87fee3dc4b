// The running program around an open tour: the variation tabs above the stage, the Undo and Redo
// history lists, the titles that name the tour, Ctrl+O on every page, the save prompt of Close File, Save And Close
// cancelled, a recovered tour's changed mark, the status bar after a close, the self-running
// options reached from the Publish category, a theme file dropped on the frame, the text tools'
// background and colour entries, and closing while a print preview is open.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QListWidget>
#include <QMenu>
#include <QDockWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <fstream>
#include <vector>

#include "app/KVAppAccelerators.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppPrintPreviewView.h"
#include "app/KVAppStatusBar.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "app/ribbon/KVAppRibbonCategory.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonPanel.h"
#include "app/ribbon/KVAppRibbonUndoButton.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoStack.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeSelectionView.h"
#include "document/ui/KVAppThemeSelectionWindow.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "editor/KVAppThemeSampleView.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

constexpr uint32_t kAddAct = 33369;

class ShellTourTest : public MainFrameTourTest {
protected:
    void SetUp() override
    {
        MainFrameTourTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ApplySampleTheme());
        m_main->GetCommands().UpdateAll();
    }
    KVOPresentation& Tour() { return *m_tour->GetDocument().GetPresentation(); }
    int UndoGroups() { return m_tour->GetDocument().GetUndoStack().GetGroupCount(); }
    KVAppRibbonUndoButton* UndoButton(uint32_t id)
    {
        return m_main->GetRibbonBar()->FindElement<KVAppRibbonUndoButton>(id, KVAppRibbonElement::Kind::UndoButton);
    }
    static void Drain()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(ShellTourTest, TheVariationTabSwitchesTheVariationEditedAndPlayed)
{
    m_tour->GetFrame()->SwitchMode(11);
    Drain();
    KVAppThemeSampleView* view = m_tour->GetStageView();
    ASSERT_NE(view, nullptr);
    QTabBar* tabs = view->GetLayoutTabs();
    ASSERT_GE(tabs->count(), 2) << "the sample tour has variations";
    const int before = m_tour->GetPresentationLayoutIndex();
    EXPECT_EQ(tabs->currentIndex(), before) << "the active tab is the current variation";
    const int chosen = before == 0 ? 1 : 0;
    KVPOSITION pos = Tour().GetLayoutList()->FindIndex(chosen);
    auto* layout = static_cast<KVPresentationLayout*>(Tour().GetLayoutList()->GetAt(pos));

    tabs->setCurrentIndex(chosen);
    Drain();
    EXPECT_EQ(m_tour->GetPresentationLayoutIndex(), chosen);
    EXPECT_EQ(Tour().GetPresentationLayout(), layout);
    EXPECT_EQ(Tour().GetCurrentLayout(), layout) << "the stage shows a stop of the chosen variation";
    EXPECT_EQ(view->GetLayoutTabs()->currentIndex(), chosen);
}

TEST_F(ShellTourTest, PickingThreeStepsFromTheUndoListUndoesThemTogether)
{
    KVAppRibbonUndoButton* undo = UndoButton(KVAppIds::kEditUndo);
    KVAppRibbonUndoButton* redo = UndoButton(KVAppIds::kEditRedo);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    const int start = UndoGroups();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    ASSERT_EQ(UndoGroups(), start + 4);
    ASSERT_EQ(undo->GetActions().size(), start + 4);
    KVPOSITION pos = nullptr;
    const QString newest = QString::fromStdString(m_tour->GetDocument().GetUndoStack().FindNextGroup(pos)->ToUtf8());
    EXPECT_EQ(undo->GetActions().front(), newest);
    EXPECT_EQ(undo->GetToolTip(), QStringLiteral("Undo ") + newest) << "the tooltip names the step";
    EXPECT_TRUE(redo->GetActions().isEmpty());

    m_main->GetCommands().UpdateAll();
    QMenu* list = undo->OpenList(QPoint(10, 10));
    ASSERT_NE(list, nullptr);
    auto* rows = list->findChild<QListWidget*>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), start + 4);
    Q_EMIT rows->itemClicked(rows->item(2));
    EXPECT_EQ(UndoGroups(), start + 1) << "three steps went at once";
    EXPECT_EQ(redo->GetActions().size(), 3);
    EXPECT_EQ(undo->GetActionNumber(), -1) << "the pick lasts only while its command runs";

    // The button itself undoes one step.
    m_main->GetCommands().UpdateAll();
    undo->SendCommand();
    EXPECT_EQ(UndoGroups(), start);
}

TEST_F(ShellTourTest, TitlesNameTheTourAndMarkUnsavedChanges)
{
    m_tour->GetDocument().SetModifiedFlag(false);
    m_main->GetCommands().UpdateAll();
    const int page = m_main->GetTabs().indexOf(m_app.GetDocumentFrame());
    ASSERT_GE(page, 0);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Ostrand Walk - Untitled"));
    EXPECT_EQ(m_main->GetTabs().tabText(page), QStringLiteral("Untitled")) << "an unsaved tour's tab has a name";
    ASSERT_NE(m_main->GetRibbonCaption(), nullptr);
    EXPECT_EQ(m_main->GetRibbonCaption()->GetTitle(), KVString(u"[Untitled]"));

    ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    m_main->GetCommands().UpdateAll();
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Ostrand Walk - Untitled*"));
    EXPECT_EQ(m_main->GetTabs().tabText(page), QStringLiteral("Untitled*"));
    EXPECT_EQ(m_main->GetRibbonCaption()->GetTitle(), KVString(u"[Untitled*]")) << "the caption marks it too";

    m_tour->SetPathName("/tours/Harbour Walk.kvos");
    m_tour->GetDocument().SetModifiedFlag(false);
    m_main->GetCommands().UpdateAll();
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Ostrand Walk - Harbour Walk.kvos"));
    EXPECT_EQ(m_main->GetTabs().tabText(page), QStringLiteral("Harbour Walk.kvos"));
    EXPECT_EQ(m_main->GetRibbonCaption()->GetTitle(), KVString(u"[Harbour Walk.kvos]"));
    m_tour->SetPathName(std::string());
}

// The File menu shows Ctrl+O for Open Tour; the key opens the file prompt on every page.
TEST_F(ShellTourTest, CtrlOAsksForATourInEveryWorkspace)
{
    const uint32_t pages[] = {KVAppThemeFrame::kModePresentation, KVAppThemeFrame::kModePublish,
                              KVAppIds::kWorkspacePresentations};
    for (uint32_t page : pages) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(m_main->RouteCommand(page));
        QStringList prompts;
        kvp::ModalAnswerer cancel([&](QDialog& dialog) {
            if (dynamic_cast<QFileDialog*>(&dialog))
                prompts << dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        const QKeyEvent key(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(m_main->GetAccelerators()->Translate(QApplication::focusWidget(), key));
        EXPECT_EQ(prompts, QStringList{QStringLiteral("Open")});
    }
    EXPECT_EQ(m_main->GetActiveDocument(), m_tour) << "a cancelled prompt keeps the tour";
}

TEST_F(ShellTourTest, CloseFileAsksFirstAndCancelKeepsTheTour)
{
    ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    ASSERT_TRUE(m_tour->IsModified());
    {
        kvp::ModalAnswerer cancel([](QDialog&) { return kvp::kIdCancel; });
        ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kCloseFile));
        EXPECT_EQ(cancel.GetCount(), 1);
    }
    Drain();
    EXPECT_EQ(m_main->GetActiveDocument(), m_tour) << "nothing was closed";
    EXPECT_TRUE(m_tour->IsModified());
    EXPECT_NE(m_app.GetDocumentFrame(), nullptr);

    kvp::ModalAnswerer no([](QDialog&) { return kvp::kIdNo; });
    m_tour = nullptr;
    ASSERT_TRUE(m_main->RouteCommand(KVAppThemeFrame::kCloseTour));
    Drain();
    EXPECT_EQ(no.GetCount(), 1);
    EXPECT_EQ(m_app.GetDocTemplate()->GetDocuments().size(), 0u);
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Ostrand Walk"));
}

TEST_F(ShellTourTest, SaveAndCloseKeepsTheTourWhenTheSaveIsCancelled)
{
    // An unsaved tour asks for a file; cancelling that must not close the tour with its work.
    ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    ASSERT_TRUE(m_tour->IsModified());
    {
        kvp::ModalAnswerer cancel([](QDialog&) { return int(QDialog::Rejected); });
        ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kSaveAndCloseFile));
        EXPECT_EQ(cancel.GetCount(), 1) << "the save asked for a file";
    }
    Drain();
    EXPECT_EQ(m_main->GetActiveDocument(), m_tour) << "nothing was closed";
    EXPECT_TRUE(m_tour->IsModified());
    EXPECT_NE(m_app.GetDocumentFrame(), nullptr);
}

TEST_F(ShellTourTest, ATourRecoveredFromItsAutoSavedCopyIsAChangeThatNewAsksAbout)
{
    // A saved tour with an edit auto-saved, then left as a crash leaves it.
    TempDir folder;
    const std::string file = (folder / "walk.kvos").string();
    const KVString path = KVString::FromUtf8(file);
    ASSERT_TRUE(m_tour->GetDocument().DoSave(&path, true));
    ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    ASSERT_TRUE(m_tour->GetDocument().AutoSave());
    const std::string crashed = (folder / "crashed.kvos").string();
    std::filesystem::copy_file(file, crashed);
    m_tour->GetDocument().SetModifiedFlag(false);

    std::vector<std::string> said;
    KVAppThemeDoc* recovered = nullptr;
    {
        kvp::ModalAnswerer recover([&](QDialog& dialog) {
            auto* box = dynamic_cast<KVAppMessageBox*>(&dialog);
            if (!box)
                return kvp::kIdCancel;
            said.push_back(box->GetTextControl()->toPlainText().toStdString());
            return said.size() == 1 ? kvp::kIdYes : kvp::kIdOk;
        });
        recovered = dynamic_cast<KVAppThemeDoc*>(m_app.ReplaceDocumentsWith(crashed));
    }
    Drain();
    ASSERT_NE(recovered, nullptr);
    m_tour = recovered;
    ASSERT_EQ(said.size(), 2u) << "the offer and the word that the copy was restored";
    EXPECT_NE(said[1].find("successfully restored"), std::string::npos) << said[1];
    EXPECT_EQ(m_main->GetActiveDocument(), recovered);
    EXPECT_TRUE(recovered->IsModified()) << "the restored tour differs from its file until it is saved";
    m_main->GetCommands().UpdateAll();
    const int page = m_main->GetTabs().indexOf(m_app.GetDocumentFrame());
    EXPECT_EQ(m_main->GetTabs().tabText(page), QStringLiteral("crashed.kvos*"));

    // File > New asks before the restored tour goes; Cancel keeps it.
    {
        kvp::ModalAnswerer cancel([](QDialog&) { return kvp::kIdCancel; });
        ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kFileNew));
        EXPECT_EQ(cancel.GetCount(), 1) << "the save prompt";
    }
    Drain();
    EXPECT_EQ(m_main->GetActiveDocument(), recovered) << "nothing was replaced";
    EXPECT_TRUE(recovered->IsModified());
}

// The act's own stop is its layout, a variation with a name of its own: the status bar names the
// act that the layout holds.
TEST_F(ShellTourTest, AnActsOwnStopNamesItsActInTheStatusBar)
{
    QLabel* act = m_main->GetStatusBar().FindPane(KVAppIds::kActPane);
    ASSERT_NE(act, nullptr);
    m_tour->GetFrame()->SwitchMode(11);
    Drain();
    KVAppThemeSampleView* stage = m_tour->GetStageView();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->RouteCommand(33642));  // Go To Beginning
    Drain();
    ASSERT_TRUE(stage->IsAtActOwnStop());
    KVPresentationLayout* layout = Tour().GetCurrentLayout();
    ASSERT_TRUE(layout && layout->GetSection());
    const std::string name = layout->GetSection()->GetName().ToUtf8();
    ASSERT_FALSE(name.empty());
    ASSERT_NE(name, layout->GetName().ToUtf8()) << "the variation's name differs from the act's";
    EXPECT_EQ(act->text().toStdString(), "Act: " + name);
}

TEST_F(ShellTourTest, ClosingTheTourEmptiesTheActAndSceneIndicators)
{
    QLabel* act = m_main->GetStatusBar().FindPane(KVAppIds::kActPane);
    QLabel* scene = m_main->GetStatusBar().FindPane(KVAppIds::kScenePane);
    ASSERT_TRUE(act && scene);
    ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    EXPECT_TRUE(act->text().startsWith(QStringLiteral("Act: "))) << act->text().toStdString();
    EXPECT_FALSE(scene->text().trimmed().isEmpty());

    const struct {
        const char* how;
        uint32_t command;
    } closes[] = {{"Close File", KVAppIds::kCloseFile}, {"the tour's Close", KVAppThemeFrame::kCloseTour}};
    for (const auto& c : closes) {
        if (!m_tour) {
            ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kFileNew));
            Drain();
            m_tour = dynamic_cast<KVAppThemeDoc*>(m_main->GetActiveDocument());
            ASSERT_NE(m_tour, nullptr);
            ASSERT_TRUE(m_tour->ApplyTheme(m_app.GetThemeCatalog().GetEntries().front().filePath,
                                           m_app.GetThemeCatalog().GetEntries().front().info.themeId));
            ASSERT_TRUE(m_main->RouteCommand(kAddAct));
            ASSERT_FALSE(act->text().isEmpty()) << c.how;
        }
        kvp::ModalAnswerer no([](QDialog&) { return kvp::kIdNo; });
        m_tour = nullptr;
        ASSERT_TRUE(m_main->RouteCommand(c.command)) << c.how;
        Drain();
        ASSERT_EQ(m_main->GetActiveDocument(), nullptr) << c.how;
        EXPECT_TRUE(act->text().trimmed().isEmpty()) << c.how << ": " << act->text().toStdString();
        EXPECT_TRUE(scene->text().trimmed().isEmpty()) << c.how << ": " << scene->text().toStdString();
    }
}

TEST_F(ShellTourTest, ThePublishCategoryOpensTheSelfRunningOptionsAndDoneLeavesThem)
{
    m_tour->GetFrame()->SwitchMode(12);
    Drain();
    ASSERT_EQ(m_main->GetRibbonMode(), 5);
    m_main->GetCommands().UpdateAll();
    KVAppRibbonElement* preview = m_main->GetRibbonBar()->FindElement(33660);
    ASSERT_NE(preview, nullptr) << "the options are reached from the ribbon";
    const KVAppRibbonCategory* publish = preview->GetParentPanel()->GetCategory();
    EXPECT_TRUE(publish->IsVisible());
    EXPECT_EQ(publish->GetName(), QStringLiteral("Publish"));
    EXPECT_EQ(preview->GetText(), QStringLiteral("Preview and Publish eVelquist™"));
    ASSERT_TRUE(preview->IsEnabled());

    preview->OnClick(QPoint());
    Drain();
    const KVAppRibbonCategory* active = m_main->GetRibbonBar()->GetActiveCategory();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetContextId(), 198u) << "the options' own category";
    for (int index : {5, 6, 7})
        EXPECT_FALSE(m_main->IsCategoryShown(index)) << index;
    EXPECT_EQ(m_tour->GetTabView()->GetActiveTab(), KVAppThemeView::kPublishTab);
    ASSERT_NE(m_tour->GetVelquistWindow(), nullptr);
    EXPECT_NE(m_tour->GetVelquistWindow()->GetRootClip(), nullptr) << "the layout plays the tour";
    const KVAppRibbonElement* publishIt = m_main->GetRibbonBar()->FindElement(33661);
    ASSERT_NE(publishIt, nullptr);
    EXPECT_EQ(publishIt->GetParentPanel()->GetCategory(), active);
    EXPECT_EQ(publishIt->GetText(), QStringLiteral("Publish eVelquist™"));

    ASSERT_TRUE(m_main->RouteCommand(33663));
    Drain();
    EXPECT_EQ(m_main->GetRibbonMode(), 5);
    EXPECT_TRUE(m_main->IsCategoryShown(5));
    EXPECT_TRUE(m_main->IsCategoryShown(7));
    ASSERT_NE(m_main->GetRibbonBar()->GetActiveCategory(), nullptr);
    EXPECT_NE(m_main->GetRibbonBar()->GetActiveCategory()->GetContextId(), 198u);
    EXPECT_EQ(m_tour->GetTabView()->GetActiveTab(), KVAppThemeView::kStageTab);
}

TEST_F(ShellTourTest, ComingBackFromResourcesBringsBackTheTourModesRibbon)
{
    QWidget* resources = m_app.GetWebResourcesFrame();
    QWidget* tour = m_app.GetDocumentFrame();
    ASSERT_TRUE(resources && tour);
    // The web pages wait for the terms of use, declined here: no page is loaded.
    kvp::ModalAnswerer decline([](QDialog&) { return int(QDialog::Rejected); });
    QTabWidget& tabs = m_main->GetTabs();
    // A click on a page's tab, as the user chooses it.
    auto click = [&](QWidget* page) {
        QTabBar* bar = tabs.tabBar();
        const QPoint at = bar->tabRect(tabs.indexOf(page)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QApplication::sendEvent(bar, &release);
        Drain();
    };
    const struct {
        const char* how;
        int mode;
        bool byTab;
        std::vector<int> shown;
        int active;
    } cases[] = {
        {"editing, by the tour's tab", 11, true, {1, 2, 4}, 1},
        {"editing, by Authoring", 11, false, {1, 2, 4}, 1},
        {"publishing, by the tour's tab", 12, true, {5, 7}, 5},
        {"publishing, by Authoring", 12, false, {5, 7}, 5},
    };
    for (const auto& c : cases) {
        m_tour->GetFrame()->SwitchMode(c.mode);
        Drain();
        click(resources);
        ASSERT_EQ(m_main->GetWorkspace(), 3) << c.how << ": the Resources tab chose its workspace";
        EXPECT_TRUE(m_main->IsCategoryShown(8)) << c.how;
        if (c.byTab)
            click(tour);
        else
            ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kWorkspaceAuthoring));
        Drain();
        EXPECT_EQ(m_main->GetWorkspace(), 1) << c.how;
        EXPECT_EQ(tabs.currentWidget(), tour) << c.how;
        for (int index = 0; index < 9; ++index) {
            const bool wanted = std::find(c.shown.begin(), c.shown.end(), index) != c.shown.end();
            EXPECT_EQ(m_main->IsCategoryShown(index), wanted) << c.how << ", category " << index;
        }
        EXPECT_EQ(m_main->GetActiveCategory(), c.active) << c.how;
    }
    // The start page's tab is the Presentations workspace: no category.
    click(m_app.GetFileSelectionFrame());
    EXPECT_EQ(m_main->GetWorkspace(), 0);
    EXPECT_EQ(m_main->GetActiveCategory(), -1);
    EXPECT_EQ(m_main->GetRibbonBar()->GetActiveCategory(), nullptr);
}

TEST_F(ShellTourTest, PublishPromptsOfAnUnsavedTourProposeItsNameAndTheirOwnFileType)
{
    m_tour->GetFrame()->SwitchMode(12);
    Drain();
    const struct {
        uint32_t command;
        const char* name;
        const char* filter;
    } prompts[] = {
        {33341, "Untitled.swf", "Adobe Flash Player Files (*.swf)"},
        {33332, "Untitled.kvov", "Ostrand Viewer Files (*.kvov)"},
        {33773, "Untitled.pdf", "Ostrand Document (*.pdf)"},
        {33734, "Untitled.png", "Ostrand Snapshot (*.png)"},
    };
    for (const auto& p : prompts) {
        std::string proposed;
        QStringList filters;
        {
            kvp::ModalAnswerer look([&](QDialog& dialog) {
                if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
                    const QStringList chosen = files->selectedFiles();
                    proposed = chosen.isEmpty() ? std::string() : QFileInfo(chosen.front()).fileName().toStdString();
                    filters = files->nameFilters();
                }
                return int(QDialog::Rejected);
            });
            ASSERT_TRUE(m_main->RouteCommand(p.command)) << p.command;
            EXPECT_EQ(look.GetCount(), 1) << p.command;
        }
        EXPECT_EQ(proposed, p.name) << p.command;
        EXPECT_EQ(filters, QStringList{QString::fromUtf8(p.filter)}) << p.command;
    }
}

TEST_F(ShellTourTest, AThemeFileDroppedOnTheFrameMakesANewTourOnThatTheme)
{
    // A damaged theme file: a message, and the open tour keeps everything, its undo included.
    TempDir folder;
    const std::filesystem::path broken = folder / "Broken.KVOT";
    std::ofstream(broken) << "not a theme";
    {
        kvp::ModalAnswerer ok([](QDialog&) { return kvp::kIdOk; });
        m_main->DropFiles({broken.string()});
        EXPECT_EQ(ok.GetCount(), 1);
    }
    ASSERT_EQ(m_main->GetActiveDocument(), m_tour);
    const int groups = UndoGroups();
    ASSERT_TRUE(m_main->RouteCommand(kAddAct));
    EXPECT_EQ(UndoGroups(), groups + 1) << "the tour's undo stacks are still bound";

    // The theme itself: the changed tour is offered for saving, then a tour on the theme opens.
    kvp::ModalAnswerer no([](QDialog&) { return kvp::kIdNo; });
    m_main->DropFiles({SampleThemeFile().string()});
    m_tour = nullptr;
    Drain();
    EXPECT_EQ(no.GetCount(), 1);
    auto* fresh = dynamic_cast<KVAppThemeDoc*>(m_main->GetActiveDocument());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetDocument().GetTheme(), nullptr) << "the new tour is bound to the dropped theme";
    EXPECT_EQ(m_app.GetDocTemplate()->GetDocuments().size(), 1u);
    m_tour = fresh;
}

TEST_F(ShellTourTest, TheTextToolsBackgroundBorderAndColourEntries)
{
    m_tour->GetFrame()->SwitchMode(11);
    Drain();
    KVAppThemeSampleView* view = m_tour->GetStageView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    KVRenderActionMovieClip* root = view->GetRenderer()->GetLevelClip(0);
    ASSERT_NE(root, nullptr);
    KVRenderActionTextField* field = CreateTextFieldInClip(*root, KVString(u"mEdited"), 9000, 10, 10, 300, 60);
    ASSERT_NE(field, nullptr);
    field->WriteProperty(KVRenderActionTextField::kText, KVRenderActionObject(KVString(u"Harbour walk")));
    view->GetTextFormatState().BeginEditing(field, 36);
    m_main->ShowContextCategory(359, true);
    m_main->GetCommands().UpdateAll();
    KVAppRibbonBar& bar = *m_main->GetRibbonBar();
    using Kind = KVAppRibbonElement::Kind;
    auto* background = bar.FindElement<KVAppRibbonColorButton>(32941, Kind::ColorButton);
    auto* border = bar.FindElement<KVAppRibbonColorButton>(32917, Kind::ColorButton);
    auto* colour = bar.FindElement<KVAppRibbonColorButton>(32789, Kind::ColorButton);
    ASSERT_TRUE(background && border && colour);
    using Property = KVRenderActionTextField::Property;
    auto flag = [field](Property property) {
        KVRenderActionObject value;
        field->ReadProperty(property, value);
        return value.ToBoolean(8);
    };
    auto number = [field](Property property) {
        KVRenderActionObject value;
        field->ReadProperty(property, value);
        return static_cast<int64_t>(value.ToNumber(8));
    };

    background->ChooseColor(KVAppRibbonColorButton::ToColorRef(0x1F497D));
    ASSERT_TRUE(flag(KVRenderActionTextField::kBackground));
    EXPECT_EQ(number(KVRenderActionTextField::kBackgroundColor), 0x1F497D);
    background->ChooseAutomatic();
    EXPECT_FALSE(flag(KVRenderActionTextField::kBackground)) << "No Background switches it off";
    EXPECT_EQ(number(KVRenderActionTextField::kBackgroundColor), 0x1F497D) << "its colour is kept";

    border->ChooseColor(KVAppRibbonColorButton::ToColorRef(0xC0504D));
    ASSERT_TRUE(flag(KVRenderActionTextField::kBorder));
    border->ChooseAutomatic();
    EXPECT_FALSE(flag(KVRenderActionTextField::kBorder)) << "No Border switches it off";

    // Automatic text is black, not white.
    field->SetSelection(0, 7);
    view->GetTextFormatState().UpdateCurrentTextFormat();
    m_main->GetCommands().UpdateAll();
    colour->ChooseAutomatic();
    KVActionRef format = field->GetTextFormat(2, 3);
    EXPECT_EQ(static_cast<KVRenderActionTextFormat*>(format.get())->Get(KVRenderActionTextFormat::Property::kColor)
                  .Dereference()
                  ->ToNumber(8),
              0);

    // The line spacings of the Line Spacing button send their commands.
    auto* spacing = bar.FindElement<KVAppRibbonButton>(32928, Kind::Button);
    ASSERT_NE(spacing, nullptr);
    ASSERT_NE(spacing->GetMenu(), nullptr);
    std::vector<uint32_t> ids;
    for (QAction* item : spacing->GetMenu()->actions())
        ids.push_back(item->data().toUInt());
    EXPECT_EQ(ids, (std::vector<uint32_t>{33688, 33698, 33690, 33692, 33693, 33694, 33699, 33700, 33701, 33356,
                                          33351, 33352, 33355, 33354, 33357}));
    spacing->GetMenu()->actions()[12]->trigger();  // "2.0"
    format = field->GetTextFormat(2, 3);
    EXPECT_EQ(static_cast<KVRenderActionTextFormat*>(format.get())->Get(KVRenderActionTextFormat::Property::kLeading)
                  .Dereference()
                  ->ToNumber(8),
              static_cast<KVRenderActionTextFormat*>(format.get())->Get(KVRenderActionTextFormat::Property::kSize)
                  .Dereference()
                  ->ToNumber(8));
    view->GetTextFormatState().ClearTextEditState();
}

TEST_F(ShellTourTest, TheThemeCardsTextsAreWholeInTheirFonts)
{
    m_main->show();
    m_tour->GetFrame()->SwitchMode(10);
    Drain();
    auto* view = dynamic_cast<KVAppThemeSelectionView*>(
        m_tour->GetTabView()->GetTabView(KVAppThemeView::kThemeSelectionTab));
    ASSERT_NE(view, nullptr);
    // The catalogue was filled after this tour's view made its cards: a card of its own.
    auto* card = new KVAppThemeSelectionWindow(*m_tour, 200, view);
    card->SetThemeFile(m_app.GetThemeCatalog().GetEntries().front().filePath);
    card->show();
    const int interfacePixels = m_main->GetInterfaceFonts().GetFont(0).pixelSize();
    // Cards as the view lays them out: as wide as it allows, at most 900, and 250 high.
    for (const int width : {900, 600, 420}) {
        card->resize(width, 250);
        Drain();
        for (QPushButton* button : {card->GetTypeButton(), card->GetApplyButton()}) {
            SCOPED_TRACE(button->text().toStdString() + " on a card " + std::to_string(width) + " wide");
            EXPECT_TRUE(button->font().bold());
            EXPECT_TRUE(button->font().italic());
            EXPECT_EQ(button->font().pixelSize(), interfacePixels + 3);
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width() - 4) << "cut";
        }
    }
}

TEST_F(ShellTourTest, TheGalleryShowsItsButtonsAndAWholeActorAtTheProgramsFirstSize)
{
    ASSERT_EQ(m_main->size(), QSize(1100, 750));
    m_main->show();
    m_tour->GetFrame()->SwitchMode(11);
    for (int i = 0; i < 3; ++i)
        Drain();
    QDockWidget* dock = m_tour->GetFrame()->GetPane(KVAppThemeFrame::kGallery);
    ASSERT_TRUE(dock && dock->isVisible());
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(dock->widget());
    ASSERT_NE(gallery, nullptr);
    for (int palette = 0; palette < 3; ++palette) {
        const QRadioButton* button = gallery->GetButton(palette);
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString() << " is cut";
        EXPECT_LE(button->geometry().right(), gallery->width()) << button->text().toStdString();
    }
    KVAppGalleryTabbedPalette* actors = gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kActors);
    ASSERT_TRUE(actors->isVisible());
    KVAppPreviewPaletteWindow* page = actors->GetCategoryWindow(0);
    ASSERT_GT(page->GetCellCount(), 0);
    const QRect cell = page->GetCell(0)->geometry();
    EXPECT_TRUE(page->rect().contains(cell)) << "the first actor shows whole: cell " << cell.width() << "x"
                                             << cell.height() << " in " << page->width() << "x" << page->height();
}

// The region a widget painted since it was last cleared.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintedRegion() override { m_widget.removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;

private:
    QWidget& m_widget;
};

TEST_F(ShellTourTest, TheSettingsTabShowsTheTourAspectAndFollowsItsBackgroundColour)
{
    m_tour->GetFrame()->SwitchMode(11);
    Drain();
    KVAppRibbonBar& bar = *m_main->GetRibbonBar();
    using Kind = KVAppRibbonElement::Kind;
    auto* aspects = bar.FindElement<KVAppRibbonComboBox>(33386, Kind::ComboBox);
    auto* swatch = bar.FindElement<KVAppRibbonColorButton>(33389, Kind::ColorButton);
    ASSERT_TRUE(aspects && swatch);
    const KVPresentationLayout* layout = Tour().GetPresentationLayout();
    ASSERT_TRUE(layout && layout->GetAspect());
    ASSERT_GT(aspects->GetCount(), 0) << "the theme's aspects are listed";
    ASSERT_GE(aspects->GetCurSel(), 0);
    EXPECT_EQ(aspects->GetItem(aspects->GetCurSel()).toStdString(), layout->GetAspect()->GetName().ToUtf8());

    // Model 0xRRGGBBAA, button 0x00BBGGRR.
    auto shown = [&] {
        const uint32_t word = Tour().GetPresentationLayout()->GetBackgroundColor();
        return ((word >> 8) & 0xFF) << 16 | ((word >> 16) & 0xFF) << 8 | word >> 24;
    };
    EXPECT_EQ(swatch->GetColor(), shown()) << "the swatch shows the tour's colour";
    const uint32_t before = swatch->GetColor();
    const struct {
        uint32_t chosen;  // 0x00BBGGRR
        uint32_t model;   // 0xRRGGBBAA
    } cases[] = {{0x1814FF, 0xFF1418FF}, {0x7D491F, 0x1F497DFF}};
    // The Settings tab is open, as a person sees the swatch.
    ASSERT_TRUE(bar.SetActiveCategory(bar.GetCategory(2)));
    Drain();
    ASSERT_FALSE(swatch->GetRect().isEmpty());
    PaintedRegion painted(bar);
    for (const auto& c : cases) {
        Drain();
        painted.region = QRegion();
        swatch->ChooseColor(c.chosen);
        Drain();
        EXPECT_EQ(Tour().GetPresentationLayout()->GetBackgroundColor(), c.model);
        EXPECT_EQ(swatch->GetColor(), c.chosen);
        EXPECT_TRUE(painted.region.contains(swatch->GetRect())) << "the chosen colour is drawn at once";
    }
    ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kEditUndo));
    EXPECT_EQ(swatch->GetColor(), cases[0].chosen) << "undo brings the swatch back with the colour";
    ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kEditUndo));
    EXPECT_EQ(swatch->GetColor(), before);
}

class OnePage : public KVAppPrintSource {
public:
    int BeginPrinting(QPrinter&) override { return 1; }
    void PrintPage(int, QPainter& painter, bool) override { painter.drawText(10, 10, QStringLiteral("page")); }
    void EndPrinting() override {}
};

TEST_F(ShellTourTest, ClosingTheProgramWithAPreviewOpenClosesOnlyThePreview)
{
    auto* frame = dynamic_cast<kvp::FrameWindow*>(m_app.GetDocumentFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(KVAppPrintPreviewView::StartPrintPreview(*frame, std::make_unique<OnePage>()));
    ASSERT_EQ(KVAppPrintPreviewView::GetOpenCount(), 1);
    m_main->show();
    EXPECT_FALSE(m_main->close()) << "the program stays";
    Drain();
    EXPECT_EQ(KVAppPrintPreviewView::GetOpenCount(), 0);
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_EQ(m_main->GetActiveDocument(), m_tour);
}

TEST_F(ShellTourTest, AnActorOfAnOpenedTourShowsItsThemesCategoryInTheRibbon)
{
    // A tour with the theme's title actor on its first scene, saved and opened again.
    m_tour->GetFrame()->SwitchMode(KVOPresentation::kModePresentation);
    m_main->show();
    Drain();
    KVAppThemeSampleView* stage = m_tour->GetStageView();
    ASSERT_NE(stage, nullptr);
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(m_tour->GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    ASSERT_NE(gallery, nullptr);
    KVAppPreviewPaletteWindow* actors =
        gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kActors)->GetCategoryWindow(0);
    KVOAsset* title = nullptr;
    for (int i = 0; actors && i < actors->GetCellCount(); ++i)
        if (actors->GetCell(i)->GetPreviewObject()->GetName() == u"Title")
            title = actors->GetCell(i)->GetPreviewObject();
    ASSERT_NE(title, nullptr);
    title->AddRef();
    const uint32_t handle = kvp::ProcessDragRegistry().Issue(
        KVOAsset::kClipboardFormat, std::shared_ptr<void>(title, [](void* held) { static_cast<KVOAsset*>(held)->Release(); }));
    QMimeData payload;
    kvp::SetFormatData(payload, KVOAsset::kClipboardFormat, kvp::ProcessDragRegistry().MakePayload(handle));
    const KVRect r = stage->GetStageRect();
    const KVPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_EQ(stage->OnDragEnter(payload, 0, centre), KVAppThemeSampleView::kDropCopy);
    ASSERT_TRUE(stage->OnDrop(payload, KVAppThemeSampleView::kDropCopy, centre));
    kvp::ProcessDragRegistry().Revoke(handle);
    Drain();
    TempDir folder;
    const std::filesystem::path file = folder / "Actor.kvos";
    ASSERT_TRUE(m_tour->GetDocument().SaveDocument(KVString::FromUtf8(file.string())));

    auto* opened = dynamic_cast<KVAppThemeDoc*>(m_app.ReplaceDocumentsWith(file.string()));
    ASSERT_NE(opened, nullptr);
    m_tour = opened;
    opened->GetFrame()->SwitchMode(KVOPresentation::kModePresentation);
    Drain();
    KVAppRibbonBar& bar = *m_main->GetRibbonBar();
    auto shownCategory = [&bar](const QString& name) -> const KVAppRibbonCategory* {
        for (int i = 0; i < bar.GetCategoryCount(); ++i)
            if (bar.GetCategory(i)->GetName() == name && bar.GetCategory(i)->IsVisible())
                return bar.GetCategory(i);
        return nullptr;
    };
    EXPECT_EQ(shownCategory(QStringLiteral("Actor")), nullptr) << "nothing is selected yet";

    // A click on the actor on the stage shows the category the theme's script describes.
    stage = opened->GetStageView();
    ASSERT_NE(stage, nullptr);
    KVOPresentation& tour = *opened->GetDocument().GetPresentation();
    ASSERT_NE(tour.GetCurrentPoint(), nullptr);
    ASSERT_EQ(tour.GetCurrentPoint()->GetActionList()->GetCount(), 1) << "the tour opens on the actor's scene";
    const KVRect shown = stage->GetStageRect();
    const QPointF at((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, stage->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(stage, &click);
    }
    Drain();
    ASSERT_FALSE(stage->GetSelectedActorPath().IsEmpty()) << "the click selects the actor";
    const KVAppRibbonCategory* category = shownCategory(QStringLiteral("Actor"));
    ASSERT_NE(category, nullptr);
    EXPECT_GE(category->GetContextId(), 50000u);
    EXPECT_LT(category->GetContextId(), 51000u);
    ASSERT_GE(category->GetPanelCount(), 1);
    EXPECT_EQ(category->GetPanel(0)->GetName(), QStringLiteral("Appearance"));
    EXPECT_EQ(bar.GetActiveCategory(), category);
}

} // namespace
} // namespace kvtest
