// Stored forms of the archive's numbers, colours, counts and strings: one table drives both ways.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/core/file/ArchiveTestSupport.h"

using kvtest::Bytes;
using kvtest::Concat;

namespace {

struct PrimitiveCase {
    const char* name;
    Bytes bytes;
    std::function<void(KVArchive&)> write;   // null for forms that are only read
    std::function<void(KVArchive&)> check;   // reads the value back and compares
    bool bigEndian = false;
    bool alpha = true;
};

std::u16string Repeat(size_t count)
{
    return std::u16string(count, u'a');
}

// A string case: the marker FF FE FF, the length bytes from the table, then the characters.
PrimitiveCase StringCase(const char* name, size_t length, Bytes lengthBytes)
{
    std::u16string text = Repeat(length);
    Bytes bytes = Concat({{0xFF, 0xFE, 0xFF}, lengthBytes, kvtest::Utf16Bytes(text)});
    return {name, bytes,
            [text](KVArchive& ar) { ar.WriteString(KVString(text.data(), static_cast<int>(text.size()))); },
            [text](KVArchive& ar) { EXPECT_TRUE(ar.ReadString().View() == text); }};
}

std::vector<PrimitiveCase> Cases()
{
    std::vector<PrimitiveCase> cases = {
        {"byte", {0xAB}, [](KVArchive& ar) { ar.WriteByte(0xAB); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadUI8(), 0xAB); }},
        {"word", {0x34, 0x12}, [](KVArchive& ar) { ar.WriteWord(0x1234); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadUI16(), 0x1234); }},
        {"word big-endian", {0x12, 0x34}, [](KVArchive& ar) { ar.WriteWord(0x1234); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadWord(), 0x1234); }, true},
        {"24-bit", {0x56, 0x34, 0x12}, [](KVArchive& ar) { ar.WriteUI24(0x123456); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadUI24(), 0x123456u); }},
        {"dword", {0x78, 0x56, 0x34, 0x12}, [](KVArchive& ar) { ar.WriteDWord(0x12345678); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadUI32(), 0x12345678u); }},
        {"dword big-endian", {0x12, 0x34, 0x56, 0x78}, [](KVArchive& ar) { ar.WriteDWord(0x12345678); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadDWord(), 0x12345678u); }, true},
        {"float", {0x00, 0x00, 0x80, 0x3F}, [](KVArchive& ar) { ar.WriteFloat(1.0f); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadFloat(), 1.0f); }},
        {"double little-endian mode", {0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00},
         [](KVArchive& ar) { ar.WriteDouble(1.0); }, [](KVArchive& ar) { EXPECT_EQ(ar.ReadDouble(), 1.0); }},
        {"double with both halves", {0x00, 0x00, 0xF8, 0x3F, 0x01, 0x00, 0x00, 0x00},
         [](KVArchive& ar) { ar.WriteDouble(std::bit_cast<double>(0x3FF8000000000001ull)); },
         [](KVArchive& ar) { EXPECT_EQ(std::bit_cast<uint64_t>(ar.ReadDouble()), 0x3FF8000000000001ull); }},
        {"double big-endian mode", {0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         [](KVArchive& ar) { ar.WriteDouble(1.0); }, [](KVArchive& ar) { EXPECT_EQ(ar.ReadDouble(), 1.0); },
         true},
        {"colour with alpha", {0x11, 0x22, 0x33, 0x44}, [](KVArchive& ar) { ar.WriteColor(0x11223344); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadColor(), 0x11223344u); }},
        {"colour without alpha", {0x11, 0x22, 0x33}, [](KVArchive& ar) { ar.WriteColor(0x11223344); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadColor(), 0x112233FFu); }, false, false},
        {"colour bytes ignore big-endian", {0x11, 0x22, 0x33, 0x44},
         [](KVArchive& ar) { ar.WriteColor(0x11223344); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadColor(), 0x11223344u); }, true},
        {"count 0", {0x00, 0x00}, [](KVArchive& ar) { ar.WriteCount(0); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadCount(), 0u); }},
        {"count 65534", {0xFE, 0xFF}, [](KVArchive& ar) { ar.WriteCount(65534); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadCount(), 65534u); }},
        {"count 65535", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, [](KVArchive& ar) { ar.WriteCount(65535); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadCount(), 65535u); }},
        {"count 70000", {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}, [](KVArchive& ar) { ar.WriteCount(70000); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadCount(), 70000u); }},
        {"C string", {'a', 'b', 0}, [](KVArchive& ar) { ar.WriteCString("ab"); },
         [](KVArchive& ar) {
             char text[8];
             EXPECT_EQ(ar.ReadCString(text, sizeof text), 2u);
             EXPECT_STREQ(text, "ab");
         }},
        StringCase("string 0", 0, {0x00}),
        StringCase("string 254", 254, {0xFE}),
        StringCase("string 255", 255, {0xFF, 0xFF, 0x00}),
        StringCase("string 65533", 65533, {0xFF, 0xFD, 0xFF}),
        StringCase("string 65534", 65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}),
        StringCase("string 65535", 65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}),
        {"string with a surrogate pair", Concat({{0xFF, 0xFE, 0xFF, 0x03}, kvtest::Utf16Bytes(u"x\U0001F600")}),
         [](KVArchive& ar) { ar.WriteString(KVString(u"x\U0001F600")); },
         [](KVArchive& ar) { EXPECT_TRUE(ar.ReadString() == u"x\U0001F600"); }},
        // Without the marker the characters are 8-bit.
        {"8-bit string", {0x03, 'a', 'b', 'c'}, nullptr,
         [](KVArchive& ar) { EXPECT_TRUE(ar.ReadString() == u"abc"); }},
        {"8-bit string with a word length", Concat({{0xFF, 0x2C, 0x01}, Bytes(300, 'q')}), nullptr,
         [](KVArchive& ar) { EXPECT_TRUE(ar.ReadString() == KVString(u'q', 300)); }},
        {"marker followed by a word length", Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00}, kvtest::Utf16Bytes(u"hi")}),
         nullptr, [](KVArchive& ar) { EXPECT_TRUE(ar.ReadString() == u"hi"); }},
    };
    return cases;
}

} // namespace

TEST(ArchivePrimitives, WriteTheTableBytes)
{
    for (const PrimitiveCase& c : Cases()) {
        if (!c.write)
            continue;
        SCOPED_TRACE(c.name);
        Bytes written = kvtest::StoreBytes(
            [&](KVArchive& ar) {
                ar.SetAlpha(c.alpha);
                c.write(ar);
            },
            KVArchive::modeStore, c.bigEndian);
        EXPECT_EQ(written, c.bytes);
    }
}

TEST(ArchivePrimitives, ReadTheTableBytes)
{
    for (const PrimitiveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        size_t left = kvtest::LoadBytesUnread(
            c.bytes,
            [&](KVArchive& ar) {
                ar.SetAlpha(c.alpha);
                c.check(ar);
            },
            KVArchive::modeLoad, c.bigEndian);
        EXPECT_EQ(left, 0u);
    }
}

TEST(ArchivePrimitives, DataEndingInsideAPrimitiveOrStringThrowsCause3)
{
    const std::vector<std::pair<const char*, Bytes>> truncated = {
        {"dword", {0x01, 0x02}},
        {"string characters", {0xFF, 0xFE, 0xFF, 0x05, 'a', 0}},
        {"string length", {0xFF, 0xFE}},
        // A length of two billion characters over a few bytes: an error, not a huge allocation.
        {"huge string length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x7F, 'a', 0}},
        {"huge 8-bit length", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a'}},
    };
    for (const auto& [name, bytes] : truncated) {
        SCOPED_TRACE(name);
        int cause = kvtest::ArchiveCause([&] {
            kvtest::LoadBytesUnread(bytes, [&](KVArchive& ar) {
                if (std::string(name) == "dword")
                    ar.ReadDWord();
                else
                    ar.ReadString();
            });
        });
        EXPECT_EQ(cause, KVArchiveException::endOfFile);
    }
}

TEST(ArchivePrimitives, ReadAllocatedIsExactAndBoundedByTheData)
{
    Bytes bytes = {1, 2, 3, 4, 5};
    kvtest::LoadBytesUnread(bytes, [](KVArchive& ar) {
        EXPECT_TRUE(ar.ReadAllocated(0).empty());
        EXPECT_EQ(ar.ReadAllocated(3), (Bytes{1, 2, 3}));
        EXPECT_EQ(kvtest::ArchiveCause([&] { ar.ReadAllocated(3000000000u); }), KVArchiveException::endOfFile);
    });
}

TEST(ArchivePrimitives, CStringIsBoundedByTheCallersCapacity)
{
    Bytes bytes = {'a', 'b', 'c', 'd', 'e', 'f', 0, 'z'};
    size_t left = kvtest::LoadBytesUnread(bytes, [](KVArchive& ar) {
        char text[4];
        EXPECT_EQ(ar.ReadCString(text, sizeof text), 3u);
        EXPECT_STREQ(text, "abc");
        // The rest of the string is consumed through its terminator.
        EXPECT_EQ(ar.ReadByte(), 'z');
    });
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(kvtest::ArchiveCause([&] {
                  kvtest::LoadBytesUnread({'a', 'b'}, [](KVArchive& ar) {
                      char text[8];
                      ar.ReadCString(text, sizeof text);
                  });
              }),
              KVArchiveException::endOfFile);
}

TEST(ArchivePrimitives, RawBlocksLargerThanTheBufferBypassItInWholeBuffers)
{
    // Records the size of every write that reaches the file.
    class RecordingFile : public KVMemoryFile {
    public:
        RecordingFile() : KVMemoryFile(4096) {}
        void Write(const void* buffer, size_t count) override
        {
            writes.push_back(count);
            KVMemoryFile::Write(buffer, count);
        }
        std::vector<size_t> writes;
    };
    Bytes block(10000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    RecordingFile file;
    {
        KVArchive ar(&file, KVArchive::modeStore, false, 4096);
        ar.WriteByte(0x55);
        ar.Write(block.data(), block.size());
        ar.Close();
    }
    EXPECT_EQ(file.writes, (std::vector<size_t>{4096, 4096, 1809}));
    Bytes expected = Concat({{0x55}, block});
    EXPECT_EQ(kvtest::ContentsOf(file), expected);

    // Reading the same way gives the same bytes, with a short count at the end.
    Bytes back(20000);
    file.Seek(0, KVFile::begin);
    KVArchive ar(&file, KVArchive::modeLoad, false, 4096);
    EXPECT_EQ(ar.ReadByte(), 0x55);
    EXPECT_EQ(ar.Read(back.data(), back.size()), block.size());
    back.resize(block.size());
    EXPECT_EQ(back, block);
}

TEST(ArchivePrimitives, PositionFlushAndSeekKeepTheLogicalPosition)
{
    Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    KVMemoryFile file(bytes.data(), bytes.size(), false, 0);
    KVArchive ar(&file, KVArchive::modeLoad, false, 128);
    EXPECT_EQ(ar.ReadWord(), 0x0201);
    EXPECT_EQ(ar.GetPosition(), 2u);
    // Loading hands the buffered bytes back to the file.
    EXPECT_EQ(ar.Flush(), 2u);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(ar.Seek(6, KVFile::begin), 2u);
    EXPECT_EQ(ar.ReadByte(), 7);
}
