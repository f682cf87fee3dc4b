// The tour file: a tour made from the sample theme, edited under undo, saved and read back with
// its streams compared byte for byte; the version stream's bytes; older theme references; broken
// files that fail with a message and change nothing; saves that fail and keep the old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <zlib.h>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStorageStream.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVDocumentStreams.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace S = KVDocumentStreams;

namespace {

using kvtest::Bytes;

std::vector<std::string> ActNames(KVPresentation& presentation)
{
    std::vector<std::string> names;
    KVPresentationSectionList* acts = presentation.GetSectionList();
    for (KVPOSITION pos = acts->GetHeadPosition(); pos;)
        names.push_back(acts->GetNextSection(pos)->GetName().ToUtf8());
    return names;
}

// Actor names of the actions of every act's points, in order.
std::vector<std::string> ActionActors(KVPresentation& presentation)
{
    std::vector<std::string> actors;
    KVPresentationSectionList* acts = presentation.GetSectionList();
    for (KVPOSITION pos = acts->GetHeadPosition(); pos;) {
        KVPresentationSection* act = acts->GetNextSection(pos);
        for (int i = 0; i < act->GetPointCount(); ++i) {
            KVPresentationPointActionList* actions = act->GetPointAt(i)->GetActionList();
            for (KVPOSITION at = actions->GetHeadPosition(); at;)
                actors.push_back(actions->GetNextAction(at)->KVPresentationPointAction::GetActorName().ToUtf8());
        }
    }
    return actors;
}

class DocumentFileTest : public kvtest::DocumentTest {
protected:
    // A saved tour: the sample theme's start, one act more, a renamed act and a picture actor,
    // each its own undo group, and one more act that is undone.
    std::filesystem::path SaveEditedTour(const std::string& name = "tour.kvos")
    {
        std::unique_ptr<KVPresentationDocument> document = NewTour();
        KVOPresentation* tour = document->GetPresentation();
        EXPECT_NE(tour, nullptr);
        if (!tour)
            return {};
        {
            KVUndoGroup group(u"Add Act");
            tour->AddAct();
        }
        {
            KVUndoGroup group(u"Rename Act");
            tour->GetCurrentLayout()->GetSection()->SetName(u"Harbour front");
        }
        {
            KVUndoGroup group(u"Add Picture");
            KVOAsset* picture = document->GetTheme()->FindDescendantByName(u"SamplePicture");
            EXPECT_NE(picture, nullptr);
            EXPECT_NE(tour->AddActorAction(900, picture, KVString(u"KVAddActor"), nullptr, nullptr), nullptr);
        }
        const int variations = tour->GetLayoutList()->GetCount();
        {
            KVUndoGroup group(u"Add Act");
            tour->AddAct();
        }
        EXPECT_EQ(tour->GetLayoutList()->GetCount(), variations + 1);
        EXPECT_TRUE(document->IsModified()) << "the end of each group marks the tour modified";
        EXPECT_EQ(m_host.undoNames.front(), "Add Act");
        document->OnEditUndo();
        EXPECT_EQ(m_host.redoNames, std::vector<std::string>{"Add Act"});
        EXPECT_EQ(tour->GetLayoutList()->GetCount(), variations) << "the last act is undone";
        m_savedActs = ActNames(*tour);

        const std::filesystem::path file = m_folder / name;
        const KVString path = PathOf(file);
        EXPECT_TRUE(document->DoSave(&path, true));
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(document->GetPathName(), path);
        return file;
    }

    std::vector<std::string> m_savedActs;
};

TEST_F(DocumentFileTest, AnEditedTourSavesAndReopensWithTheSameStreams)
{
    const std::filesystem::path first = SaveEditedTour();
    ASSERT_NE(std::find(m_savedActs.begin(), m_savedActs.end(), "Harbour front"), m_savedActs.end());
    EXPECT_EQ(StreamNames(first),
              (std::vector<std::string>{"Contents", "KVVersion", "KVPresentation", "KVPresentationAsset",
                                        "KVPresentationTheme", "KVPreviewSnapshot", "KVPreviewPresentation"}));

    std::unique_ptr<KVPresentationDocument> reopened = Open(first);
    ASSERT_NE(reopened->GetPresentation(), nullptr);
    EXPECT_EQ(ActNames(*reopened->GetPresentation()), m_savedActs);
    EXPECT_EQ(ActionActors(*reopened->GetPresentation()), std::vector<std::string>{"SamplePicture"});
    EXPECT_EQ(reopened->GetTheme()->GetName(), u"Harbour") << "bound to the installed theme file";
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_FALSE(reopened->CanUndo()) << "a freshly opened tour has no history";

    // Loading gives the fixed property records their ids; from then on a reopened tour saves
    // exactly what it read.
    const std::filesystem::path second = m_folder / "again.kvos";
    KVString path = PathOf(second);
    ASSERT_TRUE(reopened->DoSave(&path, true));
    const std::filesystem::path third = m_folder / "once more.kvos";
    path = PathOf(third);
    ASSERT_TRUE(Open(second)->DoSave(&path, true));
    for (const char16_t* stream : {S::kVersion, S::kPresentation, S::kPresentationAsset, S::kPresentationTheme,
                                   S::kPreviewSnapshot, S::kPreviewPresentation}) {
        const std::optional<Bytes> before = StreamBytes(second, stream);
        ASSERT_TRUE(before) << KVString(stream).ToUtf8();
        EXPECT_EQ(before, StreamBytes(third, stream)) << KVString(stream).ToUtf8();
        if (stream != S::kPresentation) {
            EXPECT_EQ(before, StreamBytes(first, stream)) << KVString(stream).ToUtf8();
        }
    }
}

TEST_F(DocumentFileTest, TheVersionStreamAndThePreviewRecordHaveTheirStoredBytes)
{
    const std::filesystem::path file = SaveEditedTour();
    // u32 2, then the archive's string "kvos" (0xFF, 0xFFFE, length 4, UTF-16LE).
    EXPECT_EQ(StreamBytes(file, S::kVersion),
              kvtest::MakeBytes({2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'k', 0, 'v', 0, 'o', 0, 's', 0}));
    // Without a publish dictionary builder no playback archive is made: version 1, sizes 0.
    EXPECT_EQ(StreamBytes(file, S::kPreviewPresentation), kvtest::MakeBytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The theme reference begins with the theme's summary record, version 3.
    const std::optional<Bytes> theme = StreamBytes(file, S::kPresentationTheme);
    ASSERT_TRUE(theme && theme->size() > 4);
    EXPECT_EQ(Bytes(theme->begin(), theme->begin() + 4), kvtest::MakeBytes({3, 0, 0, 0}));
}

TEST_F(DocumentFileTest, ThePreviewStreamCarriesTheCompressedPlaybackArchive)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    int built = 0;
    document->SetPublishDictionaryBuilder([&](KVPresentationDocument&, bool withShell, bool freeSnapshots) {
        EXPECT_FALSE(withShell);
        EXPECT_TRUE(freeSnapshots);
        ++built;
        KVRef<KVRenderDictionary> dictionary(new KVRenderDictionary);
        dictionary->EnableUndo();
        dictionary->SetMovieName(KVString(u"preview"));
        return dictionary;
    });
    const std::filesystem::path file = m_folder / "tour.kvos";
    const KVString path = PathOf(file);
    ASSERT_TRUE(document->DoSave(&path, true));
    EXPECT_EQ(built, 1);

    const std::optional<Bytes> stream = StreamBytes(file, S::kPreviewPresentation);
    ASSERT_TRUE(stream && stream->size() > 12);
    uint32_t version = 0, rawSize = 0, storedSize = 0;
    kvtest::LoadBytes(Bytes(stream->begin(), stream->begin() + 12), [&](KVArchive& ar) {
        version = ar.ReadDWord();
        rawSize = ar.ReadDWord();
        storedSize = ar.ReadDWord();
    });
    EXPECT_EQ(version, 1u);
    ASSERT_EQ(stream->size(), 12u + storedSize);
    ASSERT_LT(storedSize, rawSize) << "the archive is deflated";
    Bytes raw(rawSize);
    uLongf rawLength = rawSize;
    ASSERT_EQ(uncompress(raw.data(), &rawLength, stream->data() + 12, storedSize), Z_OK);
    ASSERT_EQ(rawLength, rawSize);

    // The dictionary, the stage colour, the theme's frame rate, then the playback tree.
    kvtest::LoadBytes(raw, [&](KVArchive& ar) {
        KVRef<KVRenderDictionary> dictionary(new KVRenderDictionary);
        dictionary->EnableUndo();
        dictionary->Serialize(ar);
        EXPECT_EQ(dictionary->GetName(), u"preview");
        EXPECT_EQ(ar.ReadDWord(), document->GetStageBackgroundColor());
        EXPECT_EQ(ar.ReadDWord(), document->GetTheme()->GetFrameRate());
        EXPECT_EQ(ar.ReadDWord(), static_cast<uint32_t>(KVPresentation::kPlaybackVersion));
    });
}

TEST_F(DocumentFileTest, OlderThemeReferencesFindTheInstalledTheme)
{
    const std::filesystem::path file = SaveEditedTour();
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    const Bytes id = kvtest::StoreBytes([&](KVArchive& ar) { KVUniqueID(entry.info.themeId).Serialize(ar); });
    const Bytes record = kvtest::StoreBytes([&](KVArchive& ar) { entry.info.Write(ar, 2); });
    const struct {
        const char* name;
        const char16_t* stream;
        Bytes bytes;
    } cases[] = {
        {"theme asset id alone", S::kThemeAsset, id},
        {"theme information record", S::kThemeInfo, record},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path old = m_folder / (std::string(c.name) + ".kvos");
        std::filesystem::copy_file(file, old);
        ReplaceStream(old, S::kPresentationTheme, std::nullopt);
        ReplaceStream(old, c.stream, c.bytes);
        m_host.messages.clear();
        std::unique_ptr<KVPresentationDocument> document = Open(old);
        for (const auto& message : m_host.messages)
            ADD_FAILURE() << message.text;
        ASSERT_NE(document->GetTheme(), nullptr);
        EXPECT_TRUE(document->GetTheme()->GetThemeID() == entry.info.themeId);
        EXPECT_EQ(ActNames(*document->GetPresentation()), m_savedActs);
    }
}

TEST_F(DocumentFileTest, BrokenFilesFailWithAMessageNamingTheFileAndWhy)
{
    const std::filesystem::path good = SaveEditedTour();
    const std::string damaged = "damaged";
    const std::string notATour = "is not an Ostrand Walk tour";
    const Bytes presentation = *StreamBytes(good, S::kPresentation);
    const struct {
        const char* name;
        const char16_t* stream;  // null: the whole file is replaced by the bytes
        std::optional<Bytes> bytes;
        std::string reason;
    } cases[] = {
        {"version 0", S::kVersion, kvtest::MakeBytes({0, 0, 0, 0}), damaged},
        {"version 3", S::kVersion, kvtest::MakeBytes({3, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'k', 0, 'v', 0, 'o', 0, 's', 0}),
         "later version"},
        {"another tag", S::kVersion, kvtest::MakeBytes({2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'k', 0, 'v', 0, 'o', 0, 't', 0}),
         damaged},
        {"version stream cut short", S::kVersion, kvtest::MakeBytes({2, 0}), "end early"},
        {"no version stream", S::kVersion, std::nullopt, damaged},
        {"no presentation", S::kPresentation, std::nullopt, damaged},
        {"no presentation asset", S::kPresentationAsset, std::nullopt, damaged},
        {"no theme reference at all", S::kPresentationTheme, std::nullopt, damaged},
        {"presentation cut in half", S::kPresentation, Bytes(presentation.begin(), presentation.begin() + presentation.size() / 2),
         damaged},
        {"presentation of garbage", S::kPresentation, Bytes(300, 0xA5), damaged},
        {"not a storage file", nullptr, Bytes(5000, 0x17), notATour},
        {"an empty file", nullptr, Bytes(), "is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".kvos";
        const std::filesystem::path broken = m_folder / file;
        if (c.stream) {
            std::filesystem::copy_file(good, broken);
            ReplaceStream(broken, c.stream, c.bytes);
        } else {
            kvtest::WriteFileBytes(broken, *c.bytes);
        }
        const Bytes before = kvtest::ReadFileBytes(broken);
        m_host.messages.clear();
        KVPresentationDocument document(&m_host);
        EXPECT_FALSE(document.OpenDocument(PathOf(broken)));
        ASSERT_FALSE(m_host.messages.empty());
        const std::string& shown = m_host.messages.back().text;
        EXPECT_NE(shown.find("\"" + file + "\""), std::string::npos) << "the message names the file: " << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(shown.find("theme file"), std::string::npos) << "a tour is no theme file: " << shown;
        EXPECT_EQ(document.GetPresentation(), nullptr) << "the half-loaded contents are gone";
        EXPECT_EQ(document.GetTheme(), nullptr);
        EXPECT_EQ(kvtest::ReadFileBytes(broken), before) << "a failed open writes nothing";
    }

    // A missing file says so with its name.
    m_host.messages.clear();
    KVPresentationDocument missing(&m_host);
    EXPECT_FALSE(missing.OpenDocument(PathOf(m_folder / "nowhere.kvos")));
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_NE(m_host.messages.back().text.find("\"nowhere.kvos\" could not be opened: the file does not exist"),
              std::string::npos)
        << m_host.messages.back().text;
}

TEST_F(DocumentFileTest, ATourWithADamagedPreviewStreamOpensAndSaysWhichPartIsDamaged)
{
    const std::filesystem::path file = SaveEditedTour();
    // The first block of the preview snapshot's chain loses its mark: that stream no longer reads.
    uint32_t block = 0;
    {
        KVStorage storage;
        ASSERT_TRUE(storage.Open(PathOf(file), KVFile::modeRead));
        KVStorageStream* stream = storage.CreateStream(S::kPreviewSnapshot, KVFile::modeRead);
        ASSERT_NE(stream, nullptr);
        block = stream->GetFirstBlock();
        storage.Close();
    }
    Bytes bytes = kvtest::ReadFileBytes(file);
    ASSERT_GT(bytes.size(), (block + 1) * 4096u);
    std::fill_n(bytes.begin() + block * 4096, 4, 0);
    kvtest::WriteFileBytes(file, bytes);

    m_host.messages.clear();
    KVPresentationDocument document(&m_host);
    ASSERT_TRUE(document.OpenDocument(PathOf(file))) << "what opening reads is whole";
    ASSERT_EQ(m_host.messages.size(), 1u) << "opening warns of the damaged part";
    EXPECT_NE(m_host.messages.back().text.find("\"KVPreviewSnapshot\""), std::string::npos) << m_host.messages.back().text;
    EXPECT_NE(m_host.messages.back().text.find("\"tour.kvos\""), std::string::npos);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(DocumentFileTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    const std::filesystem::path file = SaveEditedTour();
    const Bytes saved = kvtest::ReadFileBytes(file);
    std::unique_ptr<KVPresentationDocument> document = Open(file);
    {
        KVUndoGroup group(u"Add Act");
        document->GetPresentation()->AddAct();
    }

    // The file system refuses to let any file grow past 8 KB: the new file cannot be written whole.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_host.messages.clear();
    const bool saved_again = document->SaveDocument(PathOf(file));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_again);
    EXPECT_FALSE(m_host.messages.empty()) << "the user learns that the save failed";
    EXPECT_TRUE(document->IsModified()) << "the changes are still unsaved";
    EXPECT_EQ(kvtest::ReadFileBytes(file), saved) << "the old file is whole";
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no leftover " << entry.path();

    // A folder that does not exist: nothing is written anywhere.
    m_host.messages.clear();
    EXPECT_FALSE(document->SaveDocument(PathOf(m_folder / "missing" / "tour.kvos")));
    EXPECT_TRUE(m_host.Showed("Cannot find this file")) << "the folder is missing";
}

TEST_F(DocumentFileTest, SaveAsMakesANewTourWhileSaveAndSaveACopyKeepItsIdentity)
{
    const std::filesystem::path file = SaveEditedTour();
    std::unique_ptr<KVPresentationDocument> document = Open(file);
    const KVUniqueID original = document->GetPresentation()->GetID();

    const KVString path = PathOf(file);
    ASSERT_TRUE(document->DoSave(&path, true));
    EXPECT_TRUE(document->GetPresentation()->GetID() == original) << "Save";

    m_host.savePath = PathOf(m_folder / "copy.kvos");
    ASSERT_TRUE(document->DoSave(nullptr, false));
    EXPECT_TRUE(document->GetPresentation()->GetID() == original) << "Save a Copy";
    EXPECT_EQ(document->GetPathName(), path) << "a copy leaves the document where it was";

    m_host.savePath = PathOf(m_folder / "other.kvos");
    ASSERT_TRUE(document->DoSave(nullptr, true));
    EXPECT_FALSE(document->GetPresentation()->GetID() == original) << "Save As";
    EXPECT_EQ(document->GetPathName(), *m_host.savePath);

    m_host.savePath.reset();
    EXPECT_FALSE(document->DoSave(nullptr, true)) << "a cancelled dialog saves nothing";

    // A Save As that fails leaves the tour the one it was.
    const KVUniqueID current = document->GetPresentation()->GetID();
    m_host.savePath = PathOf(m_folder / "missing" / "failed.kvos");
    EXPECT_FALSE(document->DoSave(nullptr, true));
    EXPECT_TRUE(document->GetPresentation()->GetID() == current) << "a failed Save As";
    EXPECT_EQ(document->GetPathName(), PathOf(m_folder / "other.kvos"));
}

} // namespace
