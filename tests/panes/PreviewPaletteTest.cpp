// The preview palette and its cells: grid geometry, selection, per-folder scrolling, pictures
// drawn by the shared renderer off the window thread and redrawn when the asset changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <atomic>
#include <map>
#include <memory>
#include <future>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/kinds/KVOAssetImage.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewRenderer.h"
#include "panes/KVAppPreviewWindow.h"
#include "platform/ui/SurfaceImage.h"

namespace {

void Paint(KVOAsset& asset, QColor colour)
{
    KVMemoryDIB& thumbnail = asset.GetThumbnail();
    thumbnail.Create(40, 30, 32);
    kvp::WrapSurface(thumbnail).fill(colour);
}

// Waits for the shared renderer and delivers its pictures.
void Settle()
{
    KVAppPreviewRenderer::Shared().WaitIdle();
    QApplication::processEvents();
}

class PreviewPaletteTest : public ::testing::Test {
protected:
    KVRef<KVOAsset> Folder(int count)
    {
        KVRef<KVOAsset> folder(new KVOAsset);
        folder->EnableUndo();
        KVUndoSuppressor quiet;
        for (int i = 0; i < count; ++i) {
            auto* image = new KVOAssetImage;
            image->EnableUndo();
            KVRef<KVOAsset> hold(image);
            KVString name;
            name.Format(u"Picture %d", i + 1);
            image->SetName(name.GetString());
            Paint(*image, QColor(10 * i, 100, 200));
            folder->AddChild(image, false);
        }
        return folder;
    }

    void SetUp() override { m_palette.show(); }

    KVAppPreviewPaletteWindow m_palette;
};

TEST_F(PreviewPaletteTest, GridGeometryFollowsTheWidth)
{
    KVRef<KVOAsset> folder = Folder(10);
    m_palette.SetAssetFolder(folder.get());
    const int bar = QScrollBar(Qt::Vertical).sizeHint().width();
    struct Case {
        int width;
        int columns;
        int cellSide;
        int rows;
    };
    const int three = 3 * 134 + bar + 10;
    const Case cases[] = {
        {three, 3, (three - bar - 10) / 3 - 6 + 2, 4},
        {100, 0, 130, 0}, // too narrow for one column: no cell and no division by zero
    };
    for (const Case& c : cases) {
        m_palette.resize(c.width, 300);
        EXPECT_EQ(m_palette.GetColumns(), c.columns) << c.width;
        EXPECT_EQ(m_palette.GetThumbnailSize(), QSize(c.cellSide, c.cellSide)) << c.width;
        EXPECT_EQ(m_palette.GetRows(), c.rows) << c.width;
        EXPECT_EQ(m_palette.GetCell(0)->isVisibleTo(&m_palette), c.columns > 0);
    }
}

TEST_F(PreviewPaletteTest, EachFolderKeepsItsScrollPosition)
{
    KVRef<KVOAsset> tall = Folder(10);
    KVRef<KVOAsset> small = Folder(2);
    m_palette.resize(3 * 134 + 40, 200);
    m_palette.SetAssetFolder(tall.get());
    m_palette.ScrollTo(120);
    EXPECT_EQ(m_palette.GetScrollPosition(), 120);
    m_palette.SetAssetFolder(small.get());
    EXPECT_EQ(m_palette.GetScrollPosition(), 0);
    m_palette.SetAssetFolder(tall.get());
    EXPECT_EQ(m_palette.GetScrollPosition(), 120);
}

TEST_F(PreviewPaletteTest, SelectionWithModifiers)
{
    KVRef<KVOAsset> folder = Folder(6);
    m_palette.resize(3 * 134 + 40, 400);
    m_palette.SetAssetFolder(folder.get());
    std::vector<KVOAsset*> announced;
    m_palette.SetSelectionHandler([&](KVOAsset* asset) { announced.push_back(asset); });
    auto selected = [&] {
        std::string out;
        for (int i = 0; i < m_palette.GetCellCount(); ++i)
            out += m_palette.GetCell(i)->IsSelected() ? '#' : '.';
        return out;
    };
    // Shift with nothing selected at or after the click, and nothing before: nothing.
    EXPECT_EQ(m_palette.SelectCell(m_palette.GetCell(3), Qt::ShiftModifier), 0);
    EXPECT_EQ(m_palette.SelectCell(m_palette.GetCell(1), Qt::NoModifier), 1);
    EXPECT_EQ(announced.back(), m_palette.GetCell(1)->GetPreviewObject());
    EXPECT_EQ(m_palette.SelectCell(m_palette.GetCell(4), Qt::ShiftModifier), 4);
    EXPECT_EQ(selected(), ".####.");
    EXPECT_EQ(announced.back(), nullptr);
    EXPECT_EQ(m_palette.SelectCell(m_palette.GetCell(2), Qt::ControlModifier), 3);
    EXPECT_EQ(selected(), ".#.##.");

    // A click (press and release without a drag) goes through the cell to the palette.
    m_palette.show();
    QTest::mouseClick(m_palette.GetCell(5), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(selected(), ".....#");
}

TEST_F(PreviewPaletteTest, PicturesComeFromTheRendererAndFollowTheModel)
{
    KVRef<KVOAsset> folder = Folder(2);
    m_palette.resize(3 * 134 + 40, 300);
    m_palette.SetAssetFolder(folder.get());
    Settle();
    KVAppPreviewWindow* cell = m_palette.GetCell(0);
    ASSERT_FALSE(cell->GetPicture().isNull());
    EXPECT_EQ(cell->GetPicture().size(), cell->size());
    const QPoint middle(cell->width() / 2, cell->height() / 2);
    EXPECT_EQ(cell->GetPicture().pixelColor(middle).rgb(), QColor(0, 100, 200).rgb());

    // The asset's rebuilt preview brings a new picture through its notification, with no polling.
    KVOAsset* asset = cell->GetPreviewObject();
    Paint(*asset, QColor(200, 20, 20));
    asset->UpdatePreview();
    Settle();
    EXPECT_EQ(cell->GetPicture().pixelColor(middle).rgb(), QColor(200, 20, 20).rgb());

    // A new asset in the folder gets a cell of its own.
    {
        KVUndoSuppressor quiet;
        auto* image = new KVOAssetImage;
        image->EnableUndo();
        KVRef<KVOAsset> hold(image);
        Paint(*image, Qt::white);
        folder->AddChild(image, false);
    }
    EXPECT_EQ(m_palette.GetCellCount(), 3);
}

TEST_F(PreviewPaletteTest, OnlyAnEmptyCategoryOfAnEditablePaletteCanBeRemoved)
{
    KVRef<KVOAsset> parent = Folder(0);
    KVRef<KVOAsset> empty = Folder(0);
    KVRef<KVOAsset> full = Folder(2);
    {
        KVUndoSuppressor quiet;
        empty->SetName(u"Empty");
        full->SetName(u"Full");
        parent->AddChild(empty.get(), true);
        parent->AddChild(full.get(), true);
    }
    m_palette.SetAssetFolder(empty.get());
    EXPECT_FALSE(m_palette.CanRemoveShownFolder()) << "not editable";
    m_palette.SetEditable(true);
    m_palette.SetAssetFolder(full.get());
    EXPECT_FALSE(m_palette.CanRemoveShownFolder());
    m_palette.SetAssetFolder(empty.get());
    ASSERT_TRUE(m_palette.CanRemoveShownFolder());
    EXPECT_TRUE(m_palette.RemoveShownFolder());
    EXPECT_FALSE(parent->GetChildren().Find(empty.get()));
    EXPECT_TRUE(parent->GetChildren().Find(full.get()));
}

TEST_F(PreviewPaletteTest, TheMenuOfAnEditablePaletteOffersImportAndRemovesOnlyAnEmptyFolder)
{
    KVRef<KVOAsset> parent = Folder(0);
    KVRef<KVOAsset> empty = Folder(0);
    KVRef<KVOAsset> full = Folder(2);
    {
        KVUndoSuppressor quiet;
        empty->SetName(u"Empty");
        full->SetName(u"Full");
        parent->AddChild(empty.get(), true);
        parent->AddChild(full.get(), true);
    }
    m_palette.SetAssetFolder(empty.get());
    EXPECT_EQ(std::unique_ptr<QMenu>(m_palette.PrepareContextMenu()), nullptr) << "not editable";
    m_palette.SetEditable(true);
    auto states = [this] {
        std::unique_ptr<QMenu> menu(m_palette.PrepareContextMenu());
        std::map<std::string, bool> enabled;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled[action->text().toStdString()] = action->isEnabled();
        return enabled;
    };
    using States = std::map<std::string, bool>;
    m_palette.SetAssetFolder(full.get());
    EXPECT_EQ(states(), (States{{"Import Asset", true},
                                {"Add Asset Category", false},
                                {"Rename Category", false},
                                {"Remove Asset Category", false}}));
    m_palette.SetAssetFolder(empty.get());
    EXPECT_TRUE(states()["Remove Asset Category"]);
    std::unique_ptr<QMenu> menu(m_palette.PrepareContextMenu());
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Remove Asset Category"))
            action->trigger();
    EXPECT_FALSE(parent->GetChildren().Find(empty.get()));
}

TEST_F(PreviewPaletteTest, TheWindowThreadNeverWaitsForTheRenderer)
{
    KVRef<KVOAsset> folder = Folder(1);
    m_palette.resize(3 * 134 + 40, 300);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> started = false;
    KVAppPreviewRenderer::Shared().Submit(nullptr, [gate, &started] {
        started = true;
        gate.wait();
        return QImage();
    }, {});
    // The renderer is busy; showing the folder still returns at once, without a picture yet.
    m_palette.SetAssetFolder(folder.get());
    QApplication::processEvents();
    EXPECT_TRUE(m_palette.GetCell(0)->GetPicture().isNull());
    EXPECT_GE(KVAppPreviewRenderer::Shared().GetPendingCount(), 1);
    release.set_value();
    Settle();
    EXPECT_TRUE(started);
    EXPECT_FALSE(m_palette.GetCell(0)->GetPicture().isNull());
}

TEST_F(PreviewPaletteTest, APictureForAWindowClosedMeanwhileIsDropped)
{
    bool delivered = false;
    auto receiver = std::make_unique<QObject>();
    KVAppPreviewRenderer::Shared().Submit(receiver.get(), [] { return QImage(4, 4, QImage::Format_RGB32); },
                                          [&](const QImage&) { delivered = true; });
    KVAppPreviewRenderer::Shared().WaitIdle();
    receiver.reset();
    QApplication::processEvents();
    EXPECT_FALSE(delivered);

    receiver = std::make_unique<QObject>();
    KVAppPreviewRenderer::Shared().Submit(receiver.get(), [] { return QImage(4, 4, QImage::Format_RGB32); },
                                          [&](const QImage& picture) { delivered = picture.width() == 4; });
    Settle();
    EXPECT_TRUE(delivered);
}

} // namespace

namespace {

TEST(PreviewRendererTest, TheSupportMovieIsLoadedOnceAndKept)
{
    KVAppPreviewRenderer& shared = KVAppPreviewRenderer::Shared();
    shared.StartSupportMovie();
    ASSERT_NE(shared.GetSupportPlayer(), nullptr);
    KVRenderActionMovieClip* clip = shared.GetSupportClip();
    ASSERT_NE(clip, nullptr) << "the built-in movie is placed";
    ASSERT_NE(shared.GetSupportDictionary(), nullptr);
    shared.StartSupportMovie();
    EXPECT_EQ(shared.GetSupportClip(), clip) << "a second start keeps the loaded movie";
}

} // namespace
