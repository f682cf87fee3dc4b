// The application's start-up and shut-down and the main frame: workspaces, status bar, looks,
// help addresses, dropped files and forwarded messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/KVAppAssetImportTarget.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMovieWindow.h"
#include "app/KVAppPresentationSource.h"
#include "app/KVAppProgressBar.h"
#include "app/KVAppStatusBar.h"
#include "app/KVAppVisualManagerBlack.h"
#include "app/KVOstrandApp.h"
#include "panes/KVAppGalleryWindow.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"

namespace {

// How far the farthest pixel lies from the ground (the commonest grey) right of x0, 4 pixels in
// from top and bottom: text that reads stands far from its ground.
int TextContrast(const QImage& picture, int x0)
{
    std::map<int, int> counts;
    for (int y = 4; y < picture.height() - 4; ++y)
        for (int x = x0; x < picture.width() / 2; ++x)
            ++counts[qGray(picture.pixel(x, y))];
    if (counts.empty())
        return 0;
    const int ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                       })->first;
    int farthest = 0;
    for (const auto& [lightness, count] : counts)
        farthest = std::max(farthest, std::abs(lightness - ground));
    return farthest;
}

struct StartedApp : ::testing::Test {
    KVOstrandApp app;
    KVAppMainFrame* frame = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(app.InitInstance({"--no-splash"}));
        frame = app.GetMainFrame();
        ASSERT_TRUE(frame);
        QApplication::processEvents();
    }
    void TearDown() override { EXPECT_EQ(app.ExitInstance(), 0); }
};

// The tour document as far as the shell sees it.
struct TourDocument : kvp::Document, KVAppPresentationSource, KVAppAssetImportTarget, kvp::MessageReceiver {
    std::optional<int> mode;
    std::vector<std::string> log;
    std::optional<int> GetPresentationMode() const override { return mode; }
    uint32_t accelerators = 134;
    uint32_t GetDefaultAcceleratorId() const override { return accelerators; }
    void RefreshAssetPanes(bool) override { log.push_back("panes"); }
    void RefreshGallery(bool) override { log.push_back("gallery"); }
    void ImportAssetFile(const std::string& path, int, bool) override { log.push_back("import " + path); }
    void ActivateFrame() override { log.push_back("activate"); }
    void ImportAssets(int idRange, bool) override { log.push_back("import assets " + std::to_string(idRange)); }
    void ImportDroppedFiles(const std::vector<std::string>& paths, bool) override
    {
        log.push_back("import dropped " + std::to_string(paths.size()));
    }
    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override
    {
        log.push_back("message " + std::to_string(message.message));
        return 0;
    }
};

TEST_F(StartedApp, StartUpShowsTheFrameInThePresentationsWorkspace)
{
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ostrand Walk"));
    EXPECT_TRUE(app.IsStartupComplete());
    EXPECT_EQ(frame->GetWorkspace(), 0);
    EXPECT_EQ(app.GetMainWindow(), frame);
    EXPECT_EQ(app.GetClipboardFormatIds().themeAsset, 0xC000);
    EXPECT_EQ(app.GetClipboardFormatIds().elementLifetime, 0xC006);
    // The title movie plays from start-up.
    ASSERT_TRUE(frame->GetTitleMovie());
    EXPECT_TRUE(frame->GetTitleMovie()->IsPlaying());
}

TEST_F(StartedApp, TheFrameFitsTheScreenItOpensOn)
{
    // The offscreen screen is smaller than the frame's own size: the frame takes the screen's
    // room, so none of its buttons lie beyond the screen; on a larger screen it keeps its size.
    const QRect room = frame->screen()->availableGeometry();
    ASSERT_LT(room.width(), 1100);
    EXPECT_LE(frame->width(), room.width());
    EXPECT_LE(frame->height(), room.height());
    frame->FitToScreen(QSize(room.width() / 2, room.height() / 2));
    EXPECT_EQ(frame->size(), QSize(room.width() / 2, room.height() / 2));
}

TEST_F(StartedApp, WorkspaceCommandsSwitchOnceAndTheUpdateRuleFollowsTheDocumentFrame)
{
    auto update = [&](uint32_t id) {
        kvp::CommandUI state;
        state.id = id;
        frame->RouteUpdate(state);
        return state;
    };
    EXPECT_TRUE(update(KVAppIds::kWorkspacePresentations).radio.value());
    EXPECT_TRUE(update(KVAppIds::kWorkspacePresentations).enabled.value());
    EXPECT_FALSE(update(KVAppIds::kWorkspaceAuthoring).enabled.value());

    // Authoring without a document frame: the categories stay hidden, the workspace changes.
    frame->RouteCommand(KVAppIds::kWorkspaceAuthoring);
    EXPECT_EQ(frame->GetWorkspace(), 1);
    for (int i = 0; i < KVAppMainFrame::kCategoryCount; ++i)
        EXPECT_FALSE(frame->IsCategoryShown(i));
    EXPECT_TRUE(update(KVAppIds::kWorkspaceAuthoring).radio.value());

    QWidget documentFrame;
    TourDocument document;
    document.mode = 11;
    app.SetDocumentFrame(&documentFrame);
    frame->SetOpenDocument(&document);
    EXPECT_TRUE(update(KVAppIds::kWorkspaceAuthoring).enabled.value());
    // The current workspace, but a tour frame it has not shown yet: shown now.
    frame->OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
    EXPECT_TRUE(frame->IsCategoryShown(1));
    frame->OnSwitchWorkspace(KVAppIds::kWorkspacePublish);
    frame->OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
    EXPECT_TRUE(frame->IsCategoryShown(1) && frame->IsCategoryShown(2) && frame->IsCategoryShown(4));
    EXPECT_EQ(frame->GetActiveCategory(), 1);
    frame->SetOpenDocument(nullptr);
    app.SetDocumentFrame(nullptr);
}

TEST_F(StartedApp, TheTourChoosesTheAcceleratorsOnlyInItsOwnWorkspaces)
{
    EXPECT_EQ(frame->GetAcceleratorTable(), 134u);
    QWidget documentFrame;
    TourDocument document;
    document.mode = 12;
    document.accelerators = 5004;
    app.SetDocumentFrame(&documentFrame);
    frame->SetOpenDocument(&document);
    const struct {
        uint32_t workspace;
        uint32_t table;
    } cases[] = {{KVAppIds::kWorkspaceAuthoring, 5004}, {KVAppIds::kWorkspacePresentations, 134},
                 {KVAppIds::kWorkspacePublish, 5004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workspace);
        frame->OnSwitchWorkspace(c.workspace);
        EXPECT_EQ(frame->GetAcceleratorTable(), c.table);
    }
    frame->SetOpenDocument(nullptr);
    EXPECT_EQ(frame->GetAcceleratorTable(), 134u);
    app.SetDocumentFrame(nullptr);
}

TEST_F(StartedApp, RibbonModesShowTheirCategorySets)
{
    struct Case {
        uint32_t documentFlags;
        int mode;
        std::vector<int> shown;
        int active;
    };
    const Case cases[] = {
        {0, 1, {1, 2, 4}, 1}, {1, 1, {1, 3, 4}, 1}, {0, 5, {5, 7}, 5}, {1, 5, {6}, 6}, {0, 8, {8}, 8}, {0, -1, {}, -1},
    };
    for (const Case& c : cases) {
        app.SetDocumentFlags(c.documentFlags);
        frame->SetRibbonMode(c.mode);
        std::vector<int> shown;
        for (int i = 0; i < KVAppMainFrame::kCategoryCount; ++i)
            if (frame->IsCategoryShown(i))
                shown.push_back(i);
        EXPECT_EQ(shown, c.shown) << c.mode << " flags " << c.documentFlags;
        EXPECT_EQ(frame->GetActiveCategory(), c.active);
    }
    app.SetDocumentFlags(0);
}

TEST_F(StartedApp, ProgressIsClampedInPercentModeAndStepsInMarqueeMode)
{
    frame->ShowFontProgress(false);
    frame->ShowProgress(true, false);
    auto* bar = frame->GetStatusBar().FindProgressBar(KVAppIds::kProgressBar);
    ASSERT_TRUE(bar);
    EXPECT_LE(bar->width(), 200);
    frame->SetProgress(150, u"Publishing");
    EXPECT_EQ(bar->GetPos(), 100);
    EXPECT_EQ(frame->GetStatusBar().FindPane(KVAppIds::kProgressText)->text(), QStringLiteral("Publishing"));
    frame->SetProgress(-5, nullptr);
    EXPECT_EQ(bar->GetPos(), 0);
    frame->ShowProgress(false, false);
    EXPECT_FALSE(frame->GetStatusBar().FindElement(KVAppIds::kProgressBar));
    EXPECT_FALSE(frame->IsTimerRunning(KVAppIds::kProgressTimer));

    frame->ShowProgress(true, true);
    EXPECT_TRUE(frame->IsTimerRunning(KVAppIds::kProgressTimer));
    frame->SetProgress(80, nullptr);
    frame->SetProgress(80, nullptr);
    EXPECT_EQ(frame->GetProgressValue(), 2);
    frame->ShowProgress(false, false);
    frame->SetProgress(50, u"nothing shown");  // no elements: only the layout
}

TEST(StatusBarTest, ProgressBeforeTheBarWasLaidOutShowsNothing)
{
    KVOstrandApp app;
    KVAppMainFrame frame(app);
    ASSERT_TRUE(frame.Create());
    EXPECT_EQ(frame.GetStatusBar().GetFreeWidth(), -1);
    frame.ShowProgress(true, true);
    EXPECT_FALSE(frame.GetStatusBar().FindElement(KVAppIds::kProgressBar));
    EXPECT_FALSE(frame.IsTimerRunning(KVAppIds::kProgressTimer));
}

TEST_F(StartedApp, IndicatorsShowSceneAndActTexts)
{
    QLabel* scene = frame->GetStatusBar().FindPane(KVAppIds::kScenePane);
    QLabel* act = frame->GetStatusBar().FindPane(KVAppIds::kActPane);
    frame->SetSceneIndicator(3, nullptr);
    EXPECT_EQ(scene->text(), QStringLiteral("Scene: 3"));
    frame->SetSceneIndicator(3, u"Stop 3 of 9");
    EXPECT_EQ(scene->text(), QStringLiteral("Stop 3 of 9"));
    frame->SetActIndicator(nullptr, KVString(u"Intro"));
    EXPECT_EQ(act->text(), QStringLiteral("Act: Intro"));
    frame->SetActIndicator(nullptr, KVString());
    EXPECT_EQ(act->text(), QString());
    // A message (a button's status tip) covers the panes; shown meanwhile, they wait for it to go.
    frame->GetStatusBar().showMessage(QStringLiteral("Import media assets"));
    frame->ShowSceneIndicators(true);
    EXPECT_TRUE(scene->isHidden() && act->isHidden());
    frame->GetStatusBar().clearMessage();
    EXPECT_FALSE(scene->isHidden() || act->isHidden());
    frame->ShowSceneIndicators(false);
    EXPECT_TRUE(scene->isHidden() && act->isHidden());
    frame->GetStatusBar().showMessage(QStringLiteral("Import media assets"));
    frame->GetStatusBar().clearMessage();
    EXPECT_TRUE(scene->isHidden() && act->isHidden()) << "hidden panes stay hidden after a message";
    EXPECT_TRUE(frame->GetStatusBar().GetCancelButton()->isHidden());
    frame->ShowCancelButton(true);
    EXPECT_FALSE(frame->GetStatusBar().GetCancelButton()->isHidden());
}

TEST_F(StartedApp, TheLookCommandInstallsTheManagerAndKeepsTheChoice)
{
    frame->RouteCommand(9111);
    EXPECT_EQ(app.GetApplicationLook(), 9111u);
    EXPECT_TRUE(dynamic_cast<const KVAppVisualManagerBlack*>(&app.GetLooks().Get()));
    EXPECT_EQ(app.GetSettingsInt("ApplicationLook", 0), 9111u);
    kvp::CommandUI state;
    state.id = 9111;
    frame->RouteUpdate(state);
    EXPECT_TRUE(state.radio.value());
    frame->RouteCommand(9150);  // inside the range: stored as it is
    EXPECT_EQ(app.GetSettingsInt("ApplicationLook", 0), 9150u);
}

TEST_F(StartedApp, TheWorkspaceTitleReadsOnEveryLook)
{
    for (const uint32_t look : {9109u, 9110u, 9111u, 9112u, 9113u, 9114u}) {
        frame->RouteCommand(look);
        QApplication::processEvents();
        const QImage picture = frame->GetTitleMovie()->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(TextContrast(picture, 12), 120) << "look " << look;
    }
}

// The gallery's palette buttons lie on the look's face: their texts read on every look.
TEST_F(StartedApp, TheGallerysButtonTextsReadOnEveryLook)
{
    auto* gallery = new KVAppGalleryWindow(&frame->GetTabs());
    gallery->setAutoFillBackground(true);
    gallery->resize(300, 400);
    for (const uint32_t look : {9109u, 9110u, 9111u, 9112u, 9113u, 9114u, 9100u}) {
        frame->RouteCommand(look);
        QApplication::processEvents();
        const QRadioButton* button = gallery->GetButton(1);
        EXPECT_GT(TextContrast(gallery->grab(button->geometry()).toImage(), 20), 120) << "look " << look;
    }
}

TEST(HelpAddressTest, TopicFollowsThePresentationModeAndTheAddressUsesForwardSlashes)
{
    const std::tuple<int, const char*> cases[] = {
        {-1, "file:///opt/my%20tours/Help/Walk/default.htm"},
        {-2, "file:///opt/my%20tours/Help/Walk/default.htm?starting_a_new_presentation.htm"},
        {10, "file:///opt/my%20tours/Help/Walk/default.htm?starting_a_new_presentation.htm"},
        {11, "file:///opt/my%20tours/Help/Walk/default.htm?Basic_Functions.htm"},
        {12, "file:///opt/my%20tours/Help/Walk/default.htm?publishing.htm"},
        {14, "file:///opt/my%20tours/Help/Walk/default.htm"},
    };
    for (const auto& [mode, address] : cases)
        EXPECT_EQ(KVAppMainFrame::HelpAddress("/opt/my tours/Help/Walk", mode), address) << mode;
    EXPECT_EQ(KVAppMainFrame::HelpAddress("C:\\Program Files\\Help", -1), "file:///C:/Program%20Files/Help/default.htm");
}

TEST(DroppedFilesTest, ThemeFilesAreKnownByTheirExtension)
{
    const std::pair<const char*, bool> cases[] = {
        {"/t/Sample.kvot", true}, {"/t/SAMPLE.KVOT", true}, {"/t/a.kvotx", true}, {"/t/a.kvos", false},
        {"/t/kvot", false},       {"/t/a.", false},          {"", false},
    };
    for (const auto& [path, theme] : cases)
        EXPECT_EQ(KVAppMainFrame::IsThemeFilePath(path), theme) << path;
}

TEST_F(StartedApp, DroppedFilesAreImportedIntoTheOpenTourWithOneRefreshBeforeAndAfter)
{
    TourDocument document;
    frame->SetOpenDocument(&document);
    frame->DropFiles({"/tmp/a.png", "/tmp/b.jpg"});
    EXPECT_EQ(document.log, (std::vector<std::string>{"panes", "import /tmp/a.png", "import /tmp/b.jpg", "gallery"}));
    document.log.clear();
    frame->ImportThemeAssets(false);
    frame->ImportDroppedFiles({"/tmp/c.wav"}, true);
    EXPECT_EQ(document.log, (std::vector<std::string>{"import assets 1", "import dropped 1"}));
    frame->SetOpenDocument(nullptr);
}

TEST_F(StartedApp, AssetMessagesReachTheOpenDocumentOnlyWithAnItem)
{
    TourDocument document;
    kvp::SendPrivateMessage(frame, {KVAppIds::kMsgRemoveAssetSource, 0, 5});  // no document: nothing
    frame->SetOpenDocument(&document);
    kvp::SendPrivateMessage(frame, {KVAppIds::kMsgUpdateAssetFromSource, 0, {}});
    kvp::SendPrivateMessage(frame, {KVAppIds::kMsgRemoveAssetSources, 0, 5});
    EXPECT_EQ(document.log, std::vector<std::string>{"message 1645"});
    frame->SetOpenDocument(nullptr);
}

TEST_F(StartedApp, ClosingAsksTheOpenDocumentsAndCancelKeepsTheFrameOpen)
{
    auto docTemplate = std::make_unique<kvp::DocTemplate>([] { return std::make_unique<kvp::Document>(); },
                                                          [](kvp::Document&) { return nullptr; });
    kvp::DocTemplate* templatePointer = docTemplate.get();
    app.SetDocTemplate(std::move(docTemplate));
    kvp::Document* document = templatePointer->OpenDocumentFile("/tmp/tour.kvos");
    ASSERT_TRUE(document);
    document->SetModifiedFlag();
    {
        kvp::ModalAnswerer cancel([](QDialog&) { return kvp::kIdCancel; });
        EXPECT_FALSE(frame->close());
        EXPECT_TRUE(frame->isVisible());
    }
    kvp::ModalAnswerer discard([](QDialog&) { return kvp::kIdNo; });
    frame->RouteCommand(KVAppIds::kAppExit);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(templatePointer->GetDocuments().empty());
}

TEST(ShutDownTest, ExitAfterNoOrFailedStartUpIsSafe)
{
    KVOstrandApp never;
    EXPECT_EQ(never.ExitInstance(), 0);
    KVOstrandApp failed;
    EXPECT_FALSE(failed.InitInstance({"--register"}));
    EXPECT_EQ(failed.ExitInstance(), 0);
    EXPECT_EQ(failed.GetMainFrame(), nullptr);
}

} // namespace
