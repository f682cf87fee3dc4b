// A sample tour's gallery in its frame: the theme keeps its actors in its actor folder itself,
// and the actor palette shows each of them as a cell with a picture of the actor.
#include <QDockWidget>
#include <QImage>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/base/KVOAsset.h"
#include "document/ui/KVAppThemeFrame.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewRenderer.h"
#include "panes/KVAppPreviewWindow.h"
#include "panes/KVDroppedFiles.h"
#include "assets/theme/KVOAssetTheme.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

class GalleryPicturesTest : public DocWindowsTest {};

// Pixels of the picture that are not see-through.
int DrawnPixels(const QImage& picture)
{
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    return drawn;
}

TEST_F(GalleryPicturesTest, TheActorPaletteShowsEachActorWithItsPicture)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(tour->GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    ASSERT_NE(gallery, nullptr);
    Drain();
    KVAppPreviewRenderer::Shared().WaitIdle();
    Drain();
    KVAppGalleryTabbedPalette* actors = gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kActors);
    // The actors lie in the folder itself: one tab of the folder's own, no tab per actor.
    ASSERT_EQ(actors->count(), 1);
    KVAppPreviewPaletteWindow* page = actors->GetCategoryWindow(0);
    ASSERT_EQ(page->GetCellCount(), 3);
    std::vector<std::string> names;
    for (int i = 0; i < page->GetCellCount(); ++i) {
        KVAppPreviewWindow* cell = page->GetCell(i);
        ASSERT_NE(cell->GetPreviewObject(), nullptr);
        names.push_back(cell->GetPreviewObject()->GetName().ToUtf8());
        EXPECT_EQ(cell->GetPicture().size(), cell->size()) << names.back();
        EXPECT_GT(DrawnPixels(cell->GetPicture()), cell->width() * cell->height() / 20)
            << names.back() << " shows a picture of the actor";
    }
    // In the order the theme file stores them.
    EXPECT_EQ(names, (std::vector<std::string>{"Point", "Picture", "Title"}));
}

TEST_F(GalleryPicturesTest, AnImportedPictureShowsInTheTourMedia)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 60));
    const std::string path = (m_folder / "green.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(tour->GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    ASSERT_NE(gallery, nullptr);
    KVAppGalleryTabbedPalette* media = gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kTourMedia);
    {
        // As the tour media palette imports files dropped on its category.
        KVImportCategoryScope into(*tour->GetDocument().GetTheme(), media->GetImportFolder());
        tour->ImportDroppedFiles({path}, false);
    }
    for (int i = 0; i < 3; ++i) {
        Drain();
        KVAppPreviewRenderer::Shared().WaitIdle();
    }
    KVAppPreviewPaletteWindow* page = media->GetCategoryWindow(media->currentIndex());
    ASSERT_EQ(page->GetCellCount(), 1) << media->tabText(media->currentIndex()).toStdString();
    const QImage& shown = page->GetCell(0)->GetPicture();
    ASSERT_FALSE(shown.isNull()) << "the cell shows a picture of the import";
    // The picture is kept as JPEG: its colour may move by a step.
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_NEAR(centre.red(), 20, 2);
    EXPECT_NEAR(centre.green(), 160, 2);
    EXPECT_NEAR(centre.blue(), 60, 2);
}

TEST_F(GalleryPicturesTest, AnImportedSoundJoinsItsCategoryOnceConverted)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    // One second of a tone.
    const std::filesystem::path path = m_folder / "tone.wav";
    {
        const uint32_t rate = 22050;
        std::vector<int16_t> samples(rate);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&out](uint32_t v) { for (int b = 0; b < 4; ++b) out.put(static_cast<char>(v >> (8 * b))); };
        auto u16 = [&out](uint16_t v) { out.put(static_cast<char>(v)); out.put(static_cast<char>(v >> 8)); };
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        out.write("data", 4);
        u32(bytes);
        for (int16_t sample : samples)
            u16(static_cast<uint16_t>(sample));
    }
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(tour->GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    ASSERT_NE(gallery, nullptr);
    KVAppGalleryTabbedPalette* media = gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kTourMedia);
    int sounds = -1;
    for (int tab = 0; tab < media->count(); ++tab)
        if (media->tabText(tab) == "Sounds")
            sounds = tab;
    ASSERT_GE(sounds, 0);
    {
        KVImportCategoryScope into(*tour->GetDocument().GetTheme(), media->GetCategory(sounds));
        tour->ImportDroppedFiles({path.string()}, false);
    }
    // The sound converts on a worker; the frame's panes take it over into the category it was
    // imported into.
    KVAppPreviewPaletteWindow* page = nullptr;
    for (int wait = 0; wait < 100; ++wait) {
        Drain();
        for (int tab = 0; tab < media->count(); ++tab)
            if (media->tabText(tab) == "Sounds" && media->GetCategoryWindow(tab)->GetCellCount() == 1)
                page = media->GetCategoryWindow(tab);
        if (page)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(page, nullptr) << "the converted sound shows in the category it was imported into";
    EXPECT_NE(page->GetCell(0)->GetPreviewObject()->GetName().Find(u"tone"), -1);
}

} // namespace
} // namespace kvtest
