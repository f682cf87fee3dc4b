// The theme asset preview: every asset of the sample theme previews, one that cannot be placed
// says which and leaves the others working, and the progress veil covers what is still to come.
#include <QImage>
#include <functional>
#include <thread>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/ui/KVAppThemeAssetPreviewWindow.h"
#include "document/ui/KVAppThemeAssetWindow.h"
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

} // namespace
} // namespace kvtest
