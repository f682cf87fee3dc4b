// The start page: the detail window reading a saved tour and previewing it in place, the file
// buttons' grid, the removal of unreadable files and the tooltip's folder text.
#include <QApplication>
#include <QFontMetrics>
#include <array>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/KVAppRecentFileButton.h"
#include "app/KVAppRecentFileView.h"
#include "app/KVAppRecentFileWindow.h"
#include "app/ribbon/KVAppButton.h"
#include "panes/KVAppRecentFileList.h"
#include "player/core/KVRenderer.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/views/TourFileBuilder.h"

namespace kvtest {
namespace {

// The play and pause toggle's centre in the start-page movie at its design size.
const QPoint kTogglePoint(13 + 354 / 2, 40 + 200 / 2);

class StartPageTest : public DocWindowsTest {
protected:
    void TearDown() override
    {
        KVAppRecentFileWindow::FreePreviewObjects();
        DocWindowsTest::TearDown();
    }

    // The sample tour saved under the name, once per test.
    std::filesystem::path SavedTour(const std::string& name)
    {
        const std::filesystem::path path = m_folder / name;
        if (m_saved.empty()) {
            KVAppThemeDoc* tour = SampleTour();
            EXPECT_NE(tour, nullptr);
            m_saved = m_folder / "saved.kvos";
            EXPECT_TRUE(tour && tour->OnSaveDocument(m_saved.string()));
        }
        std::filesystem::copy_file(m_saved, path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    static void Click(KVAppRecentFileWindow& window, const QPoint& point)
    {
        window.OnMouseMove(point, false);
        window.OnLButtonDown(point);
        window.OnLButtonUp(point);
    }

    std::filesystem::path m_saved;
};

KVString PathOf(const std::filesystem::path& path)
{
    return KVString::FromUtf8(path.string());
}

TEST_F(StartPageTest, TheDetailWindowReadsASavedTour)
{
    const std::filesystem::path path = SavedTour("Harbour Walk.kvos");
    KVAppRecentFileWindow window;
    window.resize(380, 294);
    ASSERT_TRUE(window.LoadFileInfo(PathOf(path), true));
    EXPECT_EQ(window.GetTitle(), KVString(u"Harbour Walk"));
    EXPECT_EQ(window.GetFolder().ToUtf8(), m_folder.Path().string());
    EXPECT_FALSE(window.GetThemeName().IsEmpty());
    EXPECT_FALSE(window.GetModifiedText().IsEmpty());
    EXPECT_EQ(window.GetSnapshot().GetWidth(), KVAppRecentFileWindow::kSnapshotWidth);
    EXPECT_EQ(window.GetSnapshot().GetHeight(), KVAppRecentFileWindow::kSnapshotHeight);
    EXPECT_EQ(window.GetToolTipTitle(), KVString(u"File Name: Harbour Walk"));
    // The sample theme is listed, and so is the tour's copy of its record.
    EXPECT_TRUE(window.GetInfo().GetTheme().flags & KVThemeInfoRecord::kFlagListed);
}

TEST_F(StartPageTest, AFileThatCannotBeReadFailsAndKeepsNothingOfTheFileBefore)
{
    const std::filesystem::path good = SavedTour("Good.kvos");
    const std::filesystem::path text = m_folder / "Text.kvos";
    std::ofstream(text) << "not a tour";
    const std::filesystem::path damaged = m_folder / "Damaged.kvos";
    WriteTourStreams(damaged, {{u"KVPresentationTheme", {1, 0, 0}}});
    KVThemeInfoRecord unlisted;
    unlisted.name = KVString(u"Unlisted");
    const std::filesystem::path notListed = m_folder / "Unlisted.kvos";
    WriteTourStreams(notListed, {{u"KVPreviewSnapshot", SnapshotStream(4, 4, 0xFF0000FF, 0xFFFFFFFF)},
                                 {u"KVPresentationTheme", ThemeStream(unlisted, 3)}});
    // A record without the listing bit is not listed, even when its theme is installed.
    KVThemeInfoRecord installed = unlisted;
    installed.themeId = SampleTour()->GetDocument().GetTheme()->GetThemeID();
    const std::filesystem::path installedUnlisted = m_folder / "InstalledUnlisted.kvos";
    WriteTourStreams(installedUnlisted, {{u"KVPreviewSnapshot", SnapshotStream(4, 4, 0xFF0000FF, 0xFFFFFFFF)},
                                         {u"KVPresentationTheme", ThemeStream(installed, 3)}});

    KVAppRecentFileWindow window;
    for (const auto& bad : {text, damaged, notListed, installedUnlisted}) {
        ASSERT_TRUE(window.LoadFileInfo(PathOf(good), true));
        ASSERT_TRUE(KVAppRecentFileWindow::IsListedTour(window.GetInfo()));
        EXPECT_FALSE(window.LoadFileInfo(PathOf(bad), true)) << bad;
        EXPECT_FALSE(KVAppRecentFileWindow::IsListedTour(window.GetInfo())) << bad;
    }
    // Without the listing check a tour of an unlisted theme is shown.
    EXPECT_TRUE(window.LoadFileInfo(PathOf(notListed), false));
    EXPECT_EQ(window.GetThemeName(), KVString(u"Unlisted"));
}

TEST_F(StartPageTest, PlayPreviewsInPlaceAndOneWindowPlaysAtATime)
{
    const std::filesystem::path path = SavedTour("Tour.kvos");
    KVAppRecentFileWindow first;
    KVAppRecentFileWindow second;
    for (KVAppRecentFileWindow* window : {&first, &second}) {
        window->resize(380, 294);
        window->show();
        ASSERT_TRUE(window->LoadFileInfo(PathOf(path), true));
    }
    Click(first, kTogglePoint);
    EXPECT_TRUE(first.GetFlags() & KVAppRecentFileWindow::kFlagMovieButton);
    ASSERT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), &first);
    ASSERT_NE(KVAppRecentFileWindow::GetPreviewPlayer(), nullptr);
    EXPECT_TRUE(first.IsTimerRunning());

    // Playing the second stops the first, whose toggle returns to play.
    Click(second, kTogglePoint);
    EXPECT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), &second);
    EXPECT_FALSE(first.IsTimerRunning());
    Click(first, kTogglePoint);
    EXPECT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), &first) << "the first shows play again";

    // Pause stops the preview and lets its objects go.
    Click(first, kTogglePoint);
    EXPECT_TRUE(first.GetFlags() & KVAppRecentFileWindow::kFlagMovieButton);
    EXPECT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), nullptr);
    EXPECT_EQ(KVAppRecentFileWindow::GetPreviewPlayer(), nullptr);
    EXPECT_FALSE(first.IsTimerRunning());

    // A click elsewhere on the card is no movie button.
    Click(first, QPoint(5, 5));
    EXPECT_FALSE(first.GetFlags() & KVAppRecentFileWindow::kFlagMovieButton);
}

TEST_F(StartPageTest, PlayShowsTheTourFadingInNotABlackStage)
{
    // A tour with a picture card on its first stop, saved.
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = ShowStage(*tour);
    ASSERT_NE(stage, nullptr);
    KVOAsset* picture = tour->GetDocument().GetTheme()->FindDescendantByName(KVString(u"SamplePicture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(DropOnStageCentre(*stage, *picture));
    const std::filesystem::path path = m_folder / "Card.kvos";
    ASSERT_TRUE(tour->OnSaveDocument(path.string()));

    KVAppRecentFileWindow window;
    window.resize(380, 294);
    window.show();
    ASSERT_TRUE(window.LoadFileInfo(PathOf(path), true));
    Click(window, kTogglePoint);
    KVPresentationRenderer* player = KVAppRecentFileWindow::GetPreviewPlayer();
    ASSERT_NE(player, nullptr);
    // The card fades in within a second of play: the movie's picture then shows it, light on
    // the stage's colour, where the stage alone (or a black picture) shows little that is light.
    const QRect movie(13, 40, 354, 200);
    int light = 0;
    for (int step = 0; step < 40 && light < 3000; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QCoreApplication::processEvents();
        const QImage shown = window.grab().toImage();
        light = 0;
        for (int y = movie.top(); y <= movie.bottom(); ++y)
            for (int x = movie.left(); x <= movie.right(); ++x) {
                const QRgb c = shown.pixel(x, y);
                light += qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 150 ? 1 : 0;
            }
    }
    EXPECT_GE(light, 3000) << "the preview shows no tour";
    KVAppRecentFileWindow::StopActivePreview(false);
}

TEST_F(StartPageTest, ATourWithoutAStoredPreviewKeepsShowingItsSnapshot)
{
    const std::filesystem::path path = m_folder / "NoPreview.kvos";
    KVThemeInfoRecord record;
    record.flags = KVThemeInfoRecord::kFlagListed;
    for (const Bytes& preview : {Bytes{}, Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0, 1, 2, 3, 4}}) {
        std::map<std::u16string, Bytes> streams{{u"KVPreviewSnapshot", SnapshotStream(4, 4, 0xFF0000FF, 0xFFFFFFFF)},
                                                {u"KVPresentationTheme", ThemeStream(record, 3)}};
        if (!preview.empty())
            streams[u"KVPreviewPresentation"] = preview;
        WriteTourStreams(path, streams);
        KVAppRecentFileWindow window;
        window.resize(380, 294);
        ASSERT_TRUE(window.LoadFileInfo(PathOf(path), true));
        Click(window, kTogglePoint);
        EXPECT_EQ(KVAppRecentFileWindow::GetActivePreviewWindow(), nullptr);
        EXPECT_EQ(KVAppRecentFileWindow::GetPreviewPlayer(), nullptr);
        EXPECT_EQ(window.GetSnapshot().GetWidth(), KVAppRecentFileWindow::kSnapshotWidth);
    }
}

TEST_F(StartPageTest, TheSnapshotShowsUprightInTheCard)
{
    KVThemeInfoRecord record;
    record.flags = KVThemeInfoRecord::kFlagListed;
    const std::filesystem::path path = m_folder / "Upright.kvos";
    WriteTourStreams(path, {{u"KVPreviewSnapshot", SplitSnapshotStream(354, 200, 0xFF0000, 0x0000FF, 0x000000FF)},
                            {u"KVPresentationTheme", ThemeStream(record, 3)}});
    KVAppRecentFileWindow window;
    window.resize(380, 294);
    ASSERT_TRUE(window.LoadFileInfo(PathOf(path), true));
    // The card draws its picture at (13, 40), 354 x 200, at its design size.
    KVMemoryDIB& output = window.GetMoviePlayer()->GetRasterizer().GetOutput();
    auto pixel = [&output](int x, int y) {
        const uint8_t* p = output.GetScanLine(y) + 4 * x;
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    const std::array<int, 3> top = pixel(60, 40 + 30);
    const std::array<int, 3> bottom = pixel(60, 40 + 170);
    EXPECT_GT(top[0], 200) << "red above";
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200) << "blue below";
    EXPECT_LT(bottom[0], 60);
}

TEST(StartPageNames, TitleAndFolderOfAPath)
{
    const struct {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* title;
    } cases[] = {
        {u"/home/ann/Tours/Harbour.kvos", u"/home/ann/Tours", u"Harbour"},
        {u"/home/ann/Tours/Harbour", u"/home/ann/Tours", u"Harbour"},
        {u"/home/ann/v1.2/Harbour", u"/home/ann/v1.2", u"Harbour"},
        {u"Harbour.v2.kvos", u"", u"Harbour.v2"},
        {u"/Harbour.kvos", u"", u"Harbour"},
    };
    for (const auto& c : cases) {
        KVString folder;
        KVString title;
        KVAppRecentFileWindow::SplitPath(KVString(c.path), folder, title);
        EXPECT_EQ(folder, KVString(c.folder)) << KVString(c.path).ToUtf8();
        EXPECT_EQ(title, KVString(c.title)) << KVString(c.path).ToUtf8();
    }
}

TEST(StartPageNames, LongFoldersDropAsFewLeadingFoldersAsNeeded)
{
    // Ten pixels a character: 33 characters fit.
    auto measure = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
    const struct {
        const char* folder;
        const char* shown;
    } cases[] = {
        {"/home/ann/Tours", "/home/ann/Tours"},
        {"Tours", "Tours"},
        {"/home/ann/documents/projects/2026/clients/Tours", "/home/ann/documents/.../Tours"},
        {"/home/ann/documents/projects/2026/Tours", "/home/ann/documents/.../Tours"},
        {"/home/ann/docs/projects/Tours", "/home/ann/docs/projects/Tours"},
        {"/a-folder-name-far-wider-than-the-tooltip/Tours", "/.../Tours"},
        {"relative-folder-name-far-too-wide-for-it/Tours", "/.../Tours"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVAppRecentFileButton::ShortenLocation(QString::fromUtf8(c.folder), measure).toStdString(), c.shown)
            << c.folder;
}

TEST(StartPageGrid, ButtonsFillColumnsAndShrinkToFit)
{
    const struct {
        int width;
        int height;
        int entries;
        int rows;
        int columns;
        int buttonWidth;
        int left;
    } cases[] = {
        {1200, 86 + 2 * 226, 8, 2, 4, 254, (1200 - 260 * 4 + 6) / 2},
        {1200, 86 + 2 * 226 - 1, 8, 1, 8, (1200 - 6 * 8 - 6) / 8, 7},
        {1200, 86 + 226 - 1, 8, 0, 0, 254, 603},
        {700, 86 + 2 * 226, 8, 2, 4, (700 - 24 - 6) / 4, 7},
        {1200, 86 + 5 * 226, 3, 3, 1, 254, (1200 - 260 + 6) / 2},
        {1200, 800, 0, 0, 0, 254, 603},
    };
    for (const auto& c : cases) {
        const KVAppRecentFileView::Grid grid = KVAppRecentFileView::ComputeGrid(c.width, c.height, 6, c.entries);
        EXPECT_EQ(grid.rowsPerColumn, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(grid.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_EQ(grid.buttonWidth, c.buttonWidth) << c.width << "x" << c.height;
        EXPECT_EQ(grid.buttonHeight, 220);
        EXPECT_EQ(grid.columnStep, grid.buttonWidth + 6);
        EXPECT_EQ(grid.rowStep, 226);
        if (c.columns > 0) {
            EXPECT_EQ(grid.left, c.left) << c.width << "x" << c.height;
        }
    }
}

TEST_F(StartPageTest, TheViewLaysOutTheListAndDropsFilesItCannotRead)
{
    KVAppRecentFileList list;
    // Newest first: Add puts each path before the others.
    std::ofstream(m_folder / "Broken.kvos") << "not a tour";
    for (int i = 4; i >= 0; --i) {
        list.Add(SavedTour("Tour " + std::to_string(i) + ".kvos").string());
        if (i == 2)
            list.Add((m_folder / "Broken.kvos").string());
    }
    ASSERT_EQ(list.GetSize(), 6u);
    KVAppRecentFileView view;
    view.SetRecentFileList(&list);
    view.resize(1200, 86 + 2 * 226 + 60);
    view.show();
    view.LayoutButtons();
    ASSERT_EQ(list.GetSize(), 5u) << "the unreadable file left the list";
    EXPECT_EQ(list.Find((m_folder / "Broken.kvos").string()), -1);
    ASSERT_EQ(view.GetEntryCount(), 5);
    ASSERT_GE(view.GetButtonCount(), 5u);
    // Column by column: two rows, three columns, centred.
    const KVAppRecentFileView::Grid& grid = view.GetGrid();
    ASSERT_EQ(grid.rowsPerColumn, 2);
    ASSERT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.left, (1200 - 260 * 3 + 6) / 2);
    for (int i = 0; i < 5; ++i) {
        KVAppRecentFileButton* button = view.GetButton(static_cast<size_t>(i));
        EXPECT_TRUE(button->isVisible()) << i;
        EXPECT_EQ(button->geometry(), QRect(grid.left + (i / 2) * grid.columnStep, 6 + (i % 2) * 226,
                                            grid.buttonWidth, 220))
            << i;
        EXPECT_EQ(button->GetDetailWindow()->GetPath().ToUtf8(), list[static_cast<size_t>(i)]) << i;
    }
    for (size_t i = 5; i < view.GetButtonCount(); ++i)
        EXPECT_FALSE(view.GetButton(i)->isVisible()) << i;
    // The bottom buttons share the lowest 60 pixels.
    EXPECT_EQ(view.GetNewTourButton()->geometry(), QRect(0, view.height() - 60, 600, 60));
    EXPECT_EQ(view.GetOpenTourButton()->geometry(), QRect(600, view.height() - 60, 600, 60));
    EXPECT_EQ(view.GetNewTourButton()->text(), QStringLiteral("New Tour"));
    EXPECT_EQ(view.GetOpenTourButton()->text(), QStringLiteral("Open Tour"));

    // Too low for one row: the buttons stay where they were.
    const QRect before = view.GetButton(3)->geometry();
    view.resize(1200, 86 + 225);
    QApplication::processEvents();
    EXPECT_EQ(view.GetButton(3)->geometry(), before);
    EXPECT_TRUE(view.GetButton(3)->isVisible());
}

} // namespace
} // namespace kvtest
