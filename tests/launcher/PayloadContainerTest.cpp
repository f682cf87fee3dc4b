// The payload container: entries written and read back, kept across additions, and damaged tables refused.
#include "platform/payload/PayloadReader.h"
#include "platform/payload/PayloadWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <sys/stat.h>

#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TempDir.h"

using kvtest::Bytes;
using kvtest::ToBytes;

namespace {

class PayloadContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_program = m_dir / "program";
        kvtest::WriteBytes(m_program, ToBytes("#!/bin/sh\necho a program\n"), 0755);
    }

    // The program with two entries, as bytes.
    Bytes TwoEntryFile()
    {
        kvp::PayloadWriter writer;
        EXPECT_TRUE(writer.Open(m_program)) << writer.Error();
        EXPECT_TRUE(writer.Add("_", "___", 0x409, ToBytes("archive")));
        EXPECT_TRUE(writer.Add("_", "_", 0x409, ToBytes("player record")));
        EXPECT_TRUE(writer.Write(m_dir / "two")) << writer.Error();
        return kvtest::ReadFileBytes(m_dir / "two");
    }

    kvtest::TempDir m_dir;
    std::string m_program;
};

uint64_t Load64(const Bytes& b, size_t at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

void Store32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

void Store64(Bytes& b, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Changes the entry table in place and writes a matching checksum, so only the change is at fault.
void EditTable(Bytes& file, const std::function<void(Bytes& file, size_t table)>& edit)
{
    const size_t footer = file.size() - 24;
    const auto table = static_cast<size_t>(Load64(file, footer + 8));
    edit(file, table);
    const size_t tableSize = footer - table;
    Store32(file, footer + 20, static_cast<uint32_t>(crc32(0, file.data() + table, static_cast<uInt>(tableSize))));
}

} // namespace

TEST_F(PayloadContainer, EntriesRoundTripAfterTheUnchangedProgram)
{
    const Bytes program = kvtest::ReadFileBytes(m_program);
    const Bytes big(70000, 0x5A);
    kvp::PayloadWriter writer;
    ASSERT_TRUE(writer.Open(m_program)) << writer.Error();
    ASSERT_TRUE(writer.Add("_", "___", 0x409, ToBytes("archive")));
    ASSERT_TRUE(writer.Add("sixteen-chars-ty", "sixteen-chars-nm", 7, big));
    ASSERT_TRUE(writer.Add("_", "empty", 0, {}));
    const std::string target = m_dir / "out";
    ASSERT_TRUE(writer.Write(target)) << writer.Error();

    const Bytes written = kvtest::ReadFileBytes(target);
    ASSERT_GE(written.size(), program.size());
    EXPECT_TRUE(std::equal(program.begin(), program.end(), written.begin()));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(kvtest::FolderNames(m_dir.Path()).size(), 2u) << "no temporary file is left";

    kvp::PayloadReader reader;
    ASSERT_TRUE(reader.Open(target)) << reader.Error();
    ASSERT_TRUE(reader.HasPayloads());
    ASSERT_EQ(reader.Entries().size(), 3u);
    EXPECT_EQ(reader.DataEnd(), program.size() + 7 + big.size());
    const kvp::PayloadEntry* entry = reader.Find("sixteen-chars-ty", "sixteen-chars-nm");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->language, 7u);
    Bytes bytes;
    ASSERT_TRUE(reader.Read(*entry, bytes));
    EXPECT_EQ(bytes, big);
    ASSERT_TRUE(reader.Read(*reader.Find("_", "___"), bytes));
    EXPECT_EQ(bytes, ToBytes("archive"));
    ASSERT_TRUE(reader.Read(*reader.Find("_", "empty"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(reader.Find("_", "_"), nullptr);
    EXPECT_EQ(reader.Find("_", "__"), nullptr);
}

TEST_F(PayloadContainer, AddingKeepsEarlierEntriesAndReplacesTheSameKey)
{
    TwoEntryFile();
    const std::string file = m_dir / "two";
    kvp::PayloadWriter writer;
    ASSERT_TRUE(writer.Open(file)) << writer.Error();
    ASSERT_TRUE(writer.Add("_", "_", 0x409, ToBytes("new player")));  // replaces
    ASSERT_TRUE(writer.Add("_", "_", 0, ToBytes("other language")));   // another language: added
    ASSERT_TRUE(writer.Add("C", "kvovpo", 0x409, ToBytes("presets")));
    ASSERT_TRUE(writer.Write(file)) << writer.Error();  // over its own source

    kvp::PayloadReader reader;
    ASSERT_TRUE(reader.Open(file)) << reader.Error();
    ASSERT_EQ(reader.Entries().size(), 4u);
    Bytes bytes;
    ASSERT_TRUE(reader.Read(*reader.Find("_", "___"), bytes));
    EXPECT_EQ(bytes, ToBytes("archive"));
    ASSERT_TRUE(reader.Read(*reader.Find("_", "_"), bytes));
    EXPECT_EQ(bytes, ToBytes("new player"));
    ASSERT_TRUE(reader.Read(*reader.Find("C", "kvovpo"), bytes));
    EXPECT_EQ(bytes, ToBytes("presets"));
    const Bytes program = kvtest::ReadFileBytes(m_program);
    const Bytes written = kvtest::ReadFileBytes(file);
    EXPECT_TRUE(std::equal(program.begin(), program.end(), written.begin()));
}

TEST_F(PayloadContainer, RefusesBadNamesAndDamagedSources)
{
    kvp::PayloadWriter writer;
    ASSERT_TRUE(writer.Open(m_program));
    EXPECT_FALSE(writer.Add("", "_", 0, {}));
    EXPECT_FALSE(writer.Add("_", "seventeen-chars-x", 0, {}));
    EXPECT_FALSE(writer.Add(std::string_view("a\0b", 3), "_", 0, {}));
    EXPECT_FALSE(writer.Open(m_dir / "missing"));

    Bytes file = TwoEntryFile();
    file[file.size() - 30] ^= 1;  // inside the table
    kvtest::WriteBytes(m_dir / "damaged", file);
    EXPECT_FALSE(writer.Open(m_dir / "damaged"));
    EXPECT_NE(writer.Error().find("checksum"), std::string::npos) << writer.Error();
}

TEST_F(PayloadContainer, FilesWithoutAFooterHaveNoEntries)
{
    kvp::PayloadReader reader;
    ASSERT_TRUE(reader.Open(m_program)) << reader.Error();
    EXPECT_FALSE(reader.HasPayloads());
    EXPECT_TRUE(reader.Entries().empty());

    kvtest::WriteBytes(m_dir / "tiny", ToBytes("KVRSRC01"));
    ASSERT_TRUE(reader.Open(m_dir / "tiny"));
    EXPECT_FALSE(reader.HasPayloads());

    EXPECT_FALSE(reader.Open(m_dir / "missing"));
    EXPECT_FALSE(reader.Error().empty());
}

TEST_F(PayloadContainer, DamagedContainersAreRefusedOrIgnored)
{
    const Bytes good = TwoEntryFile();
    const size_t footer = good.size() - 24;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        bool opens;  // true: read as a program without payloads
    };
    const Case cases[] = {
        {"footer cut short", [](Bytes& f) { f.pop_back(); }, true},
        {"wrong magic", [&](Bytes& f) { f[footer] = 'X'; }, true},
        {"checksum changed", [&](Bytes& f) { f[footer + 20] ^= 0x80; }, false},
        {"table byte changed", [&](Bytes& f) { f[footer - 1] ^= 0x01; }, false},
        {"data cut out before the table", [](Bytes& f) { f.erase(f.begin() + 3); }, false},
        {"table offset beyond the file", [&](Bytes& f) { Store64(f, footer + 8, 1ull << 40); }, false},
        {"count overflow", [&](Bytes& f) { Store32(f, footer + 16, 0xFFFFFFFFu); }, false},
        {"one entry too many", [&](Bytes& f) { Store32(f, footer + 16, 3); }, false},
        {"offset beyond the data",
         [](Bytes& f) { EditTable(f, [](Bytes& b, size_t t) { Store64(b, t + 36, b.size()); }); }, false},
        {"size beyond the data",
         [](Bytes& f) { EditTable(f, [](Bytes& b, size_t t) { Store64(b, t + 44, 1000); }); }, false},
        {"offset plus size wraps",
         [](Bytes& f) {
             EditTable(f, [](Bytes& b, size_t t) {
                 Store64(b, t + 36, 4);
                 Store64(b, t + 44, ~0ull - 1);
             });
         },
         false},
        {"bytes after a name's padding",
         [](Bytes& f) { EditTable(f, [](Bytes& b, size_t t) { b[t + 16 + 15] = 'x'; }); }, false},
        {"empty type", [](Bytes& f) { EditTable(f, [](Bytes& b, size_t t) { b[t] = 0; }); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = good;
        c.damage(file);
        kvtest::WriteBytes(m_dir / "damaged", file);
        kvp::PayloadReader reader;
        EXPECT_EQ(reader.Open(m_dir / "damaged"), c.opens) << reader.Error();
        EXPECT_EQ(reader.Find("_", "_"), nullptr);
        if (!c.opens) {
            EXPECT_FALSE(reader.Error().empty());
        }
    }
}
