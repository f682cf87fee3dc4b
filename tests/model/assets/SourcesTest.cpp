// Source assets: image import through the image library with its size cap, movie import and its
// shared names, file status, file-data buffers and the stored versions of a source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <fstream>
#include <sys/time.h>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/library/KVOAssetBase.h"
#include "assets/library/KVOAssetCommonMedia.h"
#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/sources/KVOAssetSourceBlob.h"
#include "assets/sources/KVOAssetSourceImage.h"
#include "assets/sources/KVOAssetSourceSWF.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVStoredPath.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/model/assets/TestThemeMovie.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace kvasset;
using kvtest::Bytes;
using kvtest::StoredBytes;

KVString Native(const std::filesystem::path& path)
{
    return KVString::FromUtf8(path.string());
}

void WritePicture(const std::filesystem::path& path, int32_t width, int32_t height)
{
    KVMemoryDIB picture;
    ASSERT_TRUE(picture.Create(width, height, 32));
    picture.Fill(0xFF2040C0);
    ASSERT_TRUE(picture.SaveToFile(Native(path), u"PNG", false));
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A theme bound to a file in the folder, with a presentation asset for the user's media.
class SourcesTest : public kvtest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        // The theme's own movie: the root timeline that registers the actor classes.
        m_theme = kvtest::LoadThemeOfRootMovie();
        ASSERT_TRUE(m_theme);
        m_theme->SetBasePath(ToStoredPath((m_folder / "tour.kvos").string()));
        m_set.reset(new KVOAssetPresentation);
        m_set->EnableUndo();
        m_theme->SetPresentationAsset(m_set.get());
    }

    bool Import(const std::filesystem::path& path, KVString* message = nullptr)
    {
        return m_theme->ManageSources(Native(path), 1, message);
    }

    KVOAssetSource* SourceNamed(const char16_t* name)
    {
        return dynamic_cast<KVOAssetSource*>(m_set->GetSourceFolder()->FindDescendant(name));
    }

    kvtest::TempDir m_folder;
    KVRef<KVOAssetTheme> m_theme;
    KVRef<KVOAssetPresentation> m_set;
};

TEST_F(SourcesTest, PicturesLargerThanTheCapAreScaledToFitIt)
{
    struct Case {
        int32_t width, height;
        int32_t wantWidth, wantHeight;
    };
    const Case cases[] = {
        {4000, 1000, 3200, 800}, {1000, 4000, 800, 3200}, {3200, 24, 3200, 24}, {24, 3201, 24, 3200}, {640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        auto picture = std::make_unique<KVMemoryDIB>();
        ASSERT_TRUE(picture->Create(c.width, c.height, 32));
        auto fitted = KVOAssetSourceImage::FitToLimit(std::move(picture));
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(fitted->GetWidth(), c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fitted->GetHeight(), c.wantHeight) << c.width << "x" << c.height;
    }
}

TEST_F(SourcesTest, AnImportedPictureBecomesASourceAndAnImageAsset)
{
    WritePicture(m_folder / "harbour.png", 640, 480);
    KVString message;
    ASSERT_TRUE(Import(m_folder / "harbour.png", &message)) << message.ToUtf8();
    KVOAssetSource* source = SourceNamed(u"harbour.png");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetFileName(), u".\\harbour.png");
    EXPECT_GE(static_cast<uint32_t>(source->GetSourceId()), kFirstDocumentSourceId);
    EXPECT_EQ(source->GetFileStatus().GetSize(), static_cast<int32_t>(std::filesystem::file_size(m_folder / "harbour.png")));
    auto* image = dynamic_cast<KVOAssetImage*>(m_theme->FindDescendantByName(u"harbour.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDetails(), u"Width: \t\t\t\t640\nHeight:\t\t\t\t480\nBits Per Pixel:\t\t24");
    EXPECT_EQ(image->GetBounds(), KVRect(-6400, -4800, 6400, 4800));
    EXPECT_EQ(image->GetSourceId(), source->GetSourceId());
    EXPECT_EQ(image->GetUseCount(), 1u);

    EXPECT_FALSE(Import(m_folder / "harbour.png", &message)) << "the same file twice";
    EXPECT_NE(message.Find(u"is already included in the current Theme"), -1);
    EXPECT_EQ(m_set->GetSourceFolder()->GetChildren().GetCount(), 1);
}

TEST_F(SourcesTest, UpdatingAChangedPictureKeepsTheIdsAndRebuildsItsCopies)
{
    WritePicture(m_folder / "pic.png", 64, 32);
    ASSERT_TRUE(Import(m_folder / "pic.png"));
    auto* image = dynamic_cast<KVOAssetImage*>(m_theme->FindDescendantByName(u"pic.png"));
    ASSERT_NE(image, nullptr);
    KVRenderDictionary* dictionary = m_theme->GetDictionary();
    int32_t mainId = -1;
    ASSERT_TRUE(dictionary->LookupNameId(u"pic.png", mainId));
    // A fitted copy made for publishing, named after the picture between double underscores.
    KVMemoryDIB small;
    ASSERT_TRUE(small.Create(16, 8, 32));
    const int32_t copyId = dictionary->FindFreeHighId();
    KVRenderBitmapDef* copy = CreateBitmapDefinition(copyId, dictionary, small);
    copy->EnableUndo();
    dictionary->SetAt(copyId, copy);
    dictionary->SetName(u"__pic.png__small__", copyId);

    WritePicture(m_folder / "pic.png", 128, 64);
    ASSERT_TRUE(m_theme->UpdateFromSource(image, true));
    auto* main = dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(u"pic.png"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetCharacterId(), mainId);
    main->AttachInstance();
    ASSERT_NE(main->GetBitmap(), nullptr);
    EXPECT_EQ(main->GetBitmap()->GetWidth(), 128);
    main->DetachInstance();
    auto* rebuilt = dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(u"__pic.png__small__"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, copy);
    EXPECT_EQ(rebuilt->GetCharacterId(), copyId);
    rebuilt->AttachInstance();
    ASSERT_NE(rebuilt->GetBitmap(), nullptr);
    EXPECT_EQ(rebuilt->GetBitmap()->GetWidth(), 16) << "each copy keeps its own size";
    rebuilt->DetachInstance();
    EXPECT_TRUE(rebuilt->HasDefinitionFlag(KVRenderDefinition::kExported));
    EXPECT_EQ(image->GetDetails(), u"Width: \t\t\t\t128\nHeight:\t\t\t\t64\nBits Per Pixel:\t\t24");
}

TEST_F(SourcesTest, MovingTheDocumentKeepsTheSourcesPointingAtTheirFiles)
{
    WritePicture(m_folder / "pic.png", 8, 8);
    ASSERT_TRUE(Import(m_folder / "pic.png"));
    KVOAssetSource* source = SourceNamed(u"pic.png");
    ASSERT_NE(source, nullptr);
    const KVString before = source->GetAbsolutePath();
    std::filesystem::create_directory(m_folder / "saved");
    m_theme->RebaseSourcePaths(ToStoredPath((m_folder / "saved" / "tour.kvos").string()));
    EXPECT_EQ(source->GetFileName(), u"..\\pic.png");
    EXPECT_EQ(source->GetAbsolutePath(), before);
}

TEST_F(SourcesTest, PicturesHandedInByNameBecomeImagesAndReplaceTheirEarlierPicture)
{
    KVMemoryDIB photo;
    ASSERT_TRUE(photo.Create(40, 30, 32));
    KVOAsset* asset = m_theme->ImportImage(photo, u"Photo1");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetKind(), kKindImage);
    EXPECT_EQ(asset->GetOwner(), m_theme->GetFolder(KVOAssetBase::kMediaFolder));
    ASSERT_NE(dynamic_cast<KVOAssetSourceImage*>(asset->GetSource()), nullptr);
    EXPECT_EQ(asset->GetSource()->GetOwner(), m_set->GetSourceFolder());

    KVMemoryDIB larger;
    ASSERT_TRUE(larger.Create(80, 60, 32));
    EXPECT_EQ(m_theme->ImportImage(larger, u"Photo1"), asset) << "the same name replaces the picture";
    auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(m_theme->GetDictionary()->LookupName(u"Photo1"));
    ASSERT_NE(bitmap, nullptr);
    bitmap->AttachInstance();
    ASSERT_NE(bitmap->GetBitmap(), nullptr);
    EXPECT_EQ(bitmap->GetBitmap()->GetWidth(), 80);
    bitmap->DetachInstance();
    EXPECT_EQ(m_set->GetSourceFolder()->GetChildren().GetCount(), 1);

    // Without the presentation asset the theme imports into its own source folder again.
    m_theme->SetPresentationAsset(nullptr);
    EXPECT_EQ(m_theme->GetFolder(KVOAssetBase::kSourceFolder), m_theme->GetOwnSourceFolder());
    EXPECT_EQ(m_set->GetOwner(), nullptr);
}

TEST_F(SourcesTest, ARemovedPictureLeavesTheTreeAndTheDictionaryAndUndoBringsItBack)
{
    WritePicture(m_folder / "pic.png", 16, 16);
    BeginUndoGroup(u"import");
    ASSERT_TRUE(Import(m_folder / "pic.png"));
    EndUndoGroup();
    KVOAssetSource* source = SourceNamed(u"pic.png");
    ASSERT_NE(source, nullptr);
    KVString message;
    ASSERT_TRUE(m_theme->RemoveSource(source, &message));
    EXPECT_EQ(SourceNamed(u"pic.png"), nullptr);
    EXPECT_EQ(m_theme->FindDescendantByName(u"pic.png"), nullptr);
    EXPECT_EQ(m_theme->GetDictionary()->LookupName(u"pic.png"), nullptr);
    ASSERT_TRUE(UndoLastAction());
    EXPECT_NE(SourceNamed(u"pic.png"), nullptr);
    EXPECT_NE(m_theme->FindDescendantByName(u"pic.png"), nullptr);
    EXPECT_NE(m_theme->GetDictionary()->LookupName(u"pic.png"), nullptr);
}

TEST_F(SourcesTest, RefusedFilesSayWhichFileAndWhy)
{
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } files[] = {
        {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>",
         "files of this kind cannot be imported"},
        {"page.pdf", "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n", "files of this kind cannot be imported"},
        {"notes.png", "not a picture at all", "it is not a picture that can be read"},
        {"broken.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "it is not a picture that can be read"},
        {"letter.jpg", "Dear reader,\nthis is text.\n", "it is not a picture that can be read"},
        {"empty.jpg", "", "the file is empty"},
        {"silence.wav", "", "the file is empty"},
        {"noise.wav", std::string(2000, '\x5a'), "it is not a sound file that can be read"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        WriteText(m_folder / file.name, file.text);
        EXPECT_FALSE(KVOAssetSourceImage::IsImageFile(Native(m_folder / file.name)));
        KVString message;
        EXPECT_FALSE(Import(m_folder / file.name, &message));
        const std::string shown = message.ToUtf8();
        EXPECT_NE(shown.find(std::string(file.name) + "\" cannot be imported: " + file.reason), std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("decompressor"), std::string::npos) << shown;
    }
    EXPECT_TRUE(m_set->GetSourceFolder()->GetChildren().IsEmpty()) << "a refused import leaves nothing";
}

TEST_F(SourcesTest, MovieFilesAreRecognisedByTheirLastExtension)
{
    const std::pair<const char16_t*, bool> cases[] = {
        {u"intro.swf", true}, {u"INTRO.SWF", true}, {u"a.b.Swf", true}, {u"intro.swf.bak", false}, {u"swf", false},
        {u"intro.swfx", false},
    };
    for (const auto& [path, movie] : cases)
        EXPECT_EQ(KVOAssetSourceSWF::IsSWFFile(path), movie) << KVString(path).ToUtf8();
}

TEST_F(SourcesTest, AnImportedMovieBringsItsActorsAndSharedNamesKeepTheirSources)
{
    KVRef<KVRenderDictionary> movie = kvtest::BuildTestThemeMovie();
    ASSERT_TRUE(movie);
    KVRenderSWFFilter writer;
    writer.SaveFile(Native(m_folder / "design.swf"), movie.get(), 0xFFFFFFFF, KVRect(0, 0, 16000, 12000),
                    kvtest::kThemeFrameRate, true, false);
    std::filesystem::copy_file(m_folder / "design.swf", m_folder / "again.swf");

    KVString message;
    ASSERT_TRUE(Import(m_folder / "design.swf", &message)) << message.ToUtf8();
    auto* first = dynamic_cast<KVOAssetSourceSWF*>(SourceNamed(u"design.swf"));
    ASSERT_NE(first, nullptr);
    auto* picture = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSourceId(), first->GetSourceId());
    ASSERT_NE(picture->FindSequenceAction(u"KVAddActor"), nullptr);
    EXPECT_EQ(picture->FindSequenceAction(u"KVAddActor")->GetDefaultDuration(), 260u);
    KVOAsset* shared = picture;
    EXPECT_EQ(shared->GetUseCount(), 1u);

    // The same names again from a second movie: the assets are shared, the first source is
    // now depended on.
    ASSERT_TRUE(Import(m_folder / "again.swf", &message)) << message.ToUtf8();
    auto* second = dynamic_cast<KVOAssetSourceSWF*>(SourceNamed(u"again.swf"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_theme->FindDescendantByName(kvtest::kPictureActor), shared);
    EXPECT_EQ(shared->GetUseCount(), 2u);

    EXPECT_FALSE(m_theme->RemoveSource(first, &message));
    EXPECT_NE(message.Find(u"cannot be removed at this time"), -1);
    EXPECT_NE(SourceNamed(u"design.swf"), nullptr);

    ASSERT_TRUE(m_theme->RemoveSource(second, &message));
    EXPECT_EQ(SourceNamed(u"again.swf"), nullptr);
    EXPECT_EQ(m_theme->FindDescendantByName(kvtest::kPictureActor), shared) << "still provided by the first movie";
    EXPECT_EQ(shared->GetUseCount(), 1u);

    ASSERT_TRUE(m_theme->RemoveSource(first, &message)) << "nothing depends on it any more";
    EXPECT_EQ(m_theme->FindDescendantByName(kvtest::kPictureActor), nullptr);
    EXPECT_EQ(m_theme->GetDictionary()->LookupName(kvtest::kPictureActor), nullptr);
}

// A movie that brings names the theme already has asks first; No refuses the import and leaves
// the theme as it was, Yes shares the assets.
TEST_F(SourcesTest, DuplicateNamesAskFirstAndNoRefusesTheImport)
{
    KVRef<KVRenderDictionary> movie = kvtest::BuildTestThemeMovie();
    ASSERT_TRUE(movie);
    KVRenderSWFFilter writer;
    writer.SaveFile(Native(m_folder / "design.swf"), movie.get(), 0xFFFFFFFF, KVRect(0, 0, 16000, 12000),
                    kvtest::kThemeFrameRate, true, false);
    std::filesystem::copy_file(m_folder / "design.swf", m_folder / "again.swf");
    KVString message;
    ASSERT_TRUE(Import(m_folder / "design.swf", &message)) << message.ToUtf8();
    KVOAsset* shared = m_theme->FindDescendantByName(kvtest::kPictureActor);
    ASSERT_NE(shared, nullptr);
    const size_t sources = m_set->GetSourceFolder()->GetChildren().GetCount();

    struct Question {
        uint32_t bit;
        std::string text;
    };
    std::vector<Question> asked;
    bool answer = false;
    m_theme->SetImportQuestion([&](uint32_t bit, const KVString& text) {
        asked.push_back({bit, text.ToUtf8()});
        return answer;
    });
    const std::string again = (m_folder / "again.swf").string();

    EXPECT_FALSE(Import(m_folder / "again.swf", &message));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].bit, KVOAssetBase::kWarningDuplicateNames);
    EXPECT_EQ(asked[0].text.rfind("Duplicate asset names were encounted when attempting to load the asset file:  \"" +
                                      again + "\".",
                                  0),
              0u)
        << asked[0].text;
    EXPECT_EQ(SourceNamed(u"again.swf"), nullptr) << "No refuses the import";
    EXPECT_EQ(m_set->GetSourceFolder()->GetChildren().GetCount(), sources);
    EXPECT_EQ(m_theme->FindDescendantByName(kvtest::kPictureActor), shared);
    EXPECT_EQ(shared->GetUseCount(), 1u);
    EXPECT_NE(m_theme->GetDictionary()->LookupName(kvtest::kPictureActor), nullptr);

    asked.clear();
    answer = true;
    ASSERT_TRUE(Import(m_folder / "again.swf", &message)) << message.ToUtf8();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].bit, KVOAssetBase::kWarningDuplicateNames);
    // Resources the duplicates shared with other names come back only after a second question.
    for (size_t i = 1; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].bit, KVOAssetBase::kWarningSharedResources);
        EXPECT_EQ(asked[i].text.rfind("While attempting to remove duplicate assets from the new asset file", 0), 0u);
    }
    EXPECT_NE(SourceNamed(u"again.swf"), nullptr);
    EXPECT_EQ(shared->GetUseCount(), 2u);
}

TEST_F(SourcesTest, AChangedMovieIsMergedAgainAndItsActorsReadAgain)
{
    auto write = [&](bool withQuiz) {
        KVRef<KVRenderDictionary> movie = kvtest::BuildTestThemeMovie(withQuiz);
        ASSERT_TRUE(movie);
        KVRenderSWFFilter writer;
        writer.SaveFile(Native(m_folder / "design.swf"), movie.get(), 0xFFFFFFFF, KVRect(0, 0, 16000, 12000),
                        kvtest::kThemeFrameRate, true, false);
    };
    write(true);
    KVString message;
    ASSERT_TRUE(Import(m_folder / "design.swf", &message)) << message.ToUtf8();
    auto* picture = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(m_theme->FindDescendantByName(kvtest::kQuizActor), nullptr);
    // Three frames at the asset players' 30 frames a second.
    ASSERT_EQ(picture->FindSequenceAction(u"KVPreview")->GetDefaultDuration(), 70u);

    write(false);
    std::vector<std::string> progress;
    m_theme->SetProgressCallback(
        [](void* out, int32_t, const char16_t* text) {
            if (text)
                static_cast<std::vector<std::string>*>(out)->push_back(KVString(text).ToUtf8());
        },
        &progress);
    ASSERT_TRUE(m_theme->UpdateFromSource(picture, true));
    EXPECT_EQ(m_theme->FindDescendantByName(kvtest::kQuizActor), nullptr) << "gone from the movie";
    EXPECT_EQ(m_theme->FindDescendantByName(kvtest::kPictureActor), picture) << "the same asset, read again";
    ASSERT_NE(picture->FindSequenceAction(u"KVPreview"), nullptr);
    // The new movie's preview waits a frame longer: four frames at 30 a second.
    EXPECT_EQ(picture->FindSequenceAction(u"KVPreview")->GetDefaultDuration(), 100u);
    EXPECT_NE(std::find(progress.begin(), progress.end(), "Removing Obsolete Asset: QuizActor"), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), "Updating Asset: PictureActor"), progress.end());
}

TEST_F(SourcesTest, AnImportedMovieRunsWithoutHostAndItsRunawayActionEnds)
{
    KVRef<KVRenderDictionary> movie = kvtest::BuildRunawayMovie();
    ASSERT_TRUE(movie);
    KVRenderSWFFilter writer;
    writer.SaveFile(Native(m_folder / "runaway.swf"), movie.get(), 0xFFFFFFFF, KVRect(0, 0, 8000, 6000),
                    kvtest::kThemeFrameRate, false, false);
    KVString message;
    ASSERT_TRUE(Import(m_folder / "runaway.swf", &message)) << message.ToUtf8();
    auto* actor = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kRunawayActor));
    ASSERT_NE(actor, nullptr) << "the actor is still classified";
    EXPECT_EQ(actor->FindSequenceAction(u"KVAddActor"), nullptr) << "the runaway action never ended";
    EXPECT_EQ(actor->FindSequenceAction(u"KVRemoveActor"), nullptr) << "the loop goes on in every later action";
    // The request for another movie reached no host: only the theme's own level plays.
    EXPECT_EQ(m_theme->GetInspectionRenderer()->GetMovie(3), nullptr);
}

TEST_F(SourcesTest, AFileCountsAsChangedWhenItIsNewerOrLarger)
{
    WritePicture(m_folder / "pic.png", 32, 32);
    ASSERT_TRUE(Import(m_folder / "pic.png"));
    KVOAssetSource* source = SourceNamed(u"pic.png");
    ASSERT_NE(source, nullptr);
    const auto path = m_folder / "pic.png";
    auto setTime = [&](time_t seconds) {
        struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    };
    const time_t recorded = static_cast<time_t>(source->GetFileStatus().GetModificationTime());
    EXPECT_FALSE(source->IsFileChanged());
    setTime(recorded - 100);
    EXPECT_FALSE(source->IsFileChanged()) << "older and the same size";
    setTime(recorded + 100);
    EXPECT_TRUE(source->IsFileChanged()) << "newer";
    WritePicture(path, 64, 64);
    setTime(recorded - 100);
    EXPECT_TRUE(source->IsFileChanged()) << "larger";
    std::filesystem::remove(path);
    EXPECT_FALSE(source->IsFileChanged()) << "unreadable counts as unchanged";
    EXPECT_FALSE(m_theme->GetBlob(0)->IsFileChanged()) << "theme sources never change";
}

TEST_F(SourcesTest, FileDataBuffersAreUndoableAndNeverStored)
{
    KVOAssetSourceBlob* blob = m_theme->GetBlob(0);
    BeginUndoGroup(u"clear");
    blob->Clear();
    EndUndoGroup();
    EXPECT_EQ(m_undoStack.GetCount(), 0) << "nothing to clear records nothing";

    WriteText(m_folder / "data.bin", "payload bytes");
    BeginUndoGroup(u"set");
    blob->SetFromFile(Native(m_folder / "data.bin"));
    EndUndoGroup();
    EXPECT_EQ(std::string(blob->GetData().begin(), blob->GetData().end()), "payload bytes");
    BeginUndoGroup(u"clear");
    blob->Clear();
    EndUndoGroup();
    EXPECT_TRUE(blob->GetData().empty());
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(std::string(blob->GetData().begin(), blob->GetData().end()), "payload bytes");

    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { blob->Serialize(ar); });
    KVRef<KVOAssetSourceBlob> back(new KVOAssetSourceBlob);
    back->EnableUndo();
    kvtest::LoadBytes(stored, [&](KVArchive& ar) { back->Serialize(ar); });
    EXPECT_TRUE(back->GetData().empty()) << "the owner reloads the bytes";
    EXPECT_EQ(back->GetFileName(), blob->GetFileName());
}

TEST_F(SourcesTest, AMovieSourceAndACommonMediaLibraryStoreTheirFieldsExactly)
{
    auto sourcePart = [](StoredBytes& out) {
        out.U32(3).U32(3).Named(u"intro.swf").U32(1).I32(kKindSource).UnsetRect().Str(u"Asset Source").Str(u"");
        out.I32(0x8000003).EmptySurface().U32(0).UndefinedValue().EmptyCollection().Str(u"No Details").Str(u"");
        out.Str(u".\\intro.swf");
        for (int i = 0; i < 48; ++i)
            out.U8(0);
        out.EmptyCollection().EmptyCollection();
    };
    StoredBytes movie;
    movie.U32(1);
    sourcePart(movie);
    movie.U32(1).I32(kKindSource).Str(u"Asset Source").I32(0x8000003);
    movie.U8(0x10).U8(0x20).U8(0x30).U8(0xFF).I32(16000).I32(12000).EmptyCollection();
    KVRef<KVOAssetSourceSWF> swf(new KVOAssetSourceSWF);
    swf->EnableUndo();
    EXPECT_EQ(kvtest::LoadBytesUnread(movie.Get(), [&](KVArchive& ar) { swf->Serialize(ar); }), 0u);
    EXPECT_EQ(swf->GetBackgroundColor(), 0x102030FFu);
    EXPECT_EQ(swf->GetStageWidth(), 16000);
    EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { swf->Serialize(ar); }), movie.Get());

    StoredBytes media;
    media.U32(1).U32(1).U32(1).Str(u"").EmptyCollection();
    media.U32(3).Named(u"Library").U32(1).I32(kKindBase).UnsetRect().Str(u"").Str(u"").I32(-1).EmptySurface().U32(0);
    media.UndefinedValue().EmptyCollection().Str(u"No Details").Str(u"");
    media.U32(0).U32(0x10000001).U32(0x20000).U32(0).U32(9).Id(0x33, 7, 8);
    KVRef<KVOAssetCommonMedia> library(new KVOAssetCommonMedia);
    library->EnableUndo();
    EXPECT_EQ(kvtest::LoadBytesUnread(media.Get(), [&](KVArchive& ar) { library->Serialize(ar); }), 0u);
    EXPECT_EQ(library->GetName(), u"Library");
    EXPECT_EQ(library->GetNextSourceId(), 0x10000001u) << "a base that is not a theme steps once";
    EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { library->Serialize(ar); }), media.Get());
}

TEST_F(SourcesTest, OlderSourceVersionsLoad)
{
    auto source = [](uint32_t version) {
        StoredBytes out;
        out.U32(version);
        out.U32(3).Named(u"pic.png").U32(1).I32(kKindSource).UnsetRect().Str(u"Image").Str(u"pic.png").I32(0x8000002);
        out.EmptySurface().U32(0).UndefinedValue().EmptyCollection().Str(u"No Details").Str(u"");
        out.Str(u".\\pic.png");
        for (int i = 0; i < 48; ++i)
            out.U8(static_cast<uint8_t>(i));
        if (version == 1)
            out.U32(1).U16(1).Str(u"dropped");
        out.EmptyCollection();
        if (version == 3)
            out.U32(1).U16(1).U32(0x8000009).U32(0x8000002);
        return out.Get();
    };
    for (uint32_t version : {1u, 2u, 3u}) {
        KVRef<KVOAssetSource> loaded(new KVOAssetSource);
        loaded->EnableUndo();
        EXPECT_EQ(kvtest::LoadBytesUnread(source(version), [&](KVArchive& ar) { loaded->Serialize(ar); }), 0u);
        EXPECT_EQ(loaded->GetFileName(), u".\\pic.png");
        EXPECT_EQ(loaded->GetFileStatus().bytes[47], 47);
        EXPECT_TRUE(loaded->GetLinkageName().IsEmpty()) << "emptied on load";
        EXPECT_EQ(loaded->GetProgress(), 100);
        EXPECT_EQ(loaded->GetDependencyMap().GetCount(), version == 3 ? 1 : 0);
        if (version == 3) {
            Bytes want = source(3);
            // Stored again, the linkage name is the emptied one.
            KVRef<KVOAssetSource> copy(new KVOAssetSource);
            copy->EnableUndo();
            const Bytes again = kvtest::StoreBytes([&](KVArchive& ar) { loaded->Serialize(ar); });
            kvtest::LoadBytes(again, [&](KVArchive& ar) { copy->Serialize(ar); });
            EXPECT_EQ(copy->GetDependencyMap().GetCount(), 1);
        }
    }
}

TEST(SourceMadeAssetsTest, RelinkingFindsTheMadeAssetNotTheSourceOfTheSameName)
{
    // A source is named like the asset it made, and may come first in the tree.
    KVRef<KVOAsset> root(new KVOAsset);
    root->EnableUndo();
    KVRef<KVOAssetSource> source(new KVOAssetSource);
    source->EnableUndo();
    source->SetName(u"bell.wav");
    KVRef<KVOAsset> made(new KVOAsset);
    made->EnableUndo();
    made->SetName(u"bell.wav");
    root->AddChild(source.get(), false);
    root->AddChild(made.get(), false);
    source->GetMadeAssets().SetAt(KVString(u"bell.wav"), made.get());
    source->AttachTree(nullptr);
    KVUndoObject* found = nullptr;
    ASSERT_TRUE(source->GetMadeAssets().Lookup(KVString(u"bell.wav"), found));
    EXPECT_EQ(found, made.get()) << "never the source itself: storing it would not end";
}

} // namespace
