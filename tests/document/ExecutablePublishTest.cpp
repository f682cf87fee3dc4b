// Publishing for the player program: the viewer file, the projector and the self-running
// executable, read back with the launcher's own payload reader; and the publish commands.
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVUniqueID.h"
#include "document/publish/KVPublishCommands.h"
#include "document/publish/KVPublisher.h"
#include "launcher/ExtractPayload.h"
#include "platform/payload/PayloadReader.h"
#include "platform/process/TempProgramFile.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "resources/OstrandWalkResources.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/document/PublishTestSupport.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <thread>

namespace kvtest {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(OW_FIXTURES_DIR) / "publish";

std::vector<uint8_t> TextBytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The player program is not part of this system; a script stands in for it, carried as program
// resource 415 by a module of its own beside the application's.
class WithPlayer {
public:
    explicit WithPlayer(std::string script) : m_bytes(TextBytes(script))
    {
        m_data[0] = {"_________", 415, std::span<const unsigned char>(m_bytes.data(), m_bytes.size())};
        m_module = {"Player", {}, m_data};
    }
    KVPublishResources Resources() const
    {
        return KVPublishResources({&OstrandWalkResources(), &m_module, &OstrandProjectorStubResources()});
    }
    const std::vector<uint8_t>& Program() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    kvp::DataResource m_data[1];
    kvp::ResourceModule m_module;
};

KVPublishResources WithoutPlayer()
{
    return KVPublishResources({&OstrandWalkResources(), &OstrandProjectorStubResources()});
}

std::vector<uint8_t> Entry(const std::filesystem::path& program, std::string_view name)
{
    kvp::PayloadReader reader;
    EXPECT_TRUE(reader.Open(program.string())) << reader.Error();
    const kvp::PayloadEntry* entry = reader.Find("_", name);
    if (!entry)
        return {};
    EXPECT_EQ(entry->language, 0x409u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(reader.Read(*entry, bytes));
    return bytes;
}

// A stored record {tag, u32 1, raw size, stored size, bytes}: the inflated payload, or empty.
std::vector<uint8_t> RecordPayload(const std::vector<uint8_t>& record, std::u16string_view tag)
{
    std::vector<uint8_t> header = {0xFF, 0xFE, 0xFF, static_cast<uint8_t>(tag.size())};
    for (char16_t c : tag) {
        header.push_back(static_cast<uint8_t>(c));
        header.push_back(0);
    }
    if (record.size() < header.size() + 12 || !std::equal(header.begin(), header.end(), record.begin()))
        return {};
    const size_t at = header.size();
    EXPECT_EQ(Le32(record, at), 1u);
    const uint32_t raw = Le32(record, at + 4);
    const uint32_t stored = Le32(record, at + 8);
    EXPECT_EQ(record.size(), at + 12 + stored);
    if (raw == stored)
        return std::vector<uint8_t>(record.begin() + static_cast<long>(at + 12), record.end());
    return Inflate(record.data() + at + 12, stored, raw);
}

using ExecutablePublishTest = PublishTest;

TEST(ViewerRecord, FramesThePayloadExactly)
{
    // Made by tests/fixtures/publish/make_viewer_records.py with Python's own zlib.
    std::vector<uint8_t> archive;
    for (int i = 0; i < 200; ++i)
        archive.push_back(static_cast<uint8_t>(i % 7));
    EXPECT_EQ(KVPublisher::WriteViewerRecord(CompressPayload(archive.data(), archive.size())),
              ReadFileBytes(kFixtures / "viewer-record-compressed.bin"));
    // Too short to compress into twice its size: stored as it is, the two sizes equal.
    const uint8_t tiny[] = {1, 2, 3};
    EXPECT_EQ(KVPublisher::WriteViewerRecord(CompressPayload(tiny, sizeof tiny)),
              ReadFileBytes(kFixtures / "viewer-record-raw.bin"));
    const KVStoredPayload empty = CompressPayload(nullptr, 0);
    EXPECT_EQ(empty.rawSize, 0u);
    EXPECT_TRUE(empty.stored.empty());
}

TEST_F(ExecutablePublishTest, ViewerFileCarriesThePlaybackArchiveAndReadsBack)
{
    TempDir dir;
    KVPublisher publisher(Source(), host, WithoutPlayer());
    const std::filesystem::path path = dir / "Tour.kvov";
    ASSERT_TRUE(publisher.WriteViewerFile(KVString::FromUtf8(path.string()))) << publisher.GetLastError().ToUtf8();
    const std::vector<uint8_t> file = ReadFileBytes(path);
    const std::vector<uint8_t> head = {0xFF, 0xFE, 0xFF, 0x04, 0x6B, 0x00, 0x76, 0x00,
                                       0x6F, 0x00, 0x76, 0x00, 0x01, 0x00, 0x00, 0x00};
    ASSERT_GT(file.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));
    const std::vector<uint8_t> archive = RecordPayload(file, u"kvov");
    ASSERT_FALSE(archive.empty());
    EXPECT_LT(Le32(file, 16 + 4), Le32(file, 16)) << "the archive is stored compressed";

    // The archive: the publish movie without the shell, background, frame rate, playback tree.
    KVMemoryFile memory(const_cast<uint8_t*>(archive.data()), archive.size(), false);
    KVArchive ar(&memory, KVArchive::modeLoad | KVArchive::modeUser2);
    KVRef<KVRenderDictionary> movie(new KVRenderDictionary());
    movie->EnableUndo();
    ar.SetContext(movie.get());
    movie->Serialize(ar);
    ar.SetContext(nullptr);
    std::string names;
    movie->ForEachName([&](const KVString& name, int32_t) { names += name.ToUtf8() + " "; });
    for (KVPresentationPlaybackPoint* stop : Stops())
        EXPECT_NE(movie->LookupName(stop->GetSnapshotSpriteName()), nullptr) << names;
    EXPECT_EQ(movie->LookupName(KVString(u"__Packages.__KVPublishPlayer")), nullptr) << "no shell";
    EXPECT_EQ(ar.ReadDWord(), tour.presentation->GetPresentationLayout()->GetBackgroundColor());
    EXPECT_EQ(ar.ReadDWord(), theme->GetFrameRate());
    KVRef<TestPresentation> copy = TestPresentation::Make();
    copy->SerializePlayback(ar, true, nullptr);
    ASSERT_NE(copy->GetPlaybackRoot(), nullptr);
    int stops = 0;
    for (KVPresentationPlaybackPoint* s = copy->GetPlaybackRoot(); s; s = s->GetNext())
        ++stops;
    int expected = 0;
    for (KVPresentationPlaybackPoint* s = tour.presentation->GetPlaybackRoot(); s; s = s->GetNext())
        ++expected;
    EXPECT_EQ(stops, expected);
    EXPECT_TRUE(copy->GetPlaybackRoot()->GetID() == tour.presentation->GetPlaybackRoot()->GetID());
    ar.Close();
}

TEST_F(ExecutablePublishTest, ProjectorIsThePlayerWithTheViewerRecord)
{
    TempDir dir;
    WithPlayer player("#!/bin/sh\n# the player program\nexit 0\n");
    KVPublisher publisher(Source(), host, player.Resources());
    const std::filesystem::path viewer = dir / "Tour.kvov";
    const std::filesystem::path projector = dir / "Tour.exe";
    ASSERT_TRUE(publisher.WriteViewerFile(KVString::FromUtf8(viewer.string())));
    ASSERT_TRUE(publisher.WriteProjector(KVString::FromUtf8(projector.string())))
        << publisher.GetLastError().ToUtf8();

    const std::vector<uint8_t> file = ReadFileBytes(projector);
    ASSERT_GT(file.size(), player.Program().size());
    EXPECT_TRUE(std::equal(player.Program().begin(), player.Program().end(), file.begin()));
    EXPECT_EQ(std::filesystem::status(projector).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
    // Published from the same state, the resource and the viewer file are the same bytes.
    EXPECT_EQ(Entry(projector, "__"), ReadFileBytes(viewer));
}

TEST_F(ExecutablePublishTest, WithoutAPlayerTheExecutablesAreRefusedAndNothingIsWritten)
{
    TempDir dir;
    KVPublisher publisher(Source(), host, WithoutPlayer());
    EXPECT_FALSE(publisher.HasPlayerProgram());
    EXPECT_FALSE(publisher.WriteProjector(KVString::FromUtf8((dir / "Tour.exe").string())));
    EXPECT_NE(publisher.GetLastError().ToUtf8().find("no player program"), std::string::npos);
    EXPECT_FALSE(publisher.WriteVelquistExecutable(KVString::FromUtf8((dir / "Tour - Velquist.exe").string())));
    EXPECT_NE(publisher.GetLastError().ToUtf8().find("no player program"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // The commands say so before asking for a file.
    host.answer = (dir / "Tour.exe").string();
    KVPublishCommands commands(publisher, host, u"Tour");
    commands.OnPublishProjector();
    commands.OnPublishVelquist();
    EXPECT_TRUE(host.prompts.empty());
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_NE(host.errors[0].find("projector"), std::string::npos);
    EXPECT_NE(host.errors[1].find("self-running"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(ExecutablePublishTest, SelfRunningExecutableCarriesLayoutMovieAndPlayerForTheLauncher)
{
    TempDir dir;
    const std::filesystem::path ran = dir / "ran.txt";
    // Writes its arguments where the test looks, as the launcher starts it.
    WithPlayer player("#!/bin/sh\nprintf '%s\\n' \"$1\" \"$2\" > '" + ran.string() + "'\n" +
                      std::string(2000, '#') + "\n");
    KVPublishSource source = Source();
    source.velquistLayout = 1;
    KVPublisher publisher(source, host, player.Resources());
    EXPECT_EQ(publisher.GetVelquistPresentationArea(), KVPoint(818, 614)) << "4:3 inside 1168 x 614";
    const std::filesystem::path program = dir / "Tour - Velquist.exe";
    ASSERT_TRUE(publisher.WriteVelquistExecutable(KVString::FromUtf8(program.string())))
        << publisher.GetLastError().ToUtf8();

    // The body is the launcher stub as built.
    const std::vector<uint8_t> file = ReadFileBytes(program);
    const kvp::DataResource* stub = OstrandProjectorStubResources().FindData("_________", 481);
    ASSERT_NE(stub, nullptr);
    ASSERT_GT(file.size(), stub->bytes.size());
    EXPECT_TRUE(std::equal(stub->bytes.begin(), stub->bytes.end(), file.begin()));

    // The archive: form B, the layout movie 471 with both snapshot sizes, the printable stops.
    const std::vector<uint8_t> payload = RecordPayload(Entry(program, "___"), u"kvoe");
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(Le32(payload, 0), 1u) << "begins with the presentation id";
    KVMemoryFile memory(const_cast<uint8_t*>(payload.data()), payload.size(), false);
    KVArchive ar(&memory, KVArchive::modeLoad | KVArchive::modeUser2);
    KVUniqueID id;
    id.Serialize(ar);
    EXPECT_TRUE(id == tour.presentation->GetID());
    EXPECT_EQ(ar.ReadDWord(), 0u);
    KVRect frame;
    ReadSWFRect(ar, frame);
    EXPECT_EQ(frame, KVRect(0, 0, 1208 * 20, 916 * 20));
    EXPECT_EQ(ar.ReadDWord(), 0x17212BFFu);
    EXPECT_EQ(ar.ReadDWord(), 24u << 8);
    KVRef<KVRenderDictionary> movie(new KVRenderDictionary());
    movie->EnableUndo();
    ar.SetContext(movie.get());
    movie->Serialize(ar);
    ar.SetContext(nullptr);
    for (KVPresentationPlaybackPoint* stop : Stops()) {
        if (!stop->IsPrintPoint())
            continue;
        for (const char16_t* format : {u"__KVPP-%s", u"__KVPPV-%s"}) {
            KVString name;
            name.Format(format, stop->GetIDText().GetString());
            EXPECT_NE(movie->LookupName(name), nullptr) << name.ToUtf8();
        }
    }
    std::unique_ptr<KVObject> printable(ar.ReadObject());
    EXPECT_NE(dynamic_cast<KVPresentationPlaybackPoint*>(printable.get()), nullptr);
    KVUniqueIDList ids;
    ids.Serialize(ar);
    EXPECT_EQ(ids.GetCount(), 0);
    EXPECT_EQ(memory.GetPosition(), payload.size()) << "the id list ends the payload";
    ar.Close();

    // The launcher's own reader extracts exactly the player program...
    kvp::PayloadReader reader;
    ASSERT_TRUE(reader.Open(program.string()));
    kvp::TempProgramFile extracted;
    ASSERT_TRUE(extracted.Create(dir.Path().string(), "QZX"));
    ASSERT_TRUE(ExtractPayloadFrom(reader, extracted));
    ASSERT_TRUE(extracted.Finish());
    EXPECT_EQ(ReadFileBytes(extracted.Path()), player.Program());

    // ...and the published program starts it with its own path and the marker.
    const std::string command = "TMPDIR='" + dir.Path().string() + "' '" + program.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 0; i < 300 && !std::filesystem::exists(ran); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<uint8_t> arguments = ReadFileBytes(ran);
    EXPECT_EQ(std::string(arguments.begin(), arguments.end()), program.string() + "\nexecute:stub\n");
}

TEST_F(ExecutablePublishTest, LauncherWithoutPlayerHoldsOnlyTheArchive)
{
    TempDir dir;
    KVPublisher publisher(Source(), host, WithoutPlayer());
    const std::filesystem::path program = dir / "Tour.exe";
    ASSERT_TRUE(publisher.WriteVelquistLauncher(KVString::FromUtf8(program.string())));
    EXPECT_FALSE(Entry(program, "___").empty());
    kvp::PayloadReader reader;
    ASSERT_TRUE(reader.Open(program.string()));
    EXPECT_EQ(reader.Find("_", "_"), nullptr);
    EXPECT_EQ(reader.Entries().size(), 1u);
}

TEST(PublishFileName, TitleLosesItsExtensionAndFolderParts)
{
    struct Case {
        const char16_t* title;
        const char16_t* suffix;
        const char* name;
    };
    const Case cases[] = {
        {u"Spring.Tour.final", u".swf", "Spring.Tour.swf"},
        {u".tour", u".swf", ".tour.swf"},
        {u"a/b", u".swf", "a.swf"},
        {u"a/b.c", u".swf", "a.swf"},
        {u"C:\\x", u".kvov", "C.kvov"},
        {u"x\\y.z", u".exe", "x.exe"},
        {u"Harbour", u" - Velquist.exe", "Harbour - Velquist.exe"},
        {u"", u".swf", ".swf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakePublishFileName(c.title, c.suffix).ToUtf8(), c.name) << KVString(c.title).ToUtf8();
}

TEST_F(ExecutablePublishTest, CommandsPromptWriteAndReportEveryFailure)
{
    TempDir dir;
    KVPublisher publisher(Source(), host, WithoutPlayer());
    KVPublishCommands commands(publisher, host, u"Harbour.walk");

    // Cancel: nothing written, nothing said.
    commands.OnPublishFlash();
    EXPECT_EQ(host.prompts, (std::vector<std::string>{"143|Harbour.swf"}));
    EXPECT_TRUE(host.errors.empty());

    EXPECT_TRUE(host.reports.empty());

    host.answer = (dir / "Harbour.kvov").string();
    commands.OnPublishViewer();
    EXPECT_EQ(host.prompts.back(), "141|Harbour.kvov");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "Harbour.kvov"));
    EXPECT_EQ(host.reports, (std::vector<std::string>{"The viewer file \"" + host.answer + "\" was written."}));

    // A target that cannot be written reaches the user.
    host.answer = (dir / "missing" / "Harbour.swf").string();
    commands.OnPublishFlash();
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(host.answer), std::string::npos) << host.errors[0];
    EXPECT_EQ(host.reports.size(), 1u) << "a failure reported as success";
    EXPECT_EQ(host.waitCursors, 0);
}

} // namespace
} // namespace kvtest
