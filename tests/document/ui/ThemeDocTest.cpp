// The framework document of a tour: the program's document template opens and makes tours, the
// file and undo commands reach the presentation document, and the modified flag follows it.
#include <gtest/gtest.h>

#include "app/KVOstrandApp.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppThemeDoc.h"
#include "platform/ui/CommandUI.h"
#include "platform/ui/DocTemplate.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "tests/support/TempDir.h"

namespace {

bool Enabled(kvp::CommandTarget& target, uint32_t id)
{
    kvp::CommandUI state;
    state.id = id;
    target.RouteUpdate(state);
    return state.enabled.value_or(false);
}

class ThemeDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_app.InitInstance({"--register"}));  // everything but the windows
        m_app.ScanThemeFolder(std::filesystem::path(OW_SAMPLE_THEME_FILE).parent_path());
        ASSERT_EQ(m_app.GetThemeCatalog().GetCount(), 1);
        ASSERT_NE(m_app.GetDocTemplate(), nullptr) << "the program registers the tour's document template";
    }
    void TearDown() override { m_app.ExitInstance(); }

    // A tour of the sample theme saved by a document without windows.
    std::filesystem::path SavedTour()
    {
        const KVThemeCatalogEntry& entry = m_app.GetThemeCatalog().GetEntries().front();
        KVPresentationDocument document;
        EXPECT_TRUE(document.LoadThemeFile(entry.filePath, entry.info.themeId, false, true));
        const std::filesystem::path file = m_folder / "tour.kvos";
        const KVString path = KVString::FromUtf8(file.string());
        EXPECT_TRUE(document.DoSave(&path, true));
        return file;
    }

    kvtest::TempDir m_folder;
    KVOstrandApp m_app;
};

TEST_F(ThemeDocTest, AnOpenedTourAnswersTheFileAndUndoCommands)
{
    const std::filesystem::path file = SavedTour();
    auto* document = dynamic_cast<KVAppThemeDoc*>(m_app.OpenDocumentFile(file.string()));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), file.string());
    EXPECT_EQ(document->GetTitle(), "tour.kvos");
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(m_app.FindOpenDocument(file.string()), document);
    EXPECT_TRUE(Enabled(*document, KVAppThemeDoc::kFileSave));
    EXPECT_FALSE(Enabled(*document, KVAppThemeDoc::kEditUndo)) << "nothing to undo yet";

    KVOPresentation* tour = document->GetDocument().GetPresentation();
    const int variations = tour->GetLayoutList()->GetCount();
    {
        KVUndoGroup group(u"Add Act");
        tour->AddAct();
    }
    EXPECT_TRUE(document->IsModified()) << "the framework's flag follows the tour";
    ASSERT_TRUE(Enabled(*document, KVAppThemeDoc::kEditUndo));
    EXPECT_TRUE(document->RouteCommand(KVAppThemeDoc::kEditUndo));
    EXPECT_EQ(tour->GetLayoutList()->GetCount(), variations);
    EXPECT_TRUE(Enabled(*document, KVAppThemeDoc::kEditRedo));
    EXPECT_TRUE(document->RouteCommand(KVAppThemeDoc::kEditRedo));
    EXPECT_EQ(tour->GetLayoutList()->GetCount(), variations + 1);

    EXPECT_TRUE(document->RouteCommand(KVAppThemeDoc::kFileSave));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(m_app.CloseAllDocuments());
    EXPECT_EQ(m_app.FindOpenDocument(file.string()), nullptr);

    // Reopened, the saved act is there.
    auto* reopened = dynamic_cast<KVAppThemeDoc*>(m_app.OpenDocumentFile(file.string()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetDocument().GetPresentation()->GetLayoutList()->GetCount(), variations + 1);
}

TEST_F(ThemeDocTest, ANewDocumentIsAnEmptyTourOnAnEmptyTheme)
{
    auto* document = dynamic_cast<KVAppThemeDoc*>(m_app.OpenDocumentFile(""));
    ASSERT_NE(document, nullptr);
    const KVPresentationDocument& tour = document->GetDocument();
    ASSERT_NE(tour.GetPresentation(), nullptr);
    ASSERT_NE(tour.GetTheme(), nullptr);
    EXPECT_NE(tour.GetRenderer(), nullptr);
    EXPECT_EQ(tour.GetStageSize().x, 800);
    EXPECT_EQ(tour.GetStageSize().y, 600);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(m_app.CloseAllDocuments());
}

} // namespace
