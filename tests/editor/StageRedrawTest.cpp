// The stage shows the tour as it is after edits that change the stop under it: what is drawn equals
// what a fresh drawing of the same stop gives.
#include <gtest/gtest.h>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/settings/KVThemeCatalog.h"
#include "editor/KVStageCommandIds.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "core/pixels/KVMemoryDIB.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageRedrawTest : public StageTest {
protected:
    // True when the picture has more than one colour.
    static bool ShowsSomething(const QImage& picture)
    {
        const QRgb first = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                if (picture.pixel(x, y) != first)
                    return true;
        return false;
    }
};

TEST_F(StageRedrawTest, DeletingAStopDrawsTheStopThatTakesItsPlace)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    KVPresentationPoint* doomed = Tour().GetCurrentPoint();
    ASSERT_NE(doomed, nullptr);
    View().OnDeleteScene(doomed);
    ASSERT_NE(Tour().GetCurrentPoint(), doomed);
    const QImage shown = StagePixels();
    EXPECT_TRUE(ShowsSomething(shown)) << "the stage is not left blank";
    View().RefreshStage(true);
    EXPECT_EQ(StagePixels(), shown) << "the stage shows the stop now current";
}

TEST_F(StageRedrawTest, ATourFilledFromTheThemesSampleShowsItOnTheThemesCanvasColour)
{
    // As Apply Theme binds it: the theme's starting tour replaces the tour.
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    ASSERT_TRUE(m_document->LoadThemeFile(entry.filePath, entry.info.themeId, true, true));
    View().OnPresentationChanged();
    const uint32_t canvas = m_document->GetTheme()->GetBackgroundColor();
    const QColor expected(canvas >> 24, (canvas >> 16) & 0xFF, (canvas >> 8) & 0xFF);
    ASSERT_NE(expected, QColor(Qt::black)) << "the sample theme's canvas is light";
    const QImage painted = Painted();
    const KVRect stage = View().GetStageRect();
    EXPECT_EQ(QColor(painted.pixel(stage.left + 3, stage.top + 3)), expected) << "the stage is not black";
    EXPECT_EQ(QColor(painted.pixel(stage.right - 4, stage.bottom - 4)), expected);
    // Every variation of the sample has the canvas colour.
    KVPresentationLayoutList* layouts = Tour().GetLayoutList();
    ASSERT_NE(layouts, nullptr);
    ASSERT_GE(layouts->GetCount(), 2);
    for (KVPOSITION pos = layouts->GetHeadPosition(); pos;)
        EXPECT_EQ(layouts->GetNextLayout(pos)->GetBackgroundColor(), canvas);
}

TEST_F(StageRedrawTest, AStageOfAnotherAspectIsDrawnWholeAtItsNewSize)
{
    // The stage of a tour switched to 16:9 is placed anew and shown at once: no part of the 4:3
    // picture (a stale half, a strip the engine never drew) is left, before any stop is chosen.
    KVPresentationAspect wide;
    wide.SetSize(16000, 9000);
    Tour().SetAspect(wide);
    const KVPoint size = m_document->GetStageSize();
    ASSERT_EQ(size.x * 9, size.y * 16) << "the tour is 16:9 now";
    const KVRect old = View().GetStageRect();
    const int top = old.top + (old.Height() - size.y) / 2;
    m_document->SetStageRect(KVRect(old.left, top, old.left + size.x, top + size.y));
    m_stageHost.InvalidateStage();
    const QImage shown = Painted();
    View().RefreshStage(true);
    const QImage fresh = Painted();
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_EQ(shown, fresh) << "the stage shows what a fresh drawing of its stop gives";
    EXPECT_EQ(m_document->GetRenderer()->GetRasterizer().GetOutput().GetHeight(), size.y);
}

} // namespace
} // namespace kvtest
