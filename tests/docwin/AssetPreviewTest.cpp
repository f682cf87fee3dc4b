// The theme asset preview: every asset of the sample theme previews, one that cannot be placed
// says which and leaves the others working, and the progress veil covers what is still to come.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QImage>
#include <chrono>
#include <functional>
#include <thread>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/ui/KVAppThemeAssetPreviewWindow.h"
#include "document/ui/KVAppThemeAssetWindow.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "platform/ui/CommandUI.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

void Walk(KVOAsset& asset, const std::function<void(KVOAsset&)>& visit)
{
    visit(asset);
    KVOAssetList& children = asset.GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;)
        if (KVOAsset* child = children.GetNextAsset(pos))
            Walk(*child, visit);
}

TEST(AssetPreviewDrawingTest, PicturesFitWithTheirProportions)
{
    struct Case {
        int cw, ch, w, h;
        QSize drawn;
    };
    const Case cases[] = {
        {400, 300, 800, 600, {400, 300}}, {400, 100, 800, 600, {133, 100}}, {300, 400, 800, 600, {300, 225}},
        {400, 300, 0, 600, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVAppThemeAssetPreviewWindow::FitPicture(c.cw, c.ch, c.w, c.h), c.drawn) << c.cw << "x" << c.ch;
}

TEST(AssetPreviewDrawingTest, TheVeilCoversTheColumnsStillToCome)
{
    QImage picture(300, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QImage bar(300, 4, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::black);
    KVAppThemeAssetPreviewWindow::PaintProgressVeil(picture, bar, 40);
    // 40 percent of 300 columns: 0 to 120 uncovered, 121 on covered at 192/255.
    EXPECT_EQ(picture.pixelColor(0, 2), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(120, 2), QColor(Qt::white));
    for (int x : {121, 200, 299}) {
        const int grey = picture.pixelColor(x, 2).red();
        EXPECT_NEAR(grey, 255 - 192, 2) << x;
    }
}

class AssetPreviewTest : public DocWindowsTest {};
using Preview = KVAppThemeAssetPreviewWindow;

TEST_F(AssetPreviewTest, EveryAssetOfTheSampleThemePreviewsAndABrokenOneSaysSo)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOAssetTheme* theme = tour->GetDocument().GetTheme();
    ASSERT_NE(theme, nullptr);
    KVAppThemeAssetWindow pane;
    pane.resize(320, 272);
    pane.show();
    pane.SetAsset(theme);
    KVAppThemeAssetPreviewWindow& preview = *pane.GetPreview();
    ASSERT_NE(preview.GetRenderer(), nullptr);
    EXPECT_EQ(preview.height(), 240);
    // Assets preview as a playing tour shows them; the theme's thumbnails as an edited one.
    EXPECT_TRUE(preview.GetRenderer()->IsPlayingPresentation());
    ASSERT_NE(theme->GetPreviewRenderer(), nullptr);
    EXPECT_FALSE(theme->GetPreviewRenderer()->IsPlayingPresentation());

    std::vector<KVOAsset*> clips;
    int placed = 0;
    Walk(*theme, [&](KVOAsset& asset) {
        const bool fresh = preview.RebuildPreview(&asset);
        EXPECT_TRUE(fresh || &asset == preview.GetShownAsset());
        EXPECT_TRUE(preview.GetFailure().IsEmpty()) << preview.GetFailure().ToUtf8();
        placed += preview.GetShownClip() ? 1 : 0;
        if (asset.GetKind() == 6 && preview.GetShownClip())
            clips.push_back(&asset);
    });
    EXPECT_GT(placed, 0) << "the sample theme has assets that stand on the stage";
    EXPECT_FALSE(preview.RebuildPreview(preview.GetShownAsset())) << "the asset shown changes nothing";

    ASSERT_FALSE(clips.empty());
    KVOAsset& broken = *clips.front();
    const KVString linkage = broken.GetLinkageName();
    broken.SetLinkageName(KVString(u"NoSuchCharacter"));
    ASSERT_TRUE(preview.RebuildPreview(&broken));
    EXPECT_EQ(preview.GetShownClip(), nullptr);
    EXPECT_NE(preview.GetFailure().ToUtf8().find(broken.GetName().ToUtf8()), std::string::npos)
        << preview.GetFailure().ToUtf8();
    QImage shot(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.render(&shot);  // paints the message without failing
    broken.SetLinkageName(linkage);

    // The next asset shows as before.
    preview.RebuildPreview(nullptr);
    ASSERT_TRUE(preview.RebuildPreview(&broken));
    EXPECT_NE(preview.GetShownClip(), nullptr);
    EXPECT_TRUE(preview.GetFailure().IsEmpty());
}

TEST_F(AssetPreviewTest, ActorActionsRunFromTheToolbarAndTheRemovedActorComesBack)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOAssetTheme* theme = tour->GetDocument().GetTheme();
    KVAppThemeAssetWindow pane;
    pane.resize(320, 272);
    pane.SetAsset(theme);
    Preview& preview = *pane.GetPreview();
    KVOAsset* actor = nullptr;
    Walk(*theme, [&](KVOAsset& asset) {
        if (!actor && asset.GetKind() == 2 && preview.RebuildPreview(&asset) &&
            preview.HasActorFunction(KVString(u"KVRemoveActor")))
            actor = &asset;
    });
    ASSERT_NE(actor, nullptr) << "the sample theme has an actor with a remove action";
    const auto enabled = [&](uint32_t id) {
        kvp::CommandUI state;
        state.id = id;
        preview.RouteUpdate(state);
        return state.enabled.value_or(false);
    };
    for (uint32_t id : {Preview::kPreviewAddActor, Preview::kPreviewRemoveActor, Preview::kPreviewExchange,
                        Preview::kPreviewAddContent, Preview::kClearPreview})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(Preview::kImportMediaAsset)) << "no palette takes imported media yet";

    const auto position = [&] {
        KVRenderActionObject x, y;
        preview.GetShownClip()->GetPropertyByIndex(0, x);
        preview.GetShownClip()->GetPropertyByIndex(1, y);
        return std::pair(x.AsNumber(8), y.AsNumber(8));
    };
    const auto home = position();
    ASSERT_TRUE(preview.RouteCommand(Preview::kPreviewRemoveActor));
    EXPECT_TRUE(preview.GetState() & Preview::kActionRunning);
    EXPECT_FALSE(enabled(Preview::kPreviewRemoveActor)) << "one action at a time";
    // The theme's clock runs until the actor reports the end of its action.
    KVPresentationRenderer& renderer = *preview.GetRenderer();
    uint64_t now = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    for (int step = 0; step < 200 && (preview.GetState() & Preview::kActionRunning); ++step)
        renderer.Tick(now += 50, true);
    ASSERT_FALSE(preview.GetState() & Preview::kActionRunning);
    EXPECT_EQ(preview.GetShownClip(), nullptr) << "the removed actor is off the stage";
    preview.OnTimer(Preview::kReplaceTimer);
    ASSERT_NE(preview.GetShownClip(), nullptr) << "and back after the pause";
    EXPECT_EQ(position(), home) << "where it stood";
    EXPECT_FALSE(preview.GetState() & Preview::kActionRunning) << "placed again without its add action";

    // The custom actions are offered in turn, wrapping round, and the toolbar names the next one.
    KVOAsset* first = preview.GetCurrentCustomAction();
    ASSERT_NE(first, nullptr);
    const KVString tooltip = pane.GetToolBar()->GetTooltip(Preview::kPreviewNextCustomAction);
    EXPECT_NE(tooltip.ToUtf8().find(first->GetName().ToUtf8()), std::string::npos) << tooltip.ToUtf8();
    std::vector<KVOAsset*> offered;
    for (int i = 0; i < 8 && (offered.empty() || preview.GetCurrentCustomAction() != first); ++i) {
        offered.push_back(preview.GetCurrentCustomAction());
        preview.NextCustomAction();
    }
    EXPECT_EQ(preview.GetCurrentCustomAction(), first) << offered.size() << " custom actions, then the first again";
}

TEST_F(AssetPreviewTest, AnActorIsDraggedOnlyOnceThePointerMovesMoreThanThreePixels)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOAssetTheme* theme = tour->GetDocument().GetTheme();
    Preview preview;
    preview.resize(320, 240);
    preview.SetAsset(theme);
    QPoint on;
    Walk(*theme, [&](KVOAsset& asset) {
        if (!on.isNull() || asset.GetKind() != 2 || !preview.RebuildPreview(&asset) || !preview.GetShownClip())
            return;
        preview.GetRenderer()->RedrawAll();
        for (int y = 4; y < 240 && on.isNull(); y += 4)
            for (int x = 4; x < 320 && on.isNull(); x += 4)
                if (preview.ActorAt(QPoint(x, y)))
                    on = QPoint(x, y);
    });
    ASSERT_FALSE(on.isNull()) << "an actor stands on the preview stage";
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&preview, &event);
    };
    send(QEvent::MouseButtonPress, on, Qt::LeftButton);
    EXPECT_TRUE(preview.GetState() & Preview::kPressedOnObject);
    send(QEvent::MouseMove, on + QPoint(3, -3), Qt::LeftButton);
    EXPECT_FALSE(preview.GetState() & Preview::kDragging) << "three pixels are not a drag";
    send(QEvent::MouseMove, on + QPoint(0, 4), Qt::LeftButton);
    EXPECT_TRUE(preview.GetState() & Preview::kDragging) << "four are";
    send(QEvent::MouseMove, on + QPoint(20, 10), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, on + QPoint(20, 10), Qt::NoButton);
    EXPECT_FALSE(preview.GetState() & (Preview::kDragging | Preview::kPressedOnObject));
}

TEST_F(AssetPreviewTest, ATourAtItsLayoutPointDoesWithoutTheActorButtons)
{
    const auto& commands = KVAppThemeAssetWindow::ToolBarCommands();
    KVAppThemeAssetWindow full;
    EXPECT_EQ(full.GetToolBar()->actions().size(), static_cast<qsizetype>(commands.size()));
    m_app->SetDocumentFlags(m_app->GetDocumentFlags() | 1);
    KVAppThemeAssetWindow reduced;
    const QList<QAction*> left = reduced.GetToolBar()->actions();
    EXPECT_EQ(left.size(), static_cast<qsizetype>(commands.size()) - KVAppThemeAssetWindow::kLayoutPointButtons);
    EXPECT_FALSE(left.contains(reduced.GetToolBar()->FindCommand(Preview::kPreviewAddActor)));
    EXPECT_FALSE(left.contains(reduced.GetToolBar()->FindCommand(Preview::kPreviewNextCustomAction)));
    EXPECT_NE(reduced.GetToolBar()->FindCommand(Preview::kClearPreview), nullptr);
    m_app->SetDocumentFlags(m_app->GetDocumentFlags() & ~1u);
}

TEST_F(AssetPreviewTest, EveryToolbarButtonShowsAPictureOfItsOwnAndItsLabelAsTooltip)
{
    KVAppThemeAssetWindow pane;
    KVAppIntegratedToolBar* bar = pane.GetToolBar();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    std::vector<QImage> pictures;
    for (const uint32_t id : KVAppThemeAssetWindow::ToolBarCommands()) {
        if (id == 0)
            continue;
        QAction* action = bar->FindCommand(id);
        ASSERT_NE(action, nullptr) << id;
        const QImage picture = action->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << id << " has no picture";
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << id << " shares a picture";
        pictures.push_back(picture);
        EXPECT_EQ(action->toolTip().toStdString(), bar->GetTooltip(id).ToUtf8()) << id;
    }
}

TEST_F(AssetPreviewTest, ProgressFromTheWorkerReachesTheWindowOnTheUiThread)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeAssetPreviewWindow preview;
    preview.resize(200, 150);
    preview.SetAsset(tour->GetDocument().GetTheme());
    std::thread worker([&] { preview.OnSourceProgress(40); });
    worker.join();
    EXPECT_EQ(preview.GetImportProgress(), 40);
    Drain();  // the report's repaint runs on this thread
    preview.SetAsset(nullptr);
    EXPECT_EQ(preview.GetRenderer(), nullptr);
}

TEST_F(AssetPreviewTest, ThePreviewFollowsTheThemesBackground)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOAssetTheme* theme = tour->GetDocument().GetTheme();
    Preview preview;
    preview.resize(200, 150);
    preview.SetAsset(theme);
    theme->SetBackgroundColor(0x336699FF);
    EXPECT_EQ(preview.GetRenderer()->GetBackgroundColor(), 0x336699FFu);
    preview.SetAsset(nullptr);
    theme->SetBackgroundColor(0x112233FF);  // no longer heard
}

} // namespace
} // namespace kvtest
