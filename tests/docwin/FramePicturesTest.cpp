// Pictures of the tour frame in its modes and of the theme selection, drawn offscreen and compared
// with golden images.
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <cstring>

#include "core/pixels/KVMemoryDIB.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeSelectionView.h"
#include "document/ui/KVAppThemeView.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "document/settings/KVThemeCatalog.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/support/GoldenImage.h"

namespace kvtest {
namespace {

class FramePicturesTest : public DocWindowsTest {
protected:
    // The widget as drawn, without letting timers run (a playing stage would change it).
    static void ExpectPicture(QWidget& widget, const std::string& name)
    {

        QCoreApplication::sendPostedEvents();
        const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        KVMemoryDIB dib;
        ASSERT_TRUE(dib.Create(picture.width(), picture.height(), 32));
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(dib.GetBits() + static_cast<size_t>(picture.height() - 1 - y) * dib.GetStride(),
                        picture.constScanLine(y), static_cast<size_t>(picture.width()) * 4);
        ExpectMatchesGolden(dib, OW_DOCWIN_GOLDEN_DIR, name);
    }
};

TEST_F(FramePicturesTest, TheFrameInEachMode)
{
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeFrame& frame = *tour->GetFrame();
    frame.resize(480, 320);
    frame.show();
    ExpectPicture(frame, "frame-select-theme.png");

    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    ASSERT_TRUE(tour->ApplyTheme(entry.filePath, entry.info.themeId));
    ExpectPicture(frame, "frame-property-info.png");
    struct Case {
        int mode;
        const char* picture;
    };
    for (const Case& c : {Case{11, "frame-presentation.png"}, Case{12, "frame-publish.png"}}) {
        SCOPED_TRACE(c.mode);
        frame.SwitchMode(c.mode);
        // The stage as the next frame would draw it, the player standing still.
        KVPresentationRenderer& renderer = *tour->GetDocument().GetRenderer();
        ASSERT_TRUE(renderer.GetFlags() & KVRenderer::kPaused) << "a stage not playing stands still";
        renderer.RedrawAll();
        renderer.Tick(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()), true);
        ExpectPicture(frame, c.picture);
    }
}

TEST_F(FramePicturesTest, TheThemeSelection)
{
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    auto* view = dynamic_cast<KVAppThemeSelectionView*>(tour->GetTabView()->GetTabView(KVAppThemeView::kThemeSelectionTab));
    ASSERT_NE(view, nullptr);
    view->setParent(nullptr);
    view->resize(420, 300);
    view->show();
    ExpectPicture(*view, "theme-selection.png");
    view->setParent(tour->GetTabView());
}

} // namespace
} // namespace kvtest
