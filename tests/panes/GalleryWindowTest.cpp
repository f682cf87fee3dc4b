// The gallery on a sample tour's theme: the three palettes, the buttons, the layout switch.
#include <QApplication>
#include <QRadioButton>
#include <QSplitter>

#include "assets/theme/KVOAssetTheme.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppGalleryWindow.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

class GalleryWindowTest : public kvtest::DocumentTest {};

TEST_F(GalleryWindowTest, PalettesButtonsAndLayouts)
{
    auto document = NewTour();
    KVAppGalleryWindow gallery;
    gallery.resize(800, 300);
    gallery.show();
    gallery.SetTheme(document->GetTheme());
    KVAppGalleryPaletteWindow* palettes = gallery.GetPaletteWindow();
    EXPECT_GT(palettes->GetPalette(KVAppGalleryPaletteWindow::kTourMedia)->count(), 0) << "the tour's media categories";
    EXPECT_TRUE(palettes->GetPalette(KVAppGalleryPaletteWindow::kTourMedia)->IsEditable());
    EXPECT_FALSE(palettes->GetPalette(KVAppGalleryPaletteWindow::kActors)->IsEditable());

    gallery.GetButton(KVAppGalleryPaletteWindow::kTourMedia)->click();
    EXPECT_EQ(palettes->GetShownPalette(), KVAppGalleryPaletteWindow::kTourMedia);
    EXPECT_TRUE(palettes->GetPalette(KVAppGalleryPaletteWindow::kTourMedia)->isVisibleTo(palettes));
    EXPECT_FALSE(palettes->GetPalette(KVAppGalleryPaletteWindow::kActors)->isVisibleTo(palettes));

    // Wide to tall switches only past a tenth, and back only past a tenth the other way.
    struct Step {
        QSize size;
        bool sideBySide;
    };
    const Step steps[] = {{{400, 430}, true}, {{400, 450}, false}, {{430, 400}, false}, {{450, 400}, true}};
    for (const Step& step : steps) {
        gallery.resize(step.size);
        EXPECT_EQ(gallery.IsSideBySide(), step.sideBySide) << step.size.width() << "x" << step.size.height();
    }
    gallery.SetTheme(nullptr);
    EXPECT_EQ(palettes->GetPalette(KVAppGalleryPaletteWindow::kTourMedia)->count(), 0);
}

// Side by side or stacked, in a small window or at a large scale, no palette button's label is
// cut and the palettes start beyond the buttons.
TEST_F(GalleryWindowTest, TheButtonsLabelsAreNeverCut)
{
    KVAppGalleryWindow gallery;
    for (const QSize size : {QSize(700, 300), QSize(300, 180), QSize(300, 600)}) {
        gallery.resize(size);
        gallery.show();
        QApplication::processEvents();
        const QSplitter* splitter = gallery.findChild<QSplitter*>();
        for (int i = 0; i < 3; ++i) {
            const QRadioButton* button = gallery.GetButton(i);
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + std::to_string(i));
            EXPECT_GE(button->width(), std::min(button->sizeHint().width(), size.width() - 10));
            if (splitter->orientation() == Qt::Horizontal)
                EXPECT_GE(splitter->x(), button->geometry().right());
            else
                EXPECT_GE(splitter->y(), button->geometry().bottom());
        }
    }
}

TEST_F(GalleryWindowTest, EachThemeReopensWithItsPaletteAndPreviewSize)
{
    auto document = NewTour();
    {
        KVAppGalleryWindow gallery;
        gallery.resize(900, 300);
        gallery.show();
        gallery.SetTheme(document->GetTheme());
        gallery.ShowPaletteIndex(KVAppGalleryPaletteWindow::kThemeMedia);
        gallery.SetPreviewExtent(250);
        gallery.findChild<QSplitter*>()->splitterMoved(250, 1);
        gallery.SetTheme(nullptr);
        EXPECT_EQ(gallery.GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kThemeMedia)->count(), 0);
    }
    KVAppGalleryWindow reopened;
    reopened.resize(900, 300);
    reopened.show();
    reopened.SetTheme(document->GetTheme());
    EXPECT_EQ(reopened.GetPaletteWindow()->GetShownPalette(), KVAppGalleryPaletteWindow::kThemeMedia);
    EXPECT_TRUE(reopened.GetButton(KVAppGalleryPaletteWindow::kThemeMedia)->isChecked());
    EXPECT_EQ(reopened.GetPreviewExtent(), 250);
}

TEST_F(GalleryWindowTest, AtTheLayoutPointTheActorsPaletteIsNeverShown)
{
    auto document = NewTour();
    KVAppGalleryWindow gallery;
    gallery.resize(300, 600);
    gallery.show();
    gallery.SetLayoutPointMode(true);
    gallery.SetTheme(document->GetTheme());
    KVAppGalleryPaletteWindow* palettes = gallery.GetPaletteWindow();
    EXPECT_FALSE(gallery.GetButton(KVAppGalleryPaletteWindow::kActors)->isVisibleTo(&gallery));
    EXPECT_EQ(gallery.GetButton(KVAppGalleryPaletteWindow::kThemeMedia)->y(), 5);
    EXPECT_EQ(gallery.GetButton(KVAppGalleryPaletteWindow::kTourMedia)->y(), 33);
    EXPECT_EQ(gallery.findChild<QSplitter*>()->y(), KVAppGalleryWindow::kLayoutPointBandHeight);
    gallery.ShowPaletteIndex(KVAppGalleryPaletteWindow::kActors);
    EXPECT_EQ(palettes->GetShownPalette(), KVAppGalleryPaletteWindow::kTourMedia);
    EXPECT_EQ(palettes->GetPalette(KVAppGalleryPaletteWindow::kActors)->count(), 0) << "never filled";
}

} // namespace
