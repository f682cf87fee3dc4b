// Sound and video sources: background conversion into the document's dictionary with progress
// handed to the UI thread, refusal while busy, cancel by destruction, the stored forms and the
// file status record.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <fstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "assets/sources/KVOAssetSourceSound.h"
#include "assets/sources/KVOAssetSourceVideo.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVChangeObject.h"
#include "core/undo/KVListenerList.h"
#include "core/util/KVStoredPath.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"
#include "tests/engine/import/MediaFileMaker.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/model/assets/TestThemeMovie.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace kvasset;

KVString Native(const std::filesystem::path& path)
{
    return KVString::FromUtf8(path.string());
}

kvtest::MediaFileRecipe Tone(double seconds)
{
    kvtest::MediaFileRecipe recipe;
    recipe.container = "wav";
    recipe.audioCodec = "pcm_s16le";
    recipe.seconds = seconds;
    return recipe;
}

kvtest::MediaFileRecipe Clip()
{
    kvtest::MediaFileRecipe recipe;
    recipe.container = "avi";
    recipe.videoCodec = "mpeg4";
    recipe.audioCodec = "pcm_s16le";
    return recipe;
}

struct ProgressLog {
    std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int32_t> percents;
    bool offThread = false;

    static void Observe(void* context, int32_t percent)
    {
        auto* log = static_cast<ProgressLog*>(context);
        log->offThread |= std::this_thread::get_id() != log->uiThread;
        log->percents.push_back(percent);
    }
};

class MediaConversionTest : public kvtest::AssetTest {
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

    std::filesystem::path Make(const char* name, const kvtest::MediaFileRecipe& recipe)
    {
        const std::filesystem::path path = m_folder / name;
        EXPECT_TRUE(kvtest::MakeMediaFile(path.string(), recipe)) << name;
        return path;
    }

    // What the UI thread's timer does: deliver until no conversion runs.
    void DeliverUntilIdle(KVStringList* messages = nullptr)
    {
        KVStringList ignored;
        for (int round = 0; round < 20000; ++round) {
            m_theme->DeliverConversions(messages ? *messages : ignored);
            if (!m_theme->HasBusySources())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the conversion never ended";
    }

    KVOAssetSource* SourceNamed(const char16_t* name)
    {
        return dynamic_cast<KVOAssetSource*>(m_set->GetSourceFolder()->FindDescendant(name));
    }

    kvtest::TempDir m_folder;
    KVRef<KVOAssetTheme> m_theme;
    KVRef<KVOAssetPresentation> m_set;
};

TEST_F(MediaConversionTest, ImportedSoundAndVideoBecomeAssetsOnceTheUiThreadTakesTheConversionOver)
{
    const auto tone = Make("tone.wav", Tone(0.5));
    const auto clip = Make("clip.avi", Clip());
    KVString message;
    ASSERT_TRUE(m_theme->ManageSources(Native(tone), 1, &message)) << message.ToUtf8();
    ASSERT_TRUE(m_theme->ManageSources(Native(clip), 1, &message)) << message.ToUtf8();
    auto* sound = dynamic_cast<KVOAssetSourceSound*>(SourceNamed(u"tone.wav"));
    auto* video = dynamic_cast<KVOAssetSourceVideo*>(SourceNamed(u"clip.avi"));
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(video, nullptr);
    ProgressLog log;
    sound->SetProgressObserver(&ProgressLog::Observe, &log);

    // Nothing reaches the dictionary or the tree before the UI thread delivers.
    EXPECT_TRUE(m_theme->HasBusySources());
    EXPECT_EQ(m_theme->GetDictionary()->LookupName(u"tone.wav"), nullptr);
    EXPECT_EQ(m_theme->FindDescendantByName(u"tone.wav"), nullptr);
    EXPECT_NE(video->GetBounds(), KVRect()) << "the stream's bounds are known at the first report";

    DeliverUntilIdle();
    EXPECT_FALSE(log.offThread);
    ASSERT_FALSE(log.percents.empty());
    EXPECT_EQ(log.percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(log.percents.begin(), log.percents.end()));
    EXPECT_EQ(sound->GetProgress(), 100);

    auto* soundDef = dynamic_cast<KVRenderSoundDef*>(m_theme->GetDictionary()->LookupName(u"tone.wav"));
    ASSERT_NE(soundDef, nullptr);
    EXPECT_EQ(soundDef->GetOwnerTag(), sound->GetSourceId());
    EXPECT_GT(soundDef->GetSampleDataLength(), 0u);
    auto* soundAsset = dynamic_cast<KVOAssetSound*>(m_theme->FindDescendantByName(u"tone.wav"));
    ASSERT_NE(soundAsset, nullptr);
    EXPECT_EQ(soundAsset->GetSourceId(), sound->GetSourceId());
    EXPECT_NE(soundAsset->GetDetails().Find(u"Duration:"), -1);

    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(m_theme->GetDictionary()->LookupName(u"clip.avi"));
    ASSERT_NE(sprite, nullptr);
    KVRenderDefinition* stream = sprite->FindVideoStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetOwnerTag(), video->GetSourceId());
    EXPECT_EQ(video->GetBounds(), stream->GetBoundsRect());
    EXPECT_NE(dynamic_cast<KVOAssetVideo*>(m_theme->FindDescendantByName(u"clip.avi")), nullptr);
}

TEST_F(MediaConversionTest, ConvertedMediaSurviveSavingAndLoading)
{
    const auto tone = Make("tone.wav", Tone(0.3));
    ASSERT_TRUE(m_theme->ManageSources(Native(tone), 1, nullptr));
    DeliverUntilIdle();
    auto* sound = dynamic_cast<KVOAssetSourceSound*>(SourceNamed(u"tone.wav"));
    ASSERT_NE(sound, nullptr);
    sound->SetQualityPreset(3);

    // The made-assets map is stored with the tree; this round trip keeps to the source's fields.
    EXPECT_NE(sound->GetMadeAssets().GetCount(), 0);
    {
        KVUndoSuppressor quiet;
        sound->GetMadeAssets().RemoveAll();
    }
    const kvtest::Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { sound->Serialize(ar); });
    KVRef<KVOAssetSourceSound> loaded(new KVOAssetSourceSound);
    loaded->EnableUndo();
    {
        KVUndoSuppressor quiet;
        EXPECT_EQ(kvtest::LoadBytesUnread(stored, [&](KVArchive& ar) { loaded->Serialize(ar); }), 0u);
    }
    EXPECT_EQ(loaded->GetName(), u"tone.wav");
    EXPECT_EQ(loaded->GetFileName(), u".\\tone.wav");
    EXPECT_EQ(loaded->GetQualityPreset(), 3);
    EXPECT_EQ(loaded->GetFileStatus(), sound->GetFileStatus());
    EXPECT_FALSE(loaded->IsBusy());
    EXPECT_EQ(loaded->GetProgress(), 100);
    // The converted sound is an ordinary definition of the dictionary: its stored form holds it.
    auto* soundDef = dynamic_cast<KVRenderSoundDef*>(m_theme->GetDictionary()->LookupName(u"tone.wav"));
    ASSERT_NE(soundDef, nullptr);
    EXPECT_EQ(soundDef->GetDictionary(), m_theme->GetDictionary());
    EXPECT_EQ(m_theme->GetDictionary()->Lookup(soundDef->GetCharacterId()), soundDef);
}

TEST_F(MediaConversionTest, AReimportedSoundReplacesTheOldOneUnderItsId)
{
    const auto tone = Make("tone.wav", Tone(0.3));
    ASSERT_TRUE(m_theme->ManageSources(Native(tone), 1, nullptr));
    DeliverUntilIdle();
    auto* sound = dynamic_cast<KVOAssetSourceSound*>(SourceNamed(u"tone.wav"));
    ASSERT_NE(sound, nullptr);
    KVRenderDictionary* dictionary = m_theme->GetDictionary();
    int32_t id = -1;
    ASSERT_TRUE(dictionary->LookupNameId(u"tone.wav", id));
    const uint32_t before = static_cast<KVRenderSoundDef*>(dictionary->Lookup(id))->GetSampleDataLength();
    Make("tone.wav", Tone(0.9));
    ASSERT_TRUE(sound->Reimport(dictionary));
    EXPECT_EQ(static_cast<KVRenderSoundDef*>(dictionary->Lookup(id))->GetSampleDataLength(), before)
        << "the old sound stays until the UI thread takes the new one";
    DeliverUntilIdle();
    auto* replaced = dynamic_cast<KVRenderSoundDef*>(dictionary->Lookup(id));
    ASSERT_NE(replaced, nullptr);
    EXPECT_GT(replaced->GetSampleDataLength(), before);
    EXPECT_EQ(replaced->GetOwnerTag(), sound->GetSourceId());
    int32_t again = -1;
    EXPECT_TRUE(dictionary->LookupNameId(u"tone.wav", again));
    EXPECT_EQ(again, id);
    EXPECT_EQ(sound->GetFileStatus().GetSize(), static_cast<int32_t>(std::filesystem::file_size(tone)));
}

// Counts application-wide notifications that arrive off the UI thread.
struct ThreadWatch : KVChangeListener {
    std::thread::id uiThread = std::this_thread::get_id();
    std::mutex mutex;
    int offThread = 0;
    void OnChange(KVChangeObject*, KVChangeCode, KVChangeArg) override
    {
        std::lock_guard lock(mutex);
        offThread += std::this_thread::get_id() != uiThread ? 1 : 0;
    }
};

TEST_F(MediaConversionTest, TheWorkerNeitherNotifiesNorRecordsUndo)
{
    const auto clip = Make("clip.avi", Clip());
    ThreadWatch watch;
    KVListenerList listeners;
    listeners.Add(&watch);
    SetApplicationListenerList(&listeners);
    const size_t undoBefore = static_cast<size_t>(m_undoStack.GetCount());
    KVRef<KVOAssetSourceVideo> video(new KVOAssetSourceVideo);
    video->EnableUndo();
    KVStringList messages;
    {
        KVUndoSuppressor quiet;
        ASSERT_TRUE(video->Import(Native(clip), m_theme->GetDictionary(), m_theme->GetDictionary()->FindFreeId()));
    }
    // A user action on the UI thread keeps a group open while the worker converts.
    BeginUndoGroup(u"meanwhile");
    while (video->IsBusy()) {
        video->DeliverConversion(messages);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EndUndoGroup();
    ClearApplicationListenerList(&listeners);
    EXPECT_EQ(watch.offThread, 0);
    EXPECT_EQ(static_cast<size_t>(m_undoStack.GetCount()), undoBefore) << "nothing recorded into the open group";
    EXPECT_NE(m_theme->GetDictionary()->LookupName(u"clip.avi"), nullptr);
}

TEST_F(MediaConversionTest, ASecondImportWhileOneRunsStartsNothing)
{
    const auto tone = Make("tone.wav", Tone(0.3));
    KVRef<KVRenderDictionary> dictionary(m_theme->GetDictionary());
    KVRef<KVOAssetSourceSound> source(new KVOAssetSourceSound);
    source->EnableUndo();
    ASSERT_TRUE(source->Import(Native(tone), dictionary.get(), dictionary->FindFreeId()));
    EXPECT_TRUE(source->IsBusy());
    EXPECT_FALSE(source->Import(Native(tone), dictionary.get(), dictionary->FindFreeId()));
    EXPECT_FALSE(source->Reimport(dictionary.get()));
    EXPECT_FALSE(source->Import(Native(tone), nullptr, 1)) << "no dictionary";
    KVStringList messages;
    while (source->IsBusy()) {
        source->DeliverConversion(messages);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(dictionary->LookupName(u"tone.wav"), nullptr);
}

TEST_F(MediaConversionTest, DestroyingASourceMidConversionStopsItsWorker)
{
    const auto tone = Make("long.wav", Tone(4.0));
    KVRef<KVRenderDictionary> dictionary(m_theme->GetDictionary());
    {
        KVRef<KVOAssetSourceSound> source(new KVOAssetSourceSound);
        source->EnableUndo();
        ASSERT_TRUE(source->Import(Native(tone), dictionary.get(), dictionary->FindFreeId()));
    }
    // The worker wrote only into its own dictionary, which went with the source.
    EXPECT_EQ(dictionary->LookupName(u"long.wav"), nullptr);
}

TEST_F(MediaConversionTest, DefinitionsMoveUpWhenTheirIdsWereTakenMeanwhile)
{
    const auto clip = Make("clip.avi", Clip());
    KVRef<KVRenderDictionary> dictionary(m_theme->GetDictionary());
    KVRef<KVOAssetSourceVideo> video(new KVOAssetSourceVideo);
    video->EnableUndo();
    const int32_t first = dictionary->FindFreeId();
    const int32_t second = dictionary->GetNextFreeId(first);
    ASSERT_TRUE(video->Import(Native(clip), dictionary.get(), first));
    // Another import took both ids while this one converted.
    auto* other5 = new KVRenderSoundDef(first, dictionary.get(), 0, 0, 0);
    other5->EnableUndo();
    auto* other6 = new KVRenderSoundDef(second, dictionary.get(), 0, 0, 0);
    other6->EnableUndo();
    dictionary->SetAt(first, other5);
    dictionary->SetAt(second, other6);
    KVStringList messages;
    KVConversionState state = KVConversionState::Running;
    while (state == KVConversionState::Running) {
        state = video->DeliverConversion(messages);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(state, KVConversionState::Made);
    EXPECT_EQ(dictionary->Lookup(first), other5);
    EXPECT_EQ(dictionary->Lookup(second), other6);
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(u"clip.avi"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->GetCharacterId(), second);
    KVRenderDefinition* stream = sprite->FindVideoStream();
    ASSERT_NE(stream, nullptr) << "the sprite's reference follows its moved stream";
    EXPECT_GT(stream->GetCharacterId(), second);
    EXPECT_NE(stream->GetCharacterId(), sprite->GetCharacterId());
}

TEST_F(MediaConversionTest, UnreadableMediaFilesAreRefusedWithTheirMessage)
{
    struct Case {
        const char* name;
        const char16_t* expected;
    };
    // Bytes that are no media at all say so, not that a decompressor is missing.
    const Case cases[] = {{"noise.wav", u"noise.wav\" cannot be imported: it is not a sound file that can be read"},
                          {"noise.avi", u"noise.avi\" cannot be imported: it is not a video file that can be read"}};
    for (const Case& c : cases) {
        std::ofstream(m_folder / c.name, std::ios::binary) << "not media at all";
        KVString message;
        EXPECT_FALSE(m_theme->ManageSources(Native(m_folder / c.name), 1, &message)) << c.name;
        EXPECT_NE(message.Find(c.expected), -1) << c.name << ": " << message.ToUtf8();
    }
    EXPECT_EQ(m_set->GetSourceFolder()->GetChildren().GetCount(), 0);
}

TEST_F(MediaConversionTest, SoundAndVideoSourcesStoreTheirSettingsAfterTheSourcePart)
{
    KVRef<KVOAssetSourceVideo> video(new KVOAssetSourceVideo);
    video->EnableUndo();
    KVRef<KVOAssetSourceSound> sound(new KVOAssetSourceSound);
    sound->EnableUndo();
    sound->SetQualityPreset(4);
    const kvtest::Bytes videoBytes = kvtest::StoreBytes([&](KVArchive& ar) { video->Serialize(ar); });
    const kvtest::Bytes soundBytes = kvtest::StoreBytes([&](KVArchive& ar) { sound->Serialize(ar); });
    auto word = [](const kvtest::Bytes& bytes, size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(word(videoBytes, 0), 1u);
    EXPECT_EQ(word(videoBytes, 4), 3u) << "the source part follows";
    EXPECT_EQ(word(videoBytes, videoBytes.size() - 8), 2u);
    EXPECT_EQ(word(videoBytes, videoBytes.size() - 4), 2u);
    EXPECT_EQ(word(soundBytes, soundBytes.size() - 4), 4u);

    kvtest::Bytes wrong = soundBytes;
    wrong[0] = 2;
    KVRef<KVOAssetSourceSound> back(new KVOAssetSourceSound);
    back->EnableUndo();
    EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(wrong, [&](KVArchive& ar) { back->Serialize(ar); }); }),
              KVArchiveException::badSchema);
}

TEST_F(MediaConversionTest, TheFileStatusRecordKeepsItsLayoutForFilesBeyondTwoGigabytes)
{
    const auto big = m_folder / "big.avi";
    {
        std::ofstream(big, std::ios::binary) << "x";
    }
    std::filesystem::resize_file(big, (int64_t{3} << 30));
    struct stat info {};
    ASSERT_EQ(stat(big.c_str(), &info), 0);
    const KVFileStatus status = KVFileStatus::Read(ToStoredPath(big.string()));
    auto field = [&](size_t at, int bytes) {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint64_t{status.bytes[at + size_t(i)]} << (8 * i);
        return value;
    };
    EXPECT_EQ(field(6, 2), info.st_mode & 0xFFFF);
    EXPECT_EQ(field(20, 4), 0x7FFFFFFFu) << "a size beyond the 32-bit field saturates";
    EXPECT_EQ(status.GetSize(), INT32_MAX);
    EXPECT_EQ(field(32, 8), static_cast<uint64_t>(info.st_mtime));
    EXPECT_EQ(field(40, 8), static_cast<uint64_t>(info.st_ctime));
    EXPECT_EQ(field(14, 2), 0u) << "padding";
}

// The panes point the media folders at a category only while the import call runs; the asset
// of a sound or video appears when its conversion ends, long after they were restored.
TEST_F(MediaConversionTest, MediaImportedIntoACategoryAreFiledThereWhenTheirConversionEnds)
{
    const auto tone = Make("tone.wav", Tone(0.3));
    const auto clip = Make("clip.avi", Clip());
    const auto late = Make("late.wav", Tone(0.3));
    struct Case {
        std::filesystem::path file;
        const char16_t* name;
        KVOAssetBase::Folder kind;
        bool categoryRemoved;
    };
    const Case cases[] = {
        {tone, u"tone.wav", KVOAssetBase::kSoundsFolder, false},
        {clip, u"clip.avi", KVOAssetBase::kVideosFolder, false},
        // A category removed while the conversion ran: the kind's own folder takes the asset.
        {late, u"late.wav", KVOAssetBase::kSoundsFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KVString(c.name).ToUtf8() + (c.categoryRemoved ? " into a removed category" : ""));
        // A category of the tour's media, as the gallery adds one.
        KVRef<KVOAsset> category(new KVOAsset);
        category->EnableUndo();
        category->SetName(KVString(u"Narration ") + KVString(c.name));
        m_set->GetDisplayedMediaFolder()->AddChild(category.get(), true);
        ASSERT_EQ(category->GetOwner(), m_set->GetDisplayedMediaFolder());
        KVOAsset* saved[] = {m_theme->GetFolder(KVOAssetBase::kMediaFolder), m_theme->GetFolder(KVOAssetBase::kSoundsFolder),
                             m_theme->GetFolder(KVOAssetBase::kVideosFolder)};
        for (auto folder : {KVOAssetBase::kMediaFolder, KVOAssetBase::kSoundsFolder, KVOAssetBase::kVideosFolder})
            m_theme->SetFolder(folder, category.get());
        KVString message;
        const bool imported = m_theme->ManageSources(Native(c.file), 1, &message);
        m_theme->SetFolder(KVOAssetBase::kMediaFolder, saved[0]);
        m_theme->SetFolder(KVOAssetBase::kSoundsFolder, saved[1]);
        m_theme->SetFolder(KVOAssetBase::kVideosFolder, saved[2]);
        ASSERT_TRUE(imported) << message.ToUtf8();
        EXPECT_TRUE(m_theme->HasBusySources());
        if (c.categoryRemoved)
            m_set->GetDisplayedMediaFolder()->RemoveChild(category.get());

        DeliverUntilIdle();
        KVOAsset* asset = m_theme->FindDescendantByName(c.name);
        ASSERT_NE(asset, nullptr);
        KVOAsset* fallback = m_theme->GetFolder(c.kind) ? m_theme->GetFolder(c.kind) : m_theme.get();
        EXPECT_EQ(asset->GetOwner(), c.categoryRemoved ? fallback : category.get());
    }
}

} // namespace
