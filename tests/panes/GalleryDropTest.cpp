// The gallery of a new tour, offscreen: files from the desktop dropped on its palettes (the
// question that sends theme-palette drops to the tour media), and the menus over imported assets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <map>
#include <memory>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMessageBox.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "panes/KVAppGalleryPaletteWindow.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppGalleryWindow.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "panes/KVDroppedFiles.h"
#include "platform/ui/ModalRunner.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

using Palettes = KVAppGalleryPaletteWindow;

class GalleryDropTest : public kvtest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_document = NewTour();
        m_gallery = std::make_unique<KVAppGalleryWindow>();
        m_gallery->resize(900, 300);
        m_gallery->show();
        m_gallery->SetTheme(m_document->GetTheme());
        Windows().SetFileImporter([this](const std::vector<std::string>& paths) {
            m_importedInto.push_back(m_document->GetTheme()->GetFolder(KVOAssetBase::kMediaFolder));
            std::vector<KVString> files;
            for (const std::string& path : paths)
                files.push_back(KVString::FromUtf8(path));
            m_document->ImportDroppedFiles(files, false);
        });
        Windows().SetWarningWords({&m_flags, &m_answers, [this] { ++m_saves; }});
        m_picture = (m_folder / "Harbour.png").string();
        QImage image(20, 14, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        ASSERT_TRUE(image.save(QString::fromStdString(m_picture)));
    }
    void TearDown() override
    {
        m_gallery.reset();
        m_document.reset();
        DocumentTest::TearDown();
    }
    Palettes& Windows() { return *m_gallery->GetPaletteWindow(); }
    KVAppGalleryTabbedPalette& Palette(int index) { return *Windows().GetPalette(index); }
    // Answers the redirect question with Yes (6) or No (7), ticking the box when asked.
    std::unique_ptr<kvp::ModalAnswerer> Answer(int button, bool tick)
    {
        return std::make_unique<kvp::ModalAnswerer>([this, button, tick](QDialog& dialog) {
            auto& box = static_cast<KVAppMessageBox&>(dialog);
            m_questions.push_back(box.GetTextControl() ? box.windowTitle().toStdString() : "");
            if (tick)
                box.GetCheckBox()->click();
            box.GetButton(button)->click();
            return button;
        });
    }

    std::unique_ptr<KVPresentationDocument> m_document;
    std::unique_ptr<KVAppGalleryWindow> m_gallery;
    std::vector<KVOAsset*> m_importedInto;
    std::vector<std::string> m_questions;
    std::string m_picture;
    uint32_t m_flags = Palettes::kDropOutsideTourMedia;
    uint32_t m_answers = 0;
    int m_saves = 0;
};

TEST_F(GalleryDropTest, FilesOnTheTourMediaGoToTheCategoryUnderThem)
{
    KVAppGalleryTabbedPalette& tour = Palette(Palettes::kTourMedia);
    ASSERT_GT(tour.count(), 0);
    m_gallery->ShowPaletteIndex(Palettes::kTourMedia);
    KVOAsset* category = tour.GetCategory(tour.currentIndex());
    KVOAsset* themeMedia = m_document->GetTheme()->GetFolder(KVOAssetBase::kMediaFolder);
    const size_t before = ChildAssets(category).size();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_picture))});
    const QPoint at(tour.width() / 2, tour.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tour, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tour, &drop);

    EXPECT_EQ(m_importedInto, std::vector<KVOAsset*>{category});
    EXPECT_EQ(ChildAssets(category).size(), before + 1) << "the picture lands in the category";
    EXPECT_EQ(m_document->GetTheme()->GetFolder(KVOAssetBase::kMediaFolder), themeMedia) << "put back after";
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(GalleryDropTest, FilesOnAThemePaletteAskBeforeGoingToTheTourMedia)
{
    const std::vector<std::string> paths{m_picture};
    KVAppGalleryTabbedPalette& theme = Palette(Palettes::kThemeMedia);
    m_gallery->ShowPaletteIndex(Palettes::kThemeMedia);
    {
        auto answer = Answer(7, false);
        EXPECT_FALSE(theme.DropFiles(paths)) << "No discards the drop";
    }
    EXPECT_EQ(m_questions.size(), 1u);
    EXPECT_TRUE(m_importedInto.empty());
    EXPECT_EQ(Windows().GetShownPalette(), Palettes::kThemeMedia);
    {
        auto answer = Answer(6, true);
        EXPECT_TRUE(theme.DropFiles(paths));
    }
    EXPECT_EQ(m_flags & Palettes::kDropOutsideTourMedia, 0u) << "not asked again";
    EXPECT_EQ(m_answers & Palettes::kDropOutsideTourMedia, Palettes::kDropOutsideTourMedia);
    EXPECT_EQ(m_saves, 1);
    EXPECT_EQ(Windows().GetShownPalette(), Palettes::kTourMedia);
    ASSERT_EQ(m_importedInto.size(), 1u);
    KVAppGalleryTabbedPalette& tour = Palette(Palettes::kTourMedia);
    EXPECT_EQ(m_importedInto.front(), tour.GetCategory(tour.currentIndex())) << "the tour media's import category";

    // The stored answer stands without a question.
    kvp::ModalAnswerer none([](QDialog&) {
        ADD_FAILURE() << "no question while the warning is off";
        return 0;
    });
    EXPECT_TRUE(Palette(Palettes::kThemeMedia).DropFiles(paths)) << "the same file again: imported nothing new";
    EXPECT_EQ(m_importedInto.size(), 2u);
}

TEST_F(GalleryDropTest, AnImportedPictureOffersItsSourceCommands)
{
    KVAppGalleryTabbedPalette& tour = Palette(Palettes::kTourMedia);
    m_gallery->ShowPaletteIndex(Palettes::kTourMedia);
    ASSERT_TRUE(tour.DropFiles({m_picture}));
    QApplication::processEvents();
    KVAppPreviewPaletteWindow* page = tour.GetCategoryWindow(tour.currentIndex());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetCellCount(), 1);
    KVAppPreviewWindow* cell = page->GetCell(0);
    ASSERT_NE(cell->GetPreviewObject()->GetSource(), nullptr);

    std::unique_ptr<QMenu> menu(cell->PrepareContextMenu());
    ASSERT_NE(menu, nullptr);
    std::map<std::string, bool> enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            enabled[action->text().toStdString()] = action->isEnabled();
    EXPECT_EQ(enabled, (std::map<std::string, bool>{{"Update Asset(s)", false},
                                                    {"Remove Asset(s)", true},
                                                    {"Add Asset Category", true},
                                                    {"Delete Asset Category", false}}))
        << "the file has not changed since the import";

    std::vector<kvp::PrivateMessage> sent;
    page->SetFrameMessenger([&sent](kvp::PrivateMessage message) { sent.push_back(std::move(message)); });
    ASSERT_TRUE(cell->RunCommand(KVAppPreviewWindow::kCmdRemoveAssets));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, KVAppIds::kMsgRemoveAssetSource) << "the clicked cell is not selected: itself alone";
    const auto* source = std::any_cast<KVRef<KVOAssetSource>>(&sent[0].lParam);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get(), cell->GetPreviewObject()->GetSource());

    page->SelectCell(cell, Qt::NoModifier);
    ASSERT_TRUE(cell->RunCommand(KVAppPreviewWindow::kCmdRemoveAssets));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].message, KVAppIds::kMsgRemoveAssetSources);
    const auto* sources = std::any_cast<std::vector<KVRef<KVOAssetSource>>>(&sent[1].lParam);
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->size(), 1u);

    // A new category beside the asset's own.
    KVOAsset* parent = cell->GetPreviewObject()->GetOwner()->GetOwner();
    const size_t categories = ChildAssets(parent).size();
    ASSERT_TRUE(cell->RunCommand(KVAppPreviewWindow::kCmdAddCategory));
    EXPECT_EQ(ChildAssets(parent).size(), categories + 1);
    EXPECT_EQ(m_host.undoNames.front(), "Add New Asset Folder");
}

} // namespace
