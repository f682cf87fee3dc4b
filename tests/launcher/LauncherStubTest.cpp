// The real launcher program with a fake player in its payload: started, cleaned up, and refusing broken payloads.
#include "launcher/LauncherStub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

#include "core/string/KVString.h"
#include "platform/payload/PayloadWriter.h"
#include "platform/process/TempProgramFile.h"
#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TempDir.h"

using kvtest::Bytes;

namespace {

// Records how it was started, starts the launcher again with its own path, and stays a moment so
// the launcher finds it running and has to wait for its end; its copy must still be there then.
constexpr char kFakePlayer[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$0\" \"$1\" \"$2\" \"$#\" > \"$OW_PLAYER_LOG\"\n"
    "\"$1\" \"$0\" &\n"
    "sleep 0.3\n"
    "test -e \"$0\" && echo kept >> \"$OW_PLAYER_LOG\"\n";

class LauncherStub : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tmp = m_dir / "tmp";
        std::filesystem::create_directory(m_tmp);
        std::filesystem::permissions(m_tmp, std::filesystem::perms::owner_all);
        m_stub = m_dir / "Tour.exe";
        m_log = m_dir / "player.log";
    }

    // A copy of the launcher with these entries added.
    void Publish(const std::vector<std::pair<std::string, Bytes>>& entries)
    {
        kvp::PayloadWriter writer;
        ASSERT_TRUE(writer.Open(OW_STUB_PATH)) << writer.Error();
        ASSERT_TRUE(writer.Add("_", "___", 0x409, kvtest::ToBytes("kvoe archive")));
        for (const auto& [name, bytes] : entries)
            ASSERT_TRUE(writer.Add("_", name, 0x409, bytes));
        ASSERT_TRUE(writer.Write(m_stub)) << writer.Error();
    }

    // Runs the published copy without arguments, then waits for every process it led to.
    int Run()
    {
        kvtest::ChildReaper reaper;
        const int pid = kvtest::Spawn(m_stub, {m_stub}, {{"TMPDIR", m_tmp}, {"OW_PLAYER_LOG", m_log}});
        const int exitCode = kvtest::WaitExitCode(pid);
        // Generous: a loaded machine may take long to start sanitized programs; it returns as soon as all end.
        EXPECT_TRUE(reaper.WaitForAll(30000)) << "the player or the clean-up did not end";
        return exitCode;
    }

    std::vector<std::string> PlayerLog() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    kvtest::TempDir m_dir;
    std::string m_tmp;
    std::string m_stub;
    std::string m_log;
};

} // namespace

TEST_F(LauncherStub, StartsThePlayerWhichHasItsCopyRemoved)
{
    const Bytes player = kvtest::ToBytes(kFakePlayer);
    struct Case {
        const char* what;
        Bytes record;
    };
    const Case cases[] = {
        {"stored", kvtest::PlayerRecord(1, static_cast<uint32_t>(player.size()), player)},
        {"compressed", kvtest::PlayerRecord(1, static_cast<uint32_t>(player.size()), kvtest::ZlibCompress(player))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_log);
        Publish({{"_", c.record}});
        EXPECT_EQ(Run(), 0);

        const std::vector<std::string> log = PlayerLog();
        ASSERT_EQ(log.size(), 5u) << "the player did not run, or its copy went while it ran";
        const std::string tmpPrefix = std::filesystem::canonical(m_tmp).string() + "/QZX";
        EXPECT_EQ(log[0].substr(0, tmpPrefix.size()), tmpPrefix);
        EXPECT_EQ(log[0].size(), tmpPrefix.size() + 6);
        EXPECT_EQ(log[1], std::filesystem::canonical(m_stub).string());
        EXPECT_EQ(log[2], "execute:stub");
        EXPECT_EQ(log[3], "2");
        EXPECT_EQ(log[4], "kept");
        EXPECT_TRUE(kvtest::FolderNames(m_tmp).empty()) << "the player's copy is still there";
    }
}

TEST_F(LauncherStub, BrokenPayloadsStartNothingAndLeaveNothing)
{
    const Bytes player = kvtest::ToBytes(kFakePlayer);
    const auto size = static_cast<uint32_t>(player.size());
    const Bytes packed = kvtest::ZlibCompress(player);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> entries;
    };
    const Case cases[] = {
        {"no player", {}},
        {"truncated record", {{"_", Bytes{1, 0, 0, 0, 9}}}},
        {"wrong kind", {{"_", kvtest::PlayerRecord(2, size, player)}}},
        {"stored size beyond the data", {{"_", kvtest::PlayerRecord(1, size, packed, packed.size() + 100)}}},
        {"inflates too short", {{"_", kvtest::PlayerRecord(1, size + 10, packed)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Publish(c.entries);
        EXPECT_NE(Run(), 0);
        EXPECT_FALSE(std::filesystem::exists(m_log)) << "something was started";
        EXPECT_TRUE(kvtest::FolderNames(m_tmp).empty());
    }

    // A damaged entry table is refused as a whole.
    Publish({{"_", kvtest::PlayerRecord(1, size, player)}});
    Bytes file = kvtest::ReadFileBytes(m_stub);
    file[file.size() - 25] ^= 1;
    kvtest::WriteBytes(m_stub, file, 0755);
    EXPECT_NE(Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_log));
    EXPECT_TRUE(kvtest::FolderNames(m_tmp).empty());
}

TEST_F(LauncherStub, CleanUpRemovesOnlyItsOwnFilesAfterTheWait)
{
    const char* saved = std::getenv("TMPDIR");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("TMPDIR", m_tmp.c_str(), 1);

    kvp::TempProgramFile file;
    ASSERT_TRUE(file.Create(kvp::TemporaryFolder(), "QZX"));
    file.Keep();
    // This test's process is the parent and keeps running: the wait runs out, then the file goes,
    // unless the path is given in quotes.
    EXPECT_EQ(RunCleanUp(KVString::FromUtf8("\"" + file.Path() + "\""), 20), 1);
    EXPECT_TRUE(std::filesystem::exists(file.Path()));
    EXPECT_EQ(RunCleanUp(KVString::FromUtf8(file.Path()), 20), 0);
    EXPECT_FALSE(std::filesystem::exists(file.Path()));

    if (previous)
        ::setenv("TMPDIR", previous->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}
