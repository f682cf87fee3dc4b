// The player record: stored and compressed programs come out byte for byte; every broken record is refused.
#include "launcher/ExtractPayload.h"

#include <gtest/gtest.h>

#include "platform/payload/PayloadReader.h"
#include "platform/payload/PayloadWriter.h"
#include "platform/process/TempProgramFile.h"
#include "tests/launcher/LauncherTestSupport.h"
#include "tests/support/TempDir.h"

using kvtest::Bytes;

namespace {

Bytes SampleProgram()
{
    Bytes program;
    for (int i = 0; i < 5000; ++i)
        program.push_back(static_cast<uint8_t>(i * 7 % 13));
    return program;
}

struct Outcome {
    bool extracted;
    Bytes written;
};

// Extracts from a program file carrying the given entry under type and name.
Outcome Extract(const kvtest::TempDir& dir, const Bytes& record, const char* name = "_")
{
    const std::string host = dir / "host";
    kvtest::WriteBytes(host, kvtest::ToBytes("host program"), 0755);
    kvp::PayloadWriter writer;
    EXPECT_TRUE(writer.Open(host));
    EXPECT_TRUE(writer.Add("_", name, 0x409, record));
    EXPECT_TRUE(writer.Write(host)) << writer.Error();

    kvp::PayloadReader reader;
    EXPECT_TRUE(reader.Open(host)) << reader.Error();
    kvp::TempProgramFile file;
    EXPECT_TRUE(file.Create(dir.Path(), "QZX"));
    const bool extracted = ExtractPayloadFrom(reader, file);
    file.Finish();
    return {extracted, kvtest::ReadFileBytes(file.Path())};
}

} // namespace

TEST(ExtractPayload, WritesStoredAndCompressedProgramsExactly)
{
    kvtest::TempDir dir;
    const Bytes program = SampleProgram();
    const Bytes packed = kvtest::ZlibCompress(program);
    ASSERT_LT(packed.size(), program.size());

    Outcome stored = Extract(dir, kvtest::PlayerRecord(1, 5000, program));
    EXPECT_TRUE(stored.extracted);
    EXPECT_EQ(stored.written, program);

    // Equal sizes mean stored bytes, even when they happen to be a zlib stream.
    Outcome asIs = Extract(dir, kvtest::PlayerRecord(1, static_cast<uint32_t>(packed.size()), packed));
    EXPECT_TRUE(asIs.extracted);
    EXPECT_EQ(asIs.written, packed);

    Outcome inflated = Extract(dir, kvtest::PlayerRecord(1, 5000, packed));
    EXPECT_TRUE(inflated.extracted);
    EXPECT_EQ(inflated.written, program);

    // Extra bytes after the record's stored size are not part of the program.
    Bytes padded = kvtest::PlayerRecord(1, 5000, packed);
    padded.insert(padded.end(), 10, 0xEE);
    Outcome withTail = Extract(dir, padded);
    EXPECT_TRUE(withTail.extracted);
    EXPECT_EQ(withTail.written, program);
}

TEST(ExtractPayload, RefusesBrokenRecords)
{
    kvtest::TempDir dir;
    const Bytes program = SampleProgram();
    const Bytes packed = kvtest::ZlibCompress(program);
    Bytes corrupt = packed;
    corrupt[packed.size() / 2] ^= 0xFF;
    const Bytes cutStream(packed.begin(), packed.end() - 6);
    const auto packedSize = static_cast<int64_t>(packed.size());

    struct Case {
        const char* what;
        Bytes record;
        const char* name;
    };
    const Case cases[] = {
        {"no player entry", kvtest::PlayerRecord(1, 5000, program), "__"},
        {"record shorter than its header", Bytes{1, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0}, "_"},
        {"kind 2", kvtest::PlayerRecord(2, 5000, program), "_"},
        {"kind 0", kvtest::PlayerRecord(0, 5000, packed), "_"},
        {"stored size beyond the record", kvtest::PlayerRecord(1, 5000, packed, packedSize + 1), "_"},
        {"stored size far beyond", kvtest::PlayerRecord(1, 5000, packed, 0xFFFFFFFF), "_"},
        {"inflates short of the program size", kvtest::PlayerRecord(1, 5001, packed), "_"},
        {"inflates beyond the program size", kvtest::PlayerRecord(1, 4999, packed), "_"},
        {"stream cut short", kvtest::PlayerRecord(1, 5000, cutStream), "_"},
        {"corrupt stream", kvtest::PlayerRecord(1, 5000, corrupt), "_"},
        {"empty program", kvtest::PlayerRecord(1, 0, {}), "_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Extract(dir, c.record, c.name).extracted);
    }
}
