// Publishing wired to the presentation document: its playback archive stands on the publish
// dictionary, and its publish commands report through its host.
#include "document/publish/KVDocumentPublishing.h"
#include "document/publish/KVPublishCommands.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/PublishTestSupport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "assets/kinds/KVOAssetSound.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"

namespace kvtest {
namespace {

// The framework document's part: the save prompt answers with a chosen path.
class AnsweringPublishHost : public KVDocumentPublishHost {
public:
    using KVDocumentPublishHost::KVDocumentPublishHost;
    bool PromptForPublishPath(uint32_t, const KVString&, KVString& path) override
    {
        path = answer;
        return true;
    }
    KVString answer;
};

using DocumentPublishTest = DocumentTest;

TEST_F(DocumentPublishTest, PlaybackArchiveAndViewerFileStandOnThePublishDictionary)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    uint32_t rawSize = 0;
    uint32_t storedSize = 0;
    EXPECT_FALSE(document->BuildPlaybackArchive(rawSize, storedSize)) << "nothing without a builder";
    InstallPublishDictionaryBuilder(*document);
    const std::optional<std::vector<uint8_t>> archive = document->BuildPlaybackArchive(rawSize, storedSize);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->size(), storedSize);
    EXPECT_FALSE(Inflate(archive->data(), archive->size(), rawSize).empty());

    // The viewer file carries the document's archive.
    AnsweringPublishHost host(*document);
    KVPublisher publisher(MakePublishSource(*document), host);
    const std::filesystem::path viewer = m_folder / "Tour.kvov";
    ASSERT_TRUE(publisher.WriteViewerFile(PathOf(viewer))) << publisher.GetLastError().ToUtf8();
    const std::vector<uint8_t> file = ReadFileBytes(viewer);
    ASSERT_EQ(file.size(), 24 + static_cast<size_t>(Le32(file, 20)));
    EXPECT_EQ(Le32(file, 16), rawSize);
    EXPECT_TRUE(std::equal(archive->begin(), archive->end(), file.begin() + 24));

    // Without the document the publisher builds the same archive itself.
    KVPublishSource alone = MakePublishSource(*document);
    alone.playbackArchive = nullptr;
    KVStoredPayload own;
    ASSERT_TRUE(KVPublisher(alone, host).BuildPlaybackArchive(own));
    EXPECT_EQ(own.rawSize, rawSize);
    EXPECT_TRUE(own.stored == *archive);
}

TEST_F(DocumentPublishTest, CommandsWriteTheMovieAndReportFailuresThroughTheDocument)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    InstallPublishDictionaryBuilder(*document);
    AnsweringPublishHost host(*document);
    KVPublisher publisher(MakePublishSource(*document), host);
    KVPublishCommands commands(publisher, host, document->GetTitle());

    // A publish that worked says what it wrote where; the page, that it plays when served.
    host.answer = PathOf(m_folder / "Tour.swf");
    commands.OnPublishFlash();
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Tour.swf"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Tour.html"));
    ASSERT_EQ(m_host.messages.size(), 1u);
    for (const std::string& said : {PathOf(m_folder / "Tour.swf").ToUtf8(), PathOf(m_folder / "Tour.html").ToUtf8(),
                                    std::string("web server")})
        EXPECT_NE(m_host.messages[0].text.find(said), std::string::npos) << m_host.messages[0].text;

    host.answer = PathOf(m_folder / "gone" / "Tour.kvov");
    commands.OnPublishViewer();
    ASSERT_EQ(m_host.messages.size(), 2u);
    EXPECT_NE(m_host.messages[1].text.find("Tour.kvov"), std::string::npos) << m_host.messages[1].text;
    EXPECT_EQ(m_host.messages[1].text.find("was written"), std::string::npos) << "a failure reported as success";

    commands.OnPublishProjector();
    ASSERT_EQ(m_host.messages.size(), 3u);
    EXPECT_NE(m_host.messages[2].text.find("no player program"), std::string::npos);
}

// The loudest sample of a WAVE file's data chunk, on the 16-bit scale; 0 when it has none.
int PeakOfWave(const std::vector<uint8_t>& file)
{
    int bits = 16;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = Le32(file, at + 4);
        const std::string id(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
        if (id == "fmt " && at + 24 <= file.size())
            bits = file[at + 22];
        if (id == "data") {
            int peak = 0;
            const size_t end = std::min(file.size(), at + 8 + size);
            for (size_t i = at + 8; i + (bits == 8 ? 0 : 1) < end; i += bits == 8 ? 1 : 2)
                peak = std::max(peak, bits == 8 ? std::abs(file[i] - 128) * 256
                                                : std::abs(static_cast<int>(static_cast<int16_t>(file[i] | (file[i + 1] << 8)))));
            return peak;
        }
        at += 8 + size + (size & 1);
    }
    return 0;
}

TEST_F(DocumentPublishTest, APublishedTourPlaysTheSoundPlacedOnItsFirstStop)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    InstallPublishDictionaryBuilder(*document);
    const std::filesystem::path wav = m_folder / "bell.wav";
    WriteToneFile(wav, 22050);
    ASSERT_TRUE(document->ImportAssetFile(PathOf(wav), 1, false));
    KVOAssetTheme& theme = *document->GetTheme();
    ASSERT_TRUE(DeliverConversionsUntilIdle(theme));
    auto* sound = dynamic_cast<KVOAssetSound*>(theme.FindDescendantByName(u"bell.wav"));
    ASSERT_NE(sound, nullptr);
    // Placed as the stage places a sound dropped on it: off the stage, behind everything.
    KVOPresentation& tour = *document->GetPresentation();
    {
        KVUndoGroup group(u"Add Sound");
        const auto id = static_cast<int32_t>(tour.TakeNextActorNumber());
        KVOPresentationPointAction* action = tour.AddActorAction(id, sound, KVString(u"KVAddSound"), nullptr, nullptr);
        ASSERT_NE(action, nullptr);
        action->SetPosition(-100000, -100000);
        tour.SendActorToBack(id);
    }

    AnsweringPublishHost host(*document);
    KVPublisher publisher(MakePublishSource(*document), host);
    const std::filesystem::path movie = m_folder / "Tour.swf";
    ASSERT_TRUE(publisher.WriteFlashMovie(PathOf(movie))) << publisher.GetLastError().ToUtf8();
    const std::filesystem::path heard = m_folder / "heard.wav";
    const std::string command = std::string("'") + OW_SWFPLAY_EXECUTABLE + "' '" + movie.string() +
                                "' --frames 60 --wav '" + heard.string() + "' >'" + (m_folder / "trace.txt").string() +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_GT(PeakOfWave(ReadFileBytes(heard)), 2000) << "the published movie plays the placed sound";
    if (const char* keep = std::getenv("OW_KEEP_PUBLISHED_SOUND"))
        std::filesystem::copy_file(movie, keep, std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace kvtest
