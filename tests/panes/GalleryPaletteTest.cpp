// The gallery's tabbed palettes: which categories get tabs, and adding, renaming, removing
// categories and moving assets between them, with undo.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>

#include <map>
#include <memory>
#include <QMimeData>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/kinds/KVOAssetImage.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

using Palette = KVAppGalleryTabbedPalette;

class GalleryPaletteTest : public kvtest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_document = NewTour(); // binds an undo history
        KVUndoSuppressor quiet;
        m_root = Make<KVOAsset>(u"Media");
        m_root->SetKind(kvasset::kFolderMedia);
        m_sounds = Folder(u"Sounds", 0);
        m_pictures = Folder(u"Pictures", 3);
        KVOAsset* fonts = Folder(u"Fonts", 1);
        fonts->SetKind(kvasset::kFolderFonts);
    }
    void TearDown() override
    {
        m_root = nullptr;
        m_document.reset();
        DocumentTest::TearDown();
    }
    template <class T>
    static KVRef<T> Make(const char16_t* name)
    {
        KVRef<T> asset(new T);
        asset->EnableUndo();
        asset->SetName(name);
        return asset;
    }
    KVOAsset* Folder(const char16_t* name, int pictures)
    {
        KVRef<KVOAsset> folder = Make<KVOAsset>(name);
        m_root->AddChild(folder.get(), true);
        for (int i = 0; i < pictures; ++i) {
            KVString picture;
            picture.Format(u"%s %d", name, i + 1);
            folder->AddChild(Make<KVOAssetImage>(picture.GetString()).get(), true);
        }
        return folder.get();
    }
    static std::vector<std::string> Tabs(const Palette& palette)
    {
        std::vector<std::string> out;
        for (int i = 0; i < palette.count(); ++i)
            out.push_back(palette.tabText(i).toStdString());
        return out;
    }
    std::unique_ptr<QMimeData> AssetPayload(KVOAsset* asset)
    {
        kvp::DragRegistry& registry = kvp::ProcessDragRegistry();
        KVRef<KVOAsset> held(asset);
        m_handle = registry.Issue(KVOAsset::kClipboardFormat, std::shared_ptr<void>(asset, [held](void*) {}));
        auto mime = std::make_unique<QMimeData>();
        kvp::SetFormatData(*mime, KVOAsset::kClipboardFormat, registry.MakePayload(m_handle));
        return mime;
    }

    std::unique_ptr<KVPresentationDocument> m_document;
    KVRef<KVOAsset> m_root;
    KVOAsset* m_sounds = nullptr;
    KVOAsset* m_pictures = nullptr;
    uint32_t m_handle = 0;
};

TEST_F(GalleryPaletteTest, TabsFollowTheCategoryRule)
{
    Palette theme(false, false);
    theme.SetFolderList(m_root.get());
    EXPECT_EQ(Tabs(theme), std::vector<std::string>{"Pictures"});
    EXPECT_EQ(theme.GetCategoryWindow(0)->GetCellCount(), 3);
    Palette tour(true, true);
    tour.SetFolderList(m_root.get());
    EXPECT_EQ(Tabs(tour), (std::vector<std::string>{"Pictures", "Sounds"}));
    tour.RebuildTabs();
    EXPECT_EQ(Tabs(tour), (std::vector<std::string>{"Pictures", "Sounds"})) << "never the fonts folder";
    EXPECT_FALSE(theme.AddCategory()) << "theme palettes take no category commands";
}

TEST_F(GalleryPaletteTest, AssetsKeptInTheFolderItselfShowUnderItsOwnTab)
{
    // A theme may keep its actors directly in the actor folder: they are cells, never categories
    // (an actor's own sub-folders would otherwise make it a tab of its parts).
    KVOAsset* actor = nullptr;
    {
        KVUndoSuppressor quiet;
        KVRef<KVOAssetImage> loose = Make<KVOAssetImage>(u"Loose Picture");
        loose->AddChild(Make<KVOAsset>(u"Parts").get(), true);
        m_root->AddChild(loose.get(), true);
        actor = loose.get();
    }
    for (const bool editable : {false, true}) {
        Palette palette(editable, editable);
        palette.SetFolderList(m_root.get());
        const std::vector<std::string> expected =
            editable ? std::vector<std::string>{"Pictures", "Sounds", "Media"} : std::vector<std::string>{"Pictures", "Media"};
        EXPECT_EQ(Tabs(palette), expected);
        const int own = palette.count() - 1;
        ASSERT_EQ(palette.GetCategory(own), m_root.get());
        KVAppPreviewPaletteWindow* page = palette.GetCategoryWindow(own);
        ASSERT_EQ(page->GetCellCount(), 1) << "the categories beside the asset get no cells";
        EXPECT_EQ(page->GetCell(0)->GetPreviewObject(), actor);
        palette.setCurrentIndex(own);
        EXPECT_FALSE(palette.IsCommandEnabled(Palette::kCmdRenameCategory, own)) << "the folder is no category of itself";
        EXPECT_FALSE(palette.RenameCategory(own, KVString(u"Other")));
        EXPECT_EQ(m_root->GetName(), u"Media");
    }
}

TEST_F(GalleryPaletteTest, AddRenameAndRemoveCategories)
{
    Palette tour(true, true);
    tour.SetFolderList(m_root.get());
    KVOAsset* added = tour.AddCategory();
    ASSERT_NE(added, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Tabs(tour), (std::vector<std::string>{"New Asset Folder", "Pictures", "Sounds"}));
    EXPECT_EQ(tour.GetCategory(tour.currentIndex()), added);
    EXPECT_EQ(m_host.undoNames.front(), "Add New Asset Folder");
    ASSERT_NE(tour.AddCategory(), nullptr) << "a second new category gets a name of its own";
    QApplication::processEvents();
    EXPECT_EQ(tour.count(), 4);

    // Renaming onto a sibling's name is refused: the category and its assets stay in the folder.
    const int pictures = 2;
    ASSERT_EQ(tour.GetCategory(pictures), m_pictures);
    EXPECT_FALSE(tour.RenameCategory(pictures, KVString(u"Sounds")));
    EXPECT_EQ(m_pictures->GetName(), u"Pictures");
    EXPECT_TRUE(m_root->GetChildren().Find(m_pictures));
    EXPECT_EQ(m_pictures->GetChildren().GetCount(), 3);

    // A rename that sorts first moves the tab to the front; undo puts it back.
    const int sounds = 3;
    ASSERT_EQ(tour.GetCategory(sounds), m_sounds);
    EXPECT_TRUE(tour.RenameCategory(sounds, KVString(u"Ambience")));
    QApplication::processEvents();
    EXPECT_EQ(tour.tabText(0).toStdString(), "Ambience");
    EXPECT_EQ(m_host.undoNames.front(), "Change Name From \"Sounds\" to \"Ambience\"");
    m_document->OnEditUndo();
    QApplication::processEvents();
    EXPECT_EQ(m_sounds->GetName(), u"Sounds");
    EXPECT_EQ(tour.tabText(tour.count() - 1).toStdString(), "Sounds");

    // Only an empty category on the active tab can be removed.
    const int last = tour.count() - 1;
    tour.setCurrentIndex(0);
    EXPECT_FALSE(tour.IsCommandEnabled(Palette::kCmdRemoveCategory, last));
    tour.setCurrentIndex(last);
    EXPECT_TRUE(tour.IsCommandEnabled(Palette::kCmdRemoveCategory, last));
    tour.setCurrentIndex(tour.count() - 2);
    EXPECT_FALSE(tour.IsCommandEnabled(Palette::kCmdRemoveCategory, tour.count() - 2)) << "Pictures holds assets";
    tour.setCurrentIndex(last);
    EXPECT_TRUE(tour.RemoveCategory(last));
    EXPECT_FALSE(m_root->GetChildren().Find(m_sounds));
}

TEST_F(GalleryPaletteTest, APictureDroppedOnAnotherCategoryMovesInOneStep)
{
    Palette tour(true, true);
    tour.SetFolderList(m_root.get());
    KVOAsset* picture = static_cast<KVOAsset*>(m_pictures->GetChildren().GetHead());
    auto mime = AssetPayload(picture);
    const int sounds = 1;
    EXPECT_EQ(tour.DragEffectAt(mime.get(), sounds), 2);
    ASSERT_TRUE(tour.DropOnTab(mime.get(), sounds));
    EXPECT_EQ(picture->GetOwner(), m_sounds);
    EXPECT_EQ(m_pictures->GetChildren().GetCount(), 2);
    EXPECT_EQ(m_host.undoNames.front(), "Change Category From \"Pictures\" to \"Sounds\"");
    m_document->OnEditUndo();
    EXPECT_TRUE(m_pictures->GetChildren().Find(picture));
    EXPECT_EQ(m_sounds->GetChildren().GetCount(), 0);

    m_sounds->ModifyFlags(0, Palette::kRefusesImports);
    EXPECT_EQ(tour.DragEffectAt(mime.get(), sounds), 0) << "a locked category takes no assets";
    kvp::ProcessDragRegistry().Revoke(m_handle);
}

TEST_F(GalleryPaletteTest, ContextMenuFollowsTheTabUnderThePointer)
{
    Palette theme(false, false);
    theme.SetFolderList(m_root.get());
    EXPECT_EQ(std::unique_ptr<QMenu>(theme.PrepareContextMenu(QPoint(5, 5))), nullptr) << "theme palettes have none";

    Palette tour(true, true);
    tour.resize(400, 300);
    tour.show();
    tour.SetFolderList(m_root.get());
    const int sounds = 1;
    ASSERT_EQ(tour.GetCategory(sounds), m_sounds);
    auto stateAt = [&tour](int tab) {
        const QPoint at = tour.tabBar()->mapTo(&tour, tour.tabBar()->tabRect(tab).center());
        std::unique_ptr<QMenu> menu(tour.PrepareContextMenu(at));
        std::map<std::string, bool> enabled;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled[action->text().toStdString()] = action->isEnabled();
        return enabled;
    };
    tour.setCurrentIndex(0);
    EXPECT_EQ(stateAt(sounds), (std::map<std::string, bool>{{"Import Asset", false},
                                                            {"Add Asset Category", true},
                                                            {"Rename Category", false},
                                                            {"Remove Asset Category", false}}))
        << "commands act only on the active tab";
    tour.setCurrentIndex(sounds);
    EXPECT_EQ(stateAt(sounds), (std::map<std::string, bool>{{"Import Asset", true},
                                                            {"Add Asset Category", true},
                                                            {"Rename Category", true},
                                                            {"Remove Asset Category", true}}));

    // Renaming edits the tab in place; the name is taken when the edit ends.
    ASSERT_TRUE(tour.RunCommand(Palette::kCmdRenameCategory, sounds));
    ASSERT_EQ(tour.GetRenamingTab(), sounds);
    auto* edit = tour.tabBar()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "Sounds");
    edit->setText(QStringLiteral("Ambience"));
    tour.FinishRenaming(true);
    QApplication::processEvents();
    EXPECT_EQ(m_sounds->GetName(), u"Ambience");
    EXPECT_EQ(tour.tabText(0).toStdString(), "Ambience");
    EXPECT_EQ(tour.GetRenamingTab(), -1);
}

} // namespace
