// The theme's aspects as the presentation model's aspect class: the default aspect's extents,
// stage size, fitting, and the preview player following the default aspect.
#include <gtest/gtest.h>

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/model/assets/TestThemeMovie.h"
#include "tests/support/ArchiveBytes.h"

namespace {

class ThemeAspectTest : public kvtest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        // The theme's own movie: the root timeline that registers the actor classes.
        m_theme = kvtest::LoadThemeOfRootMovie();
        ASSERT_TRUE(m_theme);
    }

    KVRef<KVOAssetTheme> m_theme;
};

TEST_F(ThemeAspectTest, TheDefaultAspectIsAPresentationAspectThatSizesThePreviewPlayer)
{
    KVPresentationAspect* aspect = m_theme->GetDefaultAspect();
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->GetName(), u"4:3 TV Standard");
    EXPECT_EQ(aspect->GetWidth(), 16000);
    EXPECT_EQ(aspect->GetHeight(), 12000);
    ASSERT_NE(m_theme->GetPreviewRenderer(), nullptr);
    EXPECT_EQ(m_theme->GetPreviewRenderer()->GetFrameRect(), KVRect(0, 0, 16000, 12000));
    EXPECT_EQ(m_theme->GetPreviewRenderer()->GetViewRect(), KVRect(0, 0, 256, 192));
}

TEST_F(ThemeAspectTest, StageSizeAndFittingFollowTheDefaultAspect)
{
    struct Case {
        int32_t width, height;  // stage pixels
        KVPoint fitIn;
        KVPoint fitted;
        KVRect view;
    };
    const Case cases[] = {
        {1280, 720, {400, 400}, {400, 225}, KVRect(0, 0, 256, 144)},
        {600, 800, {300, 300}, {225, 300}, KVRect(0, 0, 192, 256)},
        {800, 600, {100, 50}, {66, 50}, KVRect(0, 0, 256, 192)},
    };
    for (const Case& c : cases) {
        m_theme->SetStageSize(c.width, c.height);
        KVPresentationAspect* aspect = m_theme->GetDefaultAspect();
        EXPECT_EQ(aspect->GetWidth(), c.width * 20);
        EXPECT_EQ(aspect->GetHeight(), c.height * 20);
        EXPECT_EQ(m_theme->FitToDefaultAspect(c.fitIn), c.fitted) << c.width << "x" << c.height;
        // The aspect's size notification refits the preview player.
        EXPECT_EQ(m_theme->GetPreviewRenderer()->GetFrameRect(), KVRect(0, 0, c.width * 20, c.height * 20));
        EXPECT_EQ(m_theme->GetPreviewRenderer()->GetViewRect(), c.view) << c.width << "x" << c.height;
    }
}

TEST_F(ThemeAspectTest, WithoutADefaultAspectTheSizeStaysAsGiven)
{
    KVRef<KVOAssetTheme> bare(new KVOAssetTheme);
    bare->EnableUndo();
    EXPECT_EQ(bare->GetDefaultAspect(), nullptr);
    EXPECT_EQ(bare->FitToDefaultAspect(KVPoint(123, 45)), KVPoint(123, 45));
    bare->SetStageSize(640, 480);
    EXPECT_FALSE(bare->RefitPreviewRenderer());
}

TEST_F(ThemeAspectTest, ThePreviewInterfaceSizesTheThumbnailNotThePaneWords)
{
    m_theme->SetPreviewPaneSize(1, 310);
    KVPreviewObject& preview = *m_theme;
    preview.RequestPreviewSize(64, 48);
    EXPECT_EQ(preview.GetPreviewWidth(), 64);
    EXPECT_EQ(preview.GetPreviewHeight(), 48);
    EXPECT_EQ(m_theme->GetPreviewPaneSize(0), -1);
    EXPECT_EQ(m_theme->GetPreviewPaneSize(1), 310);
}

} // namespace
