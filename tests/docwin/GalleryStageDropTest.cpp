// An actor of a sample tour's gallery dropped on the stage of its frame: the stop gets the actor
// in one undo step, and the stage shows it (the theme may give the actor a display name of its
// own, which names no symbol the stage could attach); saved and opened again, the tour keeps the
// stop's picture and saves to the same bytes, also after it was played.
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <fstream>
#include <iterator>
#include <QImage>
#include <QAction>
#include <QMimeData>
#include <QRadioButton>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeAssetPreviewWindow.h"
#include "document/ui/KVAppThemeAssetWindow.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "panes/KVDroppedFiles.h"
#include "assets/theme/KVOAssetTheme.h"
#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationPlayState.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

class GalleryStageDropTest : public DocWindowsTest {
protected:
    // Saves the tour and opens a copy of its file over it as the start page and File > Open do:
    // the reopened tour (null when it did not open), the bytes saved and the copy's path.
    KVAppThemeDoc* SaveAndReopen(KVAppThemeDoc& tour, std::string& saved, std::filesystem::path& copy);
    // The tour's stage with the gallery's title actor dropped on a stop of its own; null when
    // any of it failed.
    KVAppThemeSampleView* StageWithTitle(KVAppThemeDoc& tour);
    // A picture imported into the tour media as their palette imports a file dropped on it; null
    // when the import failed.
    KVOAsset* ImportGreenPicture(KVAppThemeDoc& tour);
    // The theme's picture card dropped on the stage's current stop, and the picture (when given)
    // dropped into the card's picture; whether the stage took both.
    static bool DropCardWithPicture(KVAppThemeDoc& tour, KVAppThemeSampleView& stage, KVOAsset* picture);
    static void PlayAndStop(KVAppThemeSampleView& stage, uint32_t play, int milliseconds);
    // Saves the tour, opens it again, and expects it unmodified and saving to the same bytes.
    void ExpectReopenedSavesTheSameBytes(KVAppThemeDoc& tour, const char* what);
};

// Pixels of the stage area that differ between two pictures of the view.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    return changed;
}

TEST_F(GalleryStageDropTest, ANewTourOpensOnAScenethatTakesActorsAndTheActsOwnStopSaysWhyItTakesNone)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = ShowStage(*tour);
    ASSERT_NE(stage, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    EXPECT_NE(static_cast<KVPresentationPoint*>(presentation.GetCurrentLayout()), presentation.GetCurrentPoint())
        << "a new tour opens on its first scene, not on its act's own stop";
    EXPECT_FALSE(stage->IsAtActOwnStop());

    KVOAsset* title = GalleryTitleActor(*tour);
    ASSERT_NE(title, nullptr);
    QMimeData payload;
    const uint32_t handle = MakeDragPayload(*title, payload);
    const KVRect r = stage->GetStageRect();
    const KVPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(stage->OnDragEnter(payload, 0, at), KVAppThemeSampleView::kDropCopy);
    EXPECT_TRUE(stage->OnDrop(payload, KVAppThemeSampleView::kDropCopy, at));
    Drain();
    EXPECT_EQ(presentation.GetCurrentPoint()->GetActionList()->GetCount(), 1) << "the first actor is placed";

    // Go To Beginning reaches the act's own stop: no actor goes there, and the stage says so.
    ASSERT_TRUE(stage->RouteCommand(33642));
    Drain();
    ASSERT_TRUE(stage->IsAtActOwnStop());
    EXPECT_EQ(stage->OnDragEnter(payload, 0, at), KVAppThemeSampleView::kDropNone);
    stage->OnDragLeave();
    kvp::ProcessDragRegistry().Revoke(handle);
    const QImage shown = stage->grab().toImage();
    int hint = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            hint += shown.pixel(x, y) == qRgb(255, 250, 215) ? 1 : 0;
    EXPECT_GT(hint, r.Width() * 10) << "the stage shows why nothing can be placed here";
}

TEST_F(GalleryStageDropTest, AGalleryActorDroppedOnTheStageShowsThere)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = ShowStageWithAStop(*tour);
    ASSERT_NE(stage, nullptr) << "a shown stage with a stop for actors to go on";

    KVOAsset* title = GalleryTitleActor(*tour);
    ASSERT_NE(title, nullptr);
    const KVRect r = stage->GetStageRect();
    const QRect area(r.left, r.top, r.Width(), r.Height());
    const QImage before = stage->grab().toImage();
    EXPECT_TRUE(DropOnStageCentre(*stage, *title)) << "the stage takes the drag and the drop";

    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    KVPresentationPointActionList& actions = *presentation.GetCurrentPoint()->GetActionList();
    ASSERT_EQ(actions.GetCount(), 1);
    KVPresentationPointAction* added = actions.GetActionAt(actions.GetHeadPosition());
    EXPECT_EQ(added->GetSequenceActionName(), u"KVAddActor");
    EXPECT_EQ(added->KVPresentationPointAction::GetActorName(), u"SampleTitle") << "the symbol the stage attaches";
    EXPECT_EQ(added->GetActorName(), u"Title") << "the name the theme shows";
    EXPECT_NE(tour->GetDocument().GetRenderer()->FindClipByInstanceID(added->GetActorInstanceID()), nullptr);
    const QImage placed = stage->grab().toImage();
    EXPECT_GT(ChangedPixels(before, placed, area), area.width() * area.height() / 20) << "the stage shows the actor";

    // One step: undo takes the actor off the stage again.
    tour->GetDocument().OnEditUndo();
    Drain();
    EXPECT_EQ(actions.GetCount(), 0);
    EXPECT_EQ(ChangedPixels(before, stage->grab().toImage(), area), 0);
}

TEST_F(GalleryStageDropTest, ImportMediaAssetServesWhileTheTourMediaShow)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    ASSERT_NE(ShowStage(*tour), nullptr);
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(tour->GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    ASSERT_NE(gallery, nullptr);
    KVAppThemeAssetWindow& assets = *gallery->GetAssetWindow();
    QAction* import = assets.GetToolBar()->FindCommand(KVAppThemeAssetPreviewWindow::kImportMediaAsset);
    ASSERT_NE(import, nullptr);
    const struct {
        int palette;
        bool enabled;
    } cases[] = {{KVAppGalleryPaletteWindow::kTourMedia, true},
                 {KVAppGalleryPaletteWindow::kThemeMedia, false},
                 {KVAppGalleryPaletteWindow::kActors, false},
                 {KVAppGalleryPaletteWindow::kTourMedia, true}};
    for (const auto& c : cases) {
        gallery->GetButton(c.palette)->click();
        EXPECT_EQ(import->isEnabled(), c.enabled) << "palette " << c.palette;
    }
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

KVAppThemeSampleView* GalleryStageDropTest::StageWithTitle(KVAppThemeDoc& tour)
{
    KVAppThemeSampleView* stage = ShowStageWithAStop(tour);
    KVOAsset* title = stage ? GalleryTitleActor(tour) : nullptr;
    return title && DropOnStageCentre(*stage, *title) ? stage : nullptr;
}

KVAppThemeDoc* GalleryStageDropTest::SaveAndReopen(KVAppThemeDoc& tour, std::string& saved,
                                                   std::filesystem::path& copy)
{
    const std::filesystem::path file = m_folder / "kept.kvos";
    const KVString path = KVString::FromUtf8(file.string());
    if (!tour.GetDocument().DoSave(&path, true))
        return nullptr;
    saved = FileBytes(file);
    copy = m_folder / "copy.kvos";
    std::filesystem::copy_file(file, copy);
    auto* reopened = dynamic_cast<KVAppThemeDoc*>(m_app->ReplaceDocumentsWith(copy.string()));
    Drain();
    return reopened;
}

void GalleryStageDropTest::ExpectReopenedSavesTheSameBytes(KVAppThemeDoc& tour, const char* what)
{
    std::string saved;
    std::filesystem::path copy;
    KVAppThemeDoc* reopened = SaveAndReopen(tour, saved, copy);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->IsModified());
    ASSERT_TRUE(reopened->RouteCommand(KVAppThemeDoc::kFileSave));
    EXPECT_TRUE(FileBytes(copy) == saved) << what;
}

TEST_F(GalleryStageDropTest, AReopenedTourKeepsItsStopPicturesAndSavesTheSameBytes)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = StageWithTitle(*tour);
    ASSERT_NE(stage, nullptr);

    // Saved from the Publish page, which plays from the beginning and remembers the stop edited.
    tour->GetFrame()->SwitchMode(KVOPresentation::kModePublish);
    Drain();
    std::string saved;
    std::filesystem::path copy;
    KVAppThemeDoc* reopened = SaveAndReopen(*tour, saved, copy);
    ASSERT_NE(reopened, nullptr);
    KVPresentationLayout* act = reopened->GetDocument().GetPresentation()->GetCurrentLayout();
    ASSERT_NE(act, nullptr);
    KVMemoryDIB* picture = act->GetPointSnapshot(act->GetChildCount() >= 2 ? 1 : 0);
    EXPECT_TRUE(picture && picture->IsValid()) << "the stop's picture is there again";
    EXPECT_FALSE(reopened->IsModified());
    ASSERT_TRUE(reopened->RouteCommand(KVAppThemeDoc::kFileSave));
    EXPECT_TRUE(FileBytes(copy) == saved) << "the tour saves to the bytes it was opened from";
}

// The view's frame timer drives the tour as it does for a person.
void RunFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(GalleryStageDropTest, APlayedTourOpenedAgainSavesTheSameBytes)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = StageWithTitle(*tour);
    ASSERT_NE(stage, nullptr);

    // Played on the stop edited, then from the act's own stop, as a person previews an edit.
    for (bool fromOwnStop : {false, true}) {
        if (fromOwnStop) {
            ASSERT_TRUE(stage->RouteCommand(kvstage::kGoToBeginning));
        }
        ASSERT_TRUE(stage->RouteCommand(kvstage::kPlayFromCurrentScene));
        ASSERT_TRUE(stage->IsPresentationPlaying());
        RunFor(1500);
        ASSERT_TRUE(stage->RouteCommand(kvstage::kStopPlayback));
        Drain();
    }
    ASSERT_TRUE(stage->RouteCommand(kvstage::kPlayFromBeginning));
    RunFor(500);
    ASSERT_TRUE(stage->RouteCommand(kvstage::kStopPlayback));
    Drain();

    ExpectReopenedSavesTheSameBytes(*tour, "the played tour saves to the bytes it was opened from");
}


KVOAsset* GalleryStageDropTest::ImportGreenPicture(KVAppThemeDoc& tour)
{
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 60));
    const std::string path = (m_folder / "green.png").string();
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(tour.GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    if (!gallery || !picture.save(QString::fromStdString(path)))
        return nullptr;
    KVAppGalleryTabbedPalette* media = gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kTourMedia);
    {
        KVImportCategoryScope into(*tour.GetDocument().GetTheme(), media->GetImportFolder());
        tour.ImportDroppedFiles({path}, false);
    }
    Drain();
    return tour.GetDocument().GetTheme()->FindDescendantByName(u"green.png");
}

bool GalleryStageDropTest::DropCardWithPicture(KVAppThemeDoc& tour, KVAppThemeSampleView& stage, KVOAsset* picture)
{
    KVOAsset* card = tour.GetDocument().GetTheme()->FindDescendantByName(u"SamplePicture");
    if (!card || !DropOnStageCentre(stage, *card))
        return false;
    if (!picture)
        return true;
    KVPresentationPointActionList& actions = *tour.GetDocument().GetPresentation()->GetCurrentPoint()->GetActionList();
    int32_t id = -1;
    for (KVPOSITION pos = actions.GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = actions.GetNextAction(pos);
        if (action->KVPresentationPointAction::GetActorName() == u"SamplePicture")
            id = action->GetActorInstanceID();
    }
    KVPresentationRenderer* renderer = tour.GetDocument().GetRenderer();
    KVRenderActionDisplayObject* clip = id >= 0 ? renderer->FindClipByInstanceID(id) : nullptr;
    KVRenderActionMovieClip* movie = clip ? clip->AsMovieClip() : nullptr;
    KVRenderActionDisplayObject* inner = movie ? movie->FindChildByName(KVString(u"mPicture")) : nullptr;
    if (!inner)
        return false;
    const KVRect r = renderer->StageRectToWindow(inner->GetWorldBounds());
    const KVPoint at((r.left + r.right) / 2 + stage.GetStageOrigin().x, (r.top + r.bottom) / 2 + stage.GetStageOrigin().y);
    QMimeData payload;
    const uint32_t handle = MakeDragPayload(*picture, payload);
    const bool entered = stage.OnDragEnter(payload, 0, at) != KVAppThemeSampleView::kDropNone;
    const bool over = entered && stage.OnDragOver(payload, 0, at) != KVAppThemeSampleView::kDropNone;
    const bool dropped = over && stage.OnDrop(payload, KVAppThemeSampleView::kDropMove, at);
    if (!dropped)
        stage.OnDragLeave();
    kvp::ProcessDragRegistry().Revoke(handle);
    Drain();
    return dropped;
}

void GalleryStageDropTest::PlayAndStop(KVAppThemeSampleView& stage, uint32_t play, int milliseconds)
{
    ASSERT_TRUE(stage.RouteCommand(play));
    ASSERT_TRUE(stage.IsPresentationPlaying());
    RunFor(milliseconds);
    ASSERT_TRUE(stage.RouteCommand(kvstage::kStopPlayback));
    Drain();
}

// A person previews an edited stop, then gives the tour's first scene the picture card with an
// imported picture in it and plays the tour from its beginning.
TEST_F(GalleryStageDropTest, AFirstSceneGivenACardWithAPictureAfterPlayingSavesTheSameBytesOpenedAgain)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = ShowStageWithAStop(*tour);
    ASSERT_NE(stage, nullptr);
    KVOAsset* green = ImportGreenPicture(*tour);
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(DropCardWithPicture(*tour, *stage, green)) << "the stop added";
    PlayAndStop(*stage, kvstage::kPlayFromCurrentScene, 1500);

    ASSERT_TRUE(stage->RouteCommand(kvstage::kGoToBeginning));
    Drain();
    ASSERT_TRUE(stage->IsAtActOwnStop());
    ASSERT_TRUE(stage->RouteCommand(kvstage::kGoToNextScene));
    Drain();
    ASSERT_FALSE(stage->IsAtActOwnStop());
    ASSERT_TRUE(DropCardWithPicture(*tour, *stage, green)) << "the first scene";
    ASSERT_TRUE(stage->RouteCommand(kvstage::kGoToBeginning));
    Drain();
    PlayAndStop(*stage, kvstage::kPlayFromCurrentScene, 1500);

    ExpectReopenedSavesTheSameBytes(*tour, "the edited tour saves to the bytes it was opened from");
}

} // namespace
} // namespace kvtest
