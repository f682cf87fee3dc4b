// The tour windows' fixture.
#include "tests/docwin/DocWindowsFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMimeData>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "document/settings/KVThemeCatalog.h"
#include "platform/ui/DocTemplate.h"

namespace kvtest {

std::filesystem::path SampleThemeFile()
{
    return OW_SAMPLE_THEME_FILE;
}

void MainFrameTourTest::SetUp()
{
    ASSERT_TRUE(m_app.InitInstance({"--no-splash"}));
    m_main = m_app.GetMainFrame();
    ASSERT_NE(m_main, nullptr);
    // The offscreen screen is smaller than the frame's own size, which the tests lay out in.
    m_main->resize(1100, 750);
    ASSERT_TRUE(m_main->RouteCommand(KVAppIds::kFileNew));
    QApplication::processEvents();
    m_tour = dynamic_cast<KVAppThemeDoc*>(m_main->GetActiveDocument());
    ASSERT_NE(m_tour, nullptr);
}

void MainFrameTourTest::ApplySampleTheme()
{
    m_app.ScanThemeFolder(SampleThemeFile().parent_path());
    ASSERT_FALSE(m_app.GetThemeCatalog().GetEntries().empty());
    const KVThemeCatalogEntry& entry = m_app.GetThemeCatalog().GetEntries().front();
    ASSERT_TRUE(m_tour->ApplyTheme(entry.filePath, entry.info.themeId));
}

void MainFrameTourTest::TearDown()
{
    if (m_tour) {
        m_tour->GetDocument().SetModifiedFlag(false);
        EXPECT_TRUE(m_main->RouteCommand(KVAppIds::kCloseFile));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    if (m_main) {
        EXPECT_EQ(m_app.ExitInstance(), 0);
    }
}

void DocWindowsTest::SetUp()
{
    m_app = std::make_unique<KVOstrandApp>();
    m_app->GetData().OpenProfile(m_folder / "profile.ini");
    m_app->ScanThemeFolder(SampleThemeFile().parent_path());
    ASSERT_EQ(m_app->GetThemeCatalog().GetCount(), 1) << "the sample theme is catalogued";
    m_app->SetDocTemplate(KVAppThemeDoc::MakeDocTemplate());
}

void DocWindowsTest::TearDown()
{
    if (m_app->GetDocTemplate())
        m_app->GetDocTemplate()->CloseAllDocuments();
    Drain();
    BindUndoDocument(nullptr, nullptr, nullptr);
    m_app.reset();
}

KVAppThemeSampleView* DocWindowsTest::ShowStage(KVAppThemeDoc& tour)
{
    KVAppThemeFrame& frame = *tour.GetFrame();
    frame.SwitchMode(KVOPresentation::kModePresentation);
    frame.resize(1000, 700);
    frame.show();
    Drain();
    return tour.GetStageView();
}

KVAppThemeSampleView* DocWindowsTest::ShowStageWithAStop(KVAppThemeDoc& tour)
{
    KVAppThemeSampleView* stage = ShowStage(tour);
    constexpr uint32_t kAddPoint = 33217;
    if (!stage || !tour.GetFrame()->RouteCommand(kAddPoint))
        return nullptr;
    Drain();
    return stage;
}

uint32_t MakeDragPayload(KVOAsset& asset, QMimeData& payload)
{
    asset.AddRef();
    const uint32_t handle = kvp::ProcessDragRegistry().Issue(
        KVOAsset::kClipboardFormat, std::shared_ptr<void>(&asset, [](void* held) { static_cast<KVOAsset*>(held)->Release(); }));
    kvp::SetFormatData(payload, KVOAsset::kClipboardFormat, kvp::ProcessDragRegistry().MakePayload(handle));
    return handle;
}

bool DropOnStageCentre(KVAppThemeSampleView& stage, KVOAsset& actor)
{
    QMimeData payload;
    const uint32_t handle = MakeDragPayload(actor, payload);
    const KVRect r = stage.GetStageRect();
    const KVPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const bool entered = stage.OnDragEnter(payload, 0, at) == KVAppThemeSampleView::kDropCopy;
    const bool over = stage.OnDragOver(payload, 0, at) == KVAppThemeSampleView::kDropCopy;
    const bool dropped = stage.OnDrop(payload, KVAppThemeSampleView::kDropCopy, at);
    kvp::ProcessDragRegistry().Revoke(handle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return entered && over && dropped;
}

KVOAsset* GalleryTitleActor(KVAppThemeDoc& tour)
{
    auto* gallery = dynamic_cast<KVAppGalleryWindow*>(tour.GetFrame()->GetPane(KVAppThemeFrame::kGallery)->widget());
    KVAppPreviewPaletteWindow* actors =
        gallery ? gallery->GetPaletteWindow()->GetPalette(KVAppGalleryPaletteWindow::kActors)->GetCategoryWindow(0)
                : nullptr;
    for (int i = 0; actors && i < actors->GetCellCount(); ++i)
        if (actors->GetCell(i)->GetPreviewObject()->GetName() == u"Title")
            return actors->GetCell(i)->GetPreviewObject();
    return nullptr;
}

void DocWindowsTest::Drain()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

KVAppThemeDoc* DocWindowsTest::NewTour()
{
    return dynamic_cast<KVAppThemeDoc*>(m_app->OpenDocumentFile(std::string()));
}

KVAppThemeDoc* DocWindowsTest::SampleTour()
{
    KVAppThemeDoc* tour = NewTour();
    if (!tour)
        return nullptr;
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    EXPECT_TRUE(tour->ApplyTheme(entry.filePath, entry.info.themeId));
    return tour;
}

} // namespace kvtest
