// The document's commands: dropped files import under one undo group (none when nothing came
// in), picked undo steps with their progress, the import folder, links the stage may open,
// closing while an upload runs or media convert, and the stage of a document without a tour.
#include <gtest/gtest.h>

#include <functional>

#include "assets/base/KVOAssetList.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

class DocumentCommandsTest : public kvtest::DocumentTest {
protected:
    void WritePicture(const std::filesystem::path& file)
    {
        KVMemoryDIB picture;
        ASSERT_TRUE(picture.Create(64, 48, 32));
        picture.Fill(0xFF2040C0);
        ASSERT_TRUE(picture.SaveToFile(PathOf(file), KVString(u"PNG"), false));
    }
};

TEST_F(DocumentCommandsTest, DroppedFilesImportUnderOneGroupAndNoneLeaveNoEntry)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    {
        KVUndoGroup group(u"Add Act");
        document->GetPresentation()->AddAct();
    }
    const int groups = document->GetUndoStack().GetGroupCount();
    const int variations = document->GetPresentation()->GetLayoutList()->GetCount();

    std::vector<KVString> missing;
    for (int i = 0; i < 5; ++i)
        missing.push_back(PathOf(m_folder / ("missing" + std::to_string(i) + ".png")));
    document->ImportDroppedFiles(missing, false);
    EXPECT_EQ(document->GetUndoStack().GetGroupCount(), groups) << "no entry for a drop that imported nothing";
    EXPECT_EQ(document->GetPresentation()->GetLayoutList()->GetCount(), variations)
        << "the user's last action is not undone in its place";
    EXPECT_FALSE(document->CanRedo());

    WritePicture(m_folder / "quay.png");
    WritePicture(m_folder / "pier.png");
    std::vector<KVString> mixed = {missing[0], PathOf(m_folder / "quay.png"), missing[1], PathOf(m_folder / "pier.png"),
                                   missing[2]};
    document->ImportDroppedFiles(mixed, false);
    EXPECT_EQ(document->GetUndoStack().GetGroupCount(), groups + 1);
    EXPECT_EQ(m_host.undoNames.front(), "Import 5 Dropped Theme Asset Files.") << "named with the files dropped";
    KVOAsset* sources = document->GetPresentationAsset()->GetSourceFolder();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->GetChildren().GetCount(), 2);
    document->OnEditUndo();
    EXPECT_EQ(sources->GetChildren().GetCount(), 0) << "one undo step takes both pictures back";
    EXPECT_EQ(document->GetUndoStack().GetGroupCount(), groups);
    EXPECT_EQ(document->GetPresentation()->GetLayoutList()->GetCount(), variations);
}

// A movie of one exported symbol, "Badge".
void WriteBadgeMovie(const std::filesystem::path& file)
{
    KVRef<KVRenderDictionary> movie(new KVRenderDictionary());
    movie->EnableUndo();
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, movie.get());
    root->EnableUndo();
    movie->SetAt(KVRenderDictionary::kRootId, root);
    auto* badge = new KVRenderSpriteDef(1, 1, movie.get());
    badge->EnableUndo();
    movie->SetAt(1, badge);
    movie->SetName(KVString(u"Badge"), 1);
    // Placed on the main timeline, so that the file carries it.
    auto* place = new KVRenderPlaceObject(1, 1, KVRenderMatrix());
    place->EnableUndo();
    root->GetFrame(0)->AddTag(place);
    KVRenderSWFFilter writer;
    writer.SaveFile(KVString::FromUtf8(file.string()), movie.get(), 0xFFFFFFFF, KVRect(0, 0, 2000, 2000), 30 * 256,
                    false, false);
    ASSERT_TRUE(std::filesystem::exists(file));
}

// A second movie bringing names the theme has asks first; No leaves it out. A source that another
// still relies on is refused with the stop icon.
TEST_F(DocumentCommandsTest, ClashingNamesAskFirstAndADependedOnSourceStays)
{
    for (const int answer : {KVDocumentHost::kIdNo, KVDocumentHost::kIdYes}) {
        m_host.questions.clear();
        m_host.messages.clear();
        m_host.questionAnswer = answer;
        std::unique_ptr<KVPresentationDocument> document = NewTour();
        WriteBadgeMovie(m_folder / "first.swf");
        WriteBadgeMovie(m_folder / "second.swf");
        ASSERT_TRUE(document->ImportAssetFile(PathOf(m_folder / "first.swf"), 1, false));
        EXPECT_TRUE(m_host.questions.empty()) << "nothing clashes yet";
        const bool yes = answer == KVDocumentHost::kIdYes;
        EXPECT_EQ(document->ImportAssetFile(PathOf(m_folder / "second.swf"), 1, false), yes);
        ASSERT_FALSE(m_host.questions.empty());
        EXPECT_EQ(m_host.questions.front().first, 0x80u);
        EXPECT_NE(m_host.questions.front().second.find("Duplicate asset names"), std::string::npos);
        EXPECT_NE(m_host.questions.front().second.find("second.swf"), std::string::npos);
        KVOAsset* sources = document->GetPresentationAsset()->GetSourceFolder();
        ASSERT_NE(sources, nullptr);
        EXPECT_EQ(sources->GetChildren().GetCount(), yes ? 2 : 1);
        EXPECT_NE(document->GetTheme()->GetDictionary()->LookupName(KVString(u"Badge")), nullptr);
        if (!yes)
            continue;
        auto* first = dynamic_cast<KVOAssetSource*>(sources->FindDescendant(u"first.swf"));
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(document->RemoveAssetSource(first));
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_NE(m_host.messages.front().text.find("cannot be removed at this time"), std::string::npos);
        EXPECT_EQ(m_host.messages.front().icon, KVDocumentHost::Icon::Stop);
    }
}

TEST_F(DocumentCommandsTest, PickedUndoStepsRunWithTheirProgress)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    const int variations = document->GetPresentation()->GetLayoutList()->GetCount();
    for (int i = 0; i < 4; ++i) {
        KVUndoGroup group(u"Add Act");
        document->GetPresentation()->AddAct();
    }
    m_host.pickedUndo = 3;
    m_host.progress.clear();
    document->OnEditUndo();
    EXPECT_EQ(m_host.progress, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(document->GetPresentation()->GetLayoutList()->GetCount(), variations + 1);
    EXPECT_EQ(m_host.undoNames.size(), 1u);
    EXPECT_EQ(m_host.redoNames.size(), 3u);

    // The redo button alone redoes one step; the bar advances once.
    m_host.pickedRedo = -1;
    m_host.progress.clear();
    document->OnEditRedo();
    EXPECT_EQ(m_host.progress, std::vector<int>{100});
    EXPECT_EQ(m_host.redoNames.size(), 2u);
}

TEST_F(DocumentCommandsTest, TheFirstChosenFileNamesTheImportFolder)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    const struct {
        std::string file;
        std::string folder;
    } cases[] = {
        {(m_folder / "pictures" / "quay.png").string(), (m_folder / "pictures").string()},
        {"/quay.png", "/"},
    };
    for (const auto& c : cases) {
        m_host.importFiles = {KVString::FromUtf8(c.file)};
        EXPECT_FALSE(document->ImportAssets(1, false));
        EXPECT_EQ(m_app->GetFolders().importFolder.string(), c.folder);
    }
    m_host.importFiles.clear();
    m_app->GetFolders().importFolder = "/kept";
    EXPECT_FALSE(document->ImportAssets(1, false)) << "cancelled";
    EXPECT_EQ(m_app->GetFolders().importFolder.string(), "/kept");
}

TEST_F(DocumentCommandsTest, OnlyWebLinksReachTheBrowserAndUnchanged)
{
    KVPresentationDocument document(&m_host);
    const struct {
        const char16_t* url;
        bool opens;
    } cases[] = {
        {u"http://example.com/tour", true},   {u"HTTPS://Example.com/A?b=C", true}, {u"ftp://example.com/", false},
        {u"mailto:ann@example.com", false}, {u"page.html", false},              {u"", false},
        {u"javascript:alert(1)", false},     {u" http://x", false},
    };
    for (const auto& c : cases) {
        m_host.openedLinks.clear();
        document.OpenLink(KVString(c.url));
        if (c.opens)
            EXPECT_EQ(m_host.openedLinks, std::vector<std::string>{KVString(c.url).ToUtf8()});
        else
            EXPECT_TRUE(m_host.openedLinks.empty()) << KVString(c.url).ToUtf8();
    }
}

TEST_F(DocumentCommandsTest, ClosingWaitsForAnUploadAndADocumentWithoutTourShowsADefaultStage)
{
    KVPresentationDocument empty(&m_host);
    EXPECT_EQ(empty.GetDefaultAcceleratorId(), KVPresentationDocument::kStageAccelerators);
    EXPECT_EQ(empty.GetStageSize().x, 800);
    EXPECT_EQ(empty.GetStageSize().y, 600);
    EXPECT_EQ(empty.CanClose(), KVPresentationDocument::CloseDecision::AskToSave);

    std::unique_ptr<KVPresentationDocument> document = NewTour();
    document->SetUploadRunning(true);
    EXPECT_EQ(document->CanClose(), KVPresentationDocument::CloseDecision::KeepOpen);
    EXPECT_TRUE(m_host.Showed(kvtest::RecordingHost::Text(20055).substr(0, 40)));
    document->SetUploadRunning(false);
    EXPECT_EQ(document->CanClose(), KVPresentationDocument::CloseDecision::AskToSave);
    document->GetPresentation()->SetWorkspaceMode(KVOPresentation::kModePresentation);
    EXPECT_EQ(document->GetDefaultAcceleratorId(), KVPresentationDocument::kMainAccelerators);
}

TEST_F(DocumentCommandsTest, OptionsAndPrintSettingsMakeTheTourModified)
{
    const struct {
        const char* name;
        std::function<bool(KVPresentationDocument&)> change;
        std::function<bool(KVPresentationDocument&)> same;
    } cases[] = {
        {"options",
         [](KVPresentationDocument& d) {
             return d.SetPresentationOptions(d.GetPresentation()->GetOptions() ^ KVPresentation::kOptionPlayerControls);
         },
         [](KVPresentationDocument& d) { return d.SetPresentationOptions(d.GetPresentation()->GetOptions()); }},
        {"print options",
         [](KVPresentationDocument& d) { return d.SetPrintOptions(d.GetPresentation()->GetPrintOptions() ^ 0x200); },
         [](KVPresentationDocument& d) { return d.SetPrintOptions(d.GetPresentation()->GetPrintOptions()); }},
        {"print title", [](KVPresentationDocument& d) { return d.SetPrintTitle(KVString(u"Harbour walk")); },
         [](KVPresentationDocument& d) { return d.SetPrintTitle(d.GetPresentation()->GetPrintTitle()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KVPresentationDocument> document = NewTour();
        document->SetModifiedFlag(false);
        EXPECT_FALSE(c.same(*document));
        EXPECT_FALSE(document->IsModified()) << "an unchanged value changes nothing";
        EXPECT_TRUE(c.change(*document));
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(document->CanUndo()) << "set without undo";
    }
}

} // namespace
