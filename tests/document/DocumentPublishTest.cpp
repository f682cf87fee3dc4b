// Publishing wired to the presentation document: its playback archive stands on the publish
// dictionary, and its publish commands report through its host.
#include "document/publish/KVDocumentPublishing.h"
#include "document/publish/KVPublishCommands.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/PublishTestSupport.h"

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

    host.answer = PathOf(m_folder / "Tour.swf");
    commands.OnPublishFlash();
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Tour.swf"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Tour.html"));

    host.answer = PathOf(m_folder / "gone" / "Tour.kvov");
    commands.OnPublishViewer();
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_NE(m_host.messages[0].text.find("Tour.kvov"), std::string::npos) << m_host.messages[0].text;

    commands.OnPublishProjector();
    ASSERT_EQ(m_host.messages.size(), 2u);
    EXPECT_NE(m_host.messages[1].text.find("no player program"), std::string::npos);
}

} // namespace
} // namespace kvtest
