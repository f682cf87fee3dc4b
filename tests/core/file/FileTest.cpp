// Disk files: opening with the framework flags, failures, formatted text and lines.
#include <gtest/gtest.h>

#include "tests/core/file/StorageTestSupport.h"
#include "tests/support/TempDir.h"

using namespace kvtest;

TEST(File, OpeningAMissingFileReportsCauseAndError2)
{
    TempDir dir;
    KVFile file;
    KVFileException error;
    EXPECT_FALSE(file.Open(PathOf(dir / "missing.bin"), 0x80001, &error));
    EXPECT_EQ(error.m_cause, KVFileException::fileNotFound);
    EXPECT_EQ(error.m_osError, 2);
    EXPECT_FALSE(file.IsOpen());
    try {
        KVFile opened(PathOf(dir / "missing.bin"), 0x80001);
        FAIL() << "no exception";
    } catch (KVException* e) {
        KVCaughtException guard(e);
        auto* fileError = dynamic_cast<KVFileException*>(e);
        ASSERT_NE(fileError, nullptr);
        EXPECT_EQ(fileError->m_cause, KVFileException::fileNotFound);
        EXPECT_EQ(fileError->m_osError, 2);
        EXPECT_TRUE(fileError->m_fileName.IsEmpty());
    }
    // A folder is not a file.
    EXPECT_FALSE(file.Open(PathOf(dir.Path()), 0x80001, &error));
    EXPECT_EQ(error.m_cause, KVFileException::accessDenied);
}

TEST(File, OpenFlagsChooseCreateTruncateAndAppend)
{
    TempDir dir;
    KVString path = PathOf(dir / "data.bin");
    {
        KVFile file(path, 0x81002);   // create, write only, binary
        file.Write("abc", 3);
        EXPECT_EQ(file.GetLength(), 3u);
        EXPECT_EQ(file.GetPosition(), 3u);
        file.Close();
    }
    {
        KVFile file(path, KVFile::modeWrite | KVFile::typeUnicode);   // append
        file.Write("d", 1);
    }
    EXPECT_EQ(ReadFileBytes(dir / "data.bin"), (Bytes{'a', 'b', 'c', 'd'}));
    {
        KVFile file(path, KVFile::modeReadWrite | KVFile::typeUnicode);
        char c = 0;
        file.Seek(-1, KVFile::end);
        EXPECT_EQ(file.Read(&c, 1), 1u);
        EXPECT_EQ(c, 'd');
        file.Seek(0, KVFile::begin);
        file.Write("X", 1);
        EXPECT_EQ(file.Read(&c, 1), 1u);   // reading right after writing
        EXPECT_EQ(c, 'b');
    }
    EXPECT_EQ(ReadFileBytes(dir / "data.bin"), (Bytes{'X', 'b', 'c', 'd'}));
    {
        KVFile file(path, 0x81002);   // create again: emptied
        EXPECT_EQ(file.GetLength(), 0u);
    }
    KVFile file(path, 0x80001);
    EXPECT_EQ(FileCause([&] { file.Write("x", 1); }), KVFileException::genericException);
    EXPECT_EQ(FileCause([&] { file.Seek(-10, KVFile::begin); }), KVFileException::badSeek);
}

TEST(File, FormattedTextInEachTextForm)
{
    TempDir dir;
    struct Case {
        const char* name;
        uint32_t flags;
        Bytes bytes;
    };
    const Case cases[] = {
        {"UTF-16", 0x81002, Concat({{'\t', 0, '\t', 0}, Utf16Bytes(u"n=5 \u00e9\n")})},
        {"UTF-8", 0x21000, {'\t', '\t', 'n', '=', '5', ' ', 0xC3, 0xA9, '\n'}},
        {"text", 0x1002, {'\t', '\t', 'n', '=', '5', ' ', 0xC3, 0xA9, '\n'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path = dir / "text.txt";
        {
            KVFile file(PathOf(path), c.flags);
            EXPECT_EQ(file.IsWideText(), (c.flags & 0x80000) != 0);
            file.WriteIndented(2, u"%s=%d %s\n", u"n", 5, u"\u00e9");
        }
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
    }
    // A negative indentation flag suppresses the tabs.
    std::filesystem::path path = dir / "flat.txt";
    {
        KVFile file(PathOf(path), 0x21000);
        file.SetIndentFlag(-1);
        file.WriteIndented(3, u"x");
    }
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'x'}));
}

TEST(File, ReadingLines)
{
    TempDir dir;
    std::filesystem::path textPath = dir / "lines.txt";
    WriteFileBytes(textPath, {'o', 'n', 'e', '\r', '\n', 0xC3, 0xA9, '\n', 'l', 'a', 's', 't'});
    KVFile text(PathOf(textPath), KVFile::modeRead);
    KVString line;
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_TRUE(line == u"one");
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_TRUE(line == u"\u00e9");
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_TRUE(line == u"last");
    EXPECT_FALSE(text.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    std::filesystem::path widePath = dir / "lines.bin";
    WriteFileBytes(widePath, Utf16Bytes(u"abcdef\nxy"));
    KVFile wide(PathOf(widePath), 0x80001);
    char16_t buffer[4];
    EXPECT_NE(wide.ReadString(buffer, 4), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_NE(wide.ReadString(buffer, 4), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"def");
    EXPECT_NE(wide.ReadString(buffer, 4), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"\n");
    EXPECT_NE(wide.ReadString(buffer, 4), nullptr);
    EXPECT_EQ(std::u16string(buffer), u"xy");
    EXPECT_EQ(wide.ReadString(buffer, 4), nullptr);
}
