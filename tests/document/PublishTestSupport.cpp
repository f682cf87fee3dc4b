// The publish tests' stage: sample theme file, sample tour, stage player and recording host.
#include "tests/document/PublishTestSupport.h"

#include <fstream>
#include <iterator>

#include <zlib.h>

#include "assets/theme/KVOAssetPresentation.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/file/KVStorage.h"
#include "core/undo/KVUndoManager.h"
#include "swf/model/KVRenderDictionary.h"

namespace kvtest {

namespace {

template <class T>
KVRef<T> ReadThemeStream(KVStorage& storage, const char16_t* name, KVRenderDictionary* dictionaryAfter)
{
    KVArchive ar(&storage, KVArchive::modeLoad);
    EXPECT_NE(ar.OpenStream(KVString(name), KVFile::modeRead), nullptr) << KVString(name).ToUtf8();
    KVRef<T> object;
    object.reset(dynamic_cast<T*>(ar.ReadObject()));
    if (object)
        object->EnableUndo();
    if (object && dictionaryAfter) {
        ar.SetContext(dictionaryAfter);
        dictionaryAfter->Serialize(ar);
    }
    ar.Close();
    return object;
}

} // namespace

void RecordingPublishHost::ShowProgress(bool show, bool marquee)
{
    progressShown = show;
    progress.push_back(show ? (marquee ? "show marquee" : "show") : "hide");
}

void RecordingPublishHost::SetProgressText(const KVString& text)
{
    progress.push_back(text.ToUtf8());
}

bool RecordingPublishHost::PromptForPublishPath(uint32_t documentTypeId, const KVString& defaultName, KVString& path)
{
    prompts.push_back(std::to_string(documentTypeId) + "|" + defaultName.ToUtf8());
    if (answer.empty())
        return false;
    path = KVString::FromUtf8(answer);
    return true;
}

void PublishTest::SetUp()
{
    BindUndoDocument(&m_undoStack, &m_redoStack, &m_stamp);
    KVStorage storage;
    ASSERT_TRUE(storage.Open(KVString::FromUtf8(OW_SAMPLE_THEME_FILE), KVFile::modeRead | KVFile::shareDenyWrite));
    {
        KVUndoSuppressor quiet;
        theme = ReadThemeStream<KVOAssetTheme>(storage, u"THAS", nullptr);
        ASSERT_TRUE(theme);
        KVRef<KVOAssetPresentation> asset =
            ReadThemeStream<KVOAssetPresentation>(storage, u"PRAS", theme->GetDictionary());
        ASSERT_TRUE(asset);
        theme->SetPresentationAsset(asset.get());
    }
    storage.Close();

    tour = MakeSampleTour(0);
    renderer = std::make_unique<KVPresentationRenderer>(1000);
    renderer->SetViewRect(KVRect(0, 0, 400, 300));
    ASSERT_NE(renderer->LoadThemeMovie(theme->GetDictionary(), theme->GetFrameRate()), nullptr);
    renderer->SetPresentation(tour.presentation.get());
    renderer->Tick(1000, false);
}

void PublishTest::TearDown()
{
    if (renderer)
        renderer->SetPresentation(nullptr);
    renderer.reset();
    tour = SampleTour();
    if (theme)
        theme->SetPresentationAsset(nullptr);
    theme.reset();
    BindUndoDocument(nullptr, nullptr, nullptr);
}

KVPublishSource PublishTest::Source()
{
    KVPublishSource source;
    source.presentation = tour.presentation.get();
    source.theme = theme.get();
    source.renderer = renderer.get();
    return source;
}

std::vector<KVPresentationPlaybackPoint*> PublishTest::Stops()
{
    std::vector<KVPresentationPlaybackPoint*> stops;
    std::vector<KVPresentationPlaybackPoint*> work = {tour.presentation->GetPlaybackRoot()};
    while (!work.empty()) {
        KVPresentationPlaybackPoint* chain = work.back();
        work.pop_back();
        for (KVPresentationPlaybackPoint* stop = chain; stop; stop = stop->GetNext()) {
            stops.push_back(stop);
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
                work.push_back(child);
        }
    }
    return stops;
}


std::vector<uint8_t> Inflate(const uint8_t* stored, size_t size, size_t rawSize)
{
    std::vector<uint8_t> raw(rawSize + 1);
    uLongf length = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &length, stored, static_cast<uLong>(size)) != Z_OK || length != rawSize)
        return {};
    raw.resize(length);
    return raw;
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0;
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

} // namespace kvtest
