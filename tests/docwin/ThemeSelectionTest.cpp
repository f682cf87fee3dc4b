// The theme selection: one card per catalogue entry, every stored record version read, the
// current theme's card marked, and a theme that cannot be read leaving the tour as it was.
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QImage>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeCardPreview.h"
#include "document/ui/KVAppThemeSelectionView.h"
#include "document/ui/KVAppThemeSelectionWindow.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeView.h"
#include "editor/KVAppThemeSampleView.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "platform/ui/ModalRunner.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/settings/ThemeRecordBytes.h"

namespace kvtest {
namespace {

class ThemeSelectionTest : public DocWindowsTest {
protected:
    KVAppThemeSelectionView* SelectionView(KVAppThemeDoc& tour)
    {
        return dynamic_cast<KVAppThemeSelectionView*>(
            tour.GetTabView()->GetTabView(KVAppThemeView::kThemeSelectionTab));
    }

    // A sample tour saved as "Harbour Walk.kvos", closed and opened again: a tour holding work.
    KVAppThemeDoc* ReopenedSampleTour(bool shown)
    {
        KVAppThemeDoc* made = SampleTour();
        if (made == nullptr)
            return nullptr;
        if (shown)
            ShowStage(*made);
        const auto saved = m_folder / "Harbour Walk.kvos";
        if (!made->GetDocument().SaveDocument(KVString::FromUtf8(saved.string())))
            return nullptr;
        made->OnCloseDocument();
        Drain();
        return dynamic_cast<KVAppThemeDoc*>(m_app->OpenDocumentFile(saved.string()));
    }
};

TEST_F(ThemeSelectionTest, ApplyingTheSampleThemeMarksItsCard)
{
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSelectionView* view = SelectionView(*tour);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCards().size(), 1u);
    KVAppThemeSelectionWindow* card = view->GetCards().front();
    EXPECT_EQ(card->GetThemeName().ToUtf8(), "Harbour");
    EXPECT_FALSE(card->IsInteractive());
    EXPECT_TRUE(card->GetApplyButton()->isEnabled());
    EXPECT_EQ(card->GetState() & KVAppThemeSelectionWindow::kCurrent, 0u);

    ASSERT_TRUE(card->OnBindThemeWithSample());
    ASSERT_NE(tour->GetDocument().GetTheme(), nullptr);
    EXPECT_EQ(tour->GetDocument().GetTheme()->GetThemeID(), card->GetThemeID());
    ASSERT_NE(tour->GetDocument().GetPresentation(), nullptr);
    EXPECT_EQ(tour->GetDocument().GetPresentation()->GetWorkspaceMode(), 14);
    EXPECT_FALSE(card->GetApplyButton()->isEnabled());
    EXPECT_NE(card->GetState() & KVAppThemeSelectionWindow::kCurrent, 0u);
    EXPECT_EQ(tour->GetDocument().GetStateFlags() & KVAppThemeDoc::kStateOpening, 0u);
}

TEST_F(ThemeSelectionTest, CardsReadEveryRecordVersion)
{
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSelectionWindow card(*tour, 200, nullptr);
    RecordFields fields;
    fields.flags = 0x3;
    for (uint32_t version : {1u, 2u, 3u}) {
        SCOPED_TRACE(version);
        const auto file = m_folder / ("v" + std::to_string(version) + ".kvot");
        WriteThemeFile(file, RecordBytes(version, fields));
        card.SetThemeFile(KVString::FromUtf8(file.string()));
        EXPECT_EQ(card.GetThemeName().ToUtf8(), "Harbour");
        EXPECT_EQ(card.GetVersionMajor(), 2u);
        EXPECT_EQ(card.GetVersionMinor(), 5u);
        EXPECT_EQ(card.GetBuild(), 402u);
        EXPECT_EQ(card.IsInteractive(), version == 3) << "only version 3 stores the flags";
        EXPECT_EQ(card.GetTypeButton()->text().toStdString(),
                  version == 3 ? "Interactive Presentation Theme" : "Linear Presentation Theme");
    }
    const auto unknown = m_folder / "v9.kvot";
    WriteThemeFile(unknown, RecordBytes(9, fields));
    card.SetThemeFile(KVString::FromUtf8(unknown.string()));
    EXPECT_EQ(card.GetThemeName().ToUtf8(), "<Undefined>");
    EXPECT_EQ(card.GetVersionMajor(), 0u);
}

TEST_F(ThemeSelectionTest, ATemplatesEntryNamesTheDefaultPresentation)
{
    KVAppThemeDoc* tour = NewTour();
    ASSERT_NE(tour, nullptr);
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    KVString key;
    entry.info.themeId.Format(&key);
    m_app->WriteSectionString("Templates", key.ToUtf8(), KVString(u"/tours/sample.kvos"));
    KVAppThemeSelectionWindow card(*tour, 200, nullptr);
    card.SetThemeFile(entry.filePath);
    EXPECT_EQ(card.GetDefaultPresentation().ToUtf8(), "/tours/sample.kvos");
}

TEST_F(ThemeSelectionTest, TheCardPicturesTheDefaultPresentationOrNamesTheFile)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    KVAppThemeSelectionWindow card(*tour, 200, nullptr);
    card.resize(600, 250);
    card.show();
    card.SetThemeFile(entry.filePath);
    EXPECT_EQ(card.GetPreview()->GetPath(), entry.filePath);
    // The theme file keeps a picture of its actors on its stage colour.
    const QImage& themePicture = card.GetPreview()->GetSnapshot();
    ASSERT_FALSE(themePicture.isNull()) << "the card shows the theme, not an empty box";
    const uint32_t stage = card.GetPreview()->GetBackgroundColor();
    const QRgb stageRgb = qRgb(stage >> 24, (stage >> 16) & 0xFF, (stage >> 8) & 0xFF);
    int drawn = 0;
    for (int y = 0; y < themePicture.height(); ++y)
        for (int x = 0; x < themePicture.width(); ++x)
            drawn += (themePicture.pixel(x, y) & 0xFFFFFF) != (stageRgb & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(drawn, themePicture.width() * themePicture.height() / 10) << "the actors show on the stage";
    EXPECT_EQ(card.GetPreview()->GetTitle(), KVAppThemeCardPreview::TitleOf(entry.filePath));
    EXPECT_EQ(card.GetPreview()->geometry(), card.GetPreviewRect());

    // The theme's default presentation: its stored snapshot on its stage colour.
    const auto saved = m_folder / "Harbour Walk.kvos";
    ASSERT_TRUE(tour->GetDocument().SaveDocument(KVString::FromUtf8(saved.string())));
    KVString key;
    entry.info.themeId.Format(&key);
    m_app->WriteSectionString("Templates", key.ToUtf8(), KVString::FromUtf8(saved.string()));
    card.SetThemeFile(entry.filePath);
    EXPECT_EQ(card.GetPreview()->GetTitle().ToUtf8(), "Harbour Walk");
    EXPECT_FALSE(card.GetPreview()->GetSnapshot().isNull());
    EXPECT_EQ(card.GetPreview()->GetBackgroundColor(), tour->GetDocument().GetStageBackgroundColor());

    // A damaged tour in its place shows the title and nothing else goes wrong.
    const auto damaged = m_folder / "Damaged.kvos";
    {
        std::vector<char> bytes(std::filesystem::file_size(saved));
        std::ifstream(saved, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        for (size_t i = 1024; i < bytes.size(); i += 97)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    KVAppThemeCardPreview preview;
    preview.resize(120, 90);
    preview.LoadFileInfo(KVString::FromUtf8(damaged.string()));
    EXPECT_EQ(preview.GetTitle().ToUtf8(), "Damaged");
    QImage shot(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.render(&shot);
    EXPECT_FALSE(preview.LoadFileInfo(KVString::FromUtf8((m_folder / "missing.kvos").string())));
}

TEST_F(ThemeSelectionTest, AThemeThatCannotBeReadLeavesTheTourAsItWas)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation* before = tour->GetDocument().GetPresentation();
    KVOAssetTheme* theme = tour->GetDocument().GetTheme();
    ASSERT_NE(before, nullptr);
    // A theme file whose record reads but whose theme stream is missing.
    const auto broken = m_folder / "Broken.kvot";
    WriteThemeFile(broken, RecordBytes(3));
    KVAppThemeSelectionWindow card(*tour, 201, nullptr);
    card.SetThemeFile(KVString::FromUtf8(broken.string()));
    std::string shown;
    kvp::ModalAnswerer answer([&](QDialog& dialog) {
        for (const QPlainTextEdit* text : dialog.findChildren<QPlainTextEdit*>())
            shown += text->toPlainText().toStdString();
        return 1;
    });
    EXPECT_FALSE(card.OnBindThemeWithSample());
    EXPECT_EQ(answer.GetCount(), 1);
    EXPECT_NE(shown.find("Broken.kvot"), std::string::npos) << shown;
    EXPECT_EQ(tour->GetDocument().GetPresentation(), before) << "the tour keeps its presentation";
    EXPECT_EQ(tour->GetDocument().GetTheme(), theme) << "and its theme";
}

TEST_F(ThemeSelectionTest, ATourWithWorkIsReplacedOnlyWhenThePersonAgrees)
{
    // The opened tour's view makes its cards after the theme was bound: its card is marked.
    KVAppThemeDoc* tour = ReopenedSampleTour(false);
    ASSERT_NE(tour, nullptr);
    KVAppThemeSelectionView* view = SelectionView(*tour);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCards().size(), 1u);
    KVAppThemeSelectionWindow* card = view->GetCards().front();
    EXPECT_NE(card->GetState() & KVAppThemeSelectionWindow::kCurrent, 0u);
    EXPECT_FALSE(card->GetApplyButton()->isEnabled()) << "the tour's own theme is not applied again";

    const KVOPresentation* before = tour->GetDocument().GetPresentation();
    ASSERT_NE(before, nullptr);
    struct Case {
        int answer;
        bool replaced;
    };
    for (const Case& c : {Case{KVDocumentHost::kIdNo, false}, Case{KVDocumentHost::kIdYes, true}}) {
        SCOPED_TRACE(c.answer);
        std::string asked;
        kvp::ModalAnswerer answer([&](QDialog& dialog) {
            for (const QPlainTextEdit* text : dialog.findChildren<QPlainTextEdit*>())
                asked += text->toPlainText().toStdString();
            return c.answer;
        });
        EXPECT_EQ(card->OnBindThemeWithSample(), c.replaced);
        EXPECT_EQ(answer.GetCount(), 1) << "asked once";
        EXPECT_NE(asked.find("\"Harbour\""), std::string::npos) << asked;
        EXPECT_NE(asked.find("\"Harbour Walk"), std::string::npos) << "names the tour: " << asked;
        EXPECT_EQ(tour->GetDocument().GetPresentation() != before, c.replaced);
        // The theme read on the side to ask about it gives the undo list back to the tour.
        EXPECT_EQ(GetUndoManager().undoStack, &tour->GetDocument().GetUndoStack());
    }
}

TEST_F(ThemeSelectionTest, AnotherThemeOverATourWithContentAsksFirstNamingWhatGoes)
{
    KVAppThemeDoc* tour = ReopenedSampleTour(true);
    ASSERT_NE(tour, nullptr);
    KVAppThemeFrame& frame = *tour->GetFrame();
    frame.resize(1000, 700);
    frame.show();
    Drain();

    // The theme page is open to the tour; a theme installed beside the tour's own has its
    // Apply button.
    ASSERT_TRUE(frame.RouteCommand(KVAppThemeFrame::kModeSelectTheme));
    ASSERT_EQ(tour->GetTabView()->GetActiveTab(), KVAppThemeView::kThemeSelectionTab);
    const auto other = m_folder / "Lagoon.kvot";
    std::filesystem::copy_file(SampleThemeFile(), other);
    KVAppThemeSelectionWindow card(*tour, 201, SelectionView(*tour));
    card.SetThemeFile(KVString::FromUtf8(other.string()));
    ASSERT_TRUE(card.GetApplyButton()->isEnabled());

    KVPresentationDocument& document = tour->GetDocument();
    const KVOPresentation* before = document.GetPresentation();
    ASSERT_NE(before, nullptr);
    const auto saved = m_folder / "Harbour Walk.kvos";
    const auto streamsBefore = std::filesystem::file_size(saved);
    struct Case {
        const char* answer;
        bool replaced;
    };
    for (const Case& c : {Case{"Escape", false}, Case{"Yes", true}}) {
        SCOPED_TRACE(c.answer);
        std::string asked;
        kvp::ModalAnswerer answer([&](QDialog& dialog) {
            for (const QPlainTextEdit* text : dialog.findChildren<QPlainTextEdit*>())
                asked += text->toPlainText().toStdString();
            if (std::string(c.answer) == "Escape") {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &escape);
            } else {
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Yes"))
                        button->click();
            }
            return dialog.result();
        });
        card.GetApplyButton()->click();
        Drain();
        EXPECT_EQ(answer.GetCount(), 1) << "asked once";
        EXPECT_NE(asked.find("\"Harbour Walk"), std::string::npos) << asked;
        EXPECT_NE(asked.find("3 acts, "), std::string::npos) << "names what goes: " << asked;
        EXPECT_NE(asked.find(" scenes and 0 media files"), std::string::npos) << asked;
        EXPECT_EQ(document.GetPresentation() != before, c.replaced);
        EXPECT_EQ(document.IsModified(), c.replaced) << "Escape leaves the tour as it was";
    }
    EXPECT_EQ(std::filesystem::file_size(saved), streamsBefore) << "the saved tour is untouched";

    // The sample is what the stage shows: the theme's canvas, not a black stage.
    ASSERT_TRUE(frame.RouteCommand(KVAppThemeFrame::kModePresentation));
    Drain();
    KVAppThemeSampleView* stage = tour->GetStageView();
    ASSERT_NE(stage, nullptr);
    KVPresentationRenderer& renderer = *document.GetRenderer();
    renderer.RedrawAll();
    renderer.Tick(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()), true);
    QCoreApplication::sendPostedEvents();
    const QImage picture = stage->grab().toImage();
    const KVRect r = stage->GetStageRect();
    for (const QPoint corner : {QPoint(r.left + 4, r.top + 4), QPoint(r.right - 5, r.bottom - 5)}) {
        const QColor colour = picture.pixelColor(corner);
        EXPECT_GT(std::max({colour.red(), colour.green(), colour.blue()}), 120)
            << "stage corner " << corner.x() << "," << corner.y() << " is dark";
    }
}

} // namespace
} // namespace kvtest
