// The storage file: its layout, streams, block reuse, directory and the way it opens.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "core/file/KVStreamFile.h"
#include "tests/core/file/StorageTestSupport.h"
#include "tests/support/TempDir.h"

using namespace kvtest;

namespace {

constexpr uint32_t kCreateWrite = KVFile::modeCreate | KVFile::modeWrite;                     // 0x1002
constexpr uint32_t kCreateReadWrite = KVFile::modeCreate | KVFile::modeReadWrite;             // 0x1004
constexpr uint32_t kKeepReadWrite = KVFile::modeReadWrite | KVFile::modeNoTruncate;          // 0x2004
constexpr uint32_t kPayload = KVStorage::kPayloadSize;

Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 8));
    return bytes;
}

class Storage : public ::testing::Test {
protected:
    KVString Path() const { return PathOf(m_dir / "file.kvos"); }
    std::filesystem::path FsPath() const { return m_dir / "file.kvos"; }

    void OpenNew(KVStorage& storage)
    {
        KVFileException error;
        ASSERT_TRUE(storage.Open(Path(), kCreateReadWrite, &error)) << error.m_cause;
    }

    // Writes `bytes` as a whole new stream and closes it; returns its blocks.
    std::vector<uint32_t> WriteStream(KVStorage& storage, const char16_t* name, const Bytes& bytes)
    {
        KVStreamFile file;
        EXPECT_TRUE(file.OpenStream(&storage, name, kCreateReadWrite));
        file.Write(bytes.data(), bytes.size());
        file.Close();
        KVStorageStream* record = storage.CreateStream(name, KVFile::modeRead);
        EXPECT_NE(record, nullptr);
        std::vector<uint32_t> blocks = record ? record->GetBlocks() : std::vector<uint32_t>{};
        if (record)
            record->Close();
        return blocks;
    }

    Bytes ReadStream(KVStorage& storage, const char16_t* name)
    {
        KVStreamFile file;
        if (!file.OpenStream(&storage, name, KVFile::modeRead))
            return {};
        Bytes bytes(static_cast<size_t>(file.GetLength()));
        EXPECT_EQ(file.Read(bytes.data(), bytes.size()), bytes.size());
        file.Close();
        return bytes;
    }

    TempDir m_dir;
};

} // namespace

TEST_F(Storage, ANewStorageIsTwoBlocksWithA158ByteDirectory)
{
    {
        KVStorage storage;
        OpenNew(storage);
        EXPECT_TRUE(storage.HasStream(u"Contents"));
        storage.Close();
    }
    const Bytes header = Concat({{'H', 'S', 'V', 'K'}, U32(0x00010001), U32(24), U32(4096), U32(1), U32(1)});
    const Bytes directory = Concat({U32(1), U32(1), DirectoryEntry(u"Contents", 1), U16(0)});
    ASSERT_EQ(directory.size(), 158u);
    const Bytes expected = Concat({PadTo(header, 4096), PadTo(Concat({BlockHeader(158, 0, 0, 1, 0), directory}), 4096)});
    EXPECT_EQ(ReadFileBytes(FsPath()), expected);
}

TEST_F(Storage, StreamsRoundTripThroughAnArchive)
{
    const Bytes blob = Pattern(3 * kPayload + 100, 3);
    {
        KVStorage storage;
        OpenNew(storage);
        KVArchive ar(&storage, KVArchive::modeStore);
        ASSERT_NE(ar.OpenStream(u"KVVersion", kCreateWrite), nullptr);
        ar.WriteDWord(2);
        ar.WriteString(KVString(u"kvos"));
        ar.CloseStream();
        ASSERT_NE(ar.OpenStream(u"KVPresentation", kCreateWrite), nullptr);
        ar.Write(blob.data(), blob.size());
        ar.Close();
        storage.Close();
    }
    KVStorage storage;
    ASSERT_TRUE(storage.Open(Path(), KVFile::modeRead));
    EXPECT_TRUE(storage.IsReadOnly());
    ASSERT_EQ(storage.GetStreamCount(), 3);
    EXPECT_TRUE(storage.GetStreamName(1) == u"KVVersion");
    EXPECT_TRUE(storage.GetStreamName(2) == u"KVPresentation");
    EXPECT_FALSE(storage.HasStream(u"kvversion"));
    KVArchive ar(&storage, KVArchive::modeLoad);
    ASSERT_NE(ar.OpenStream(u"KVVersion", KVFile::modeRead), nullptr);
    EXPECT_EQ(ar.ReadDWord(), 2u);
    EXPECT_TRUE(ar.ReadString() == u"kvos");
    EXPECT_EQ(ar.OpenStream(u"Missing", KVFile::modeRead), nullptr);
    ASSERT_NE(ar.OpenStream(u"KVPresentation", KVFile::modeRead), nullptr);
    Bytes back(blob.size() + 10);
    EXPECT_EQ(ar.Read(back.data(), back.size()), blob.size());
    back.resize(blob.size());
    EXPECT_EQ(back, blob);
}

TEST_F(Storage, FreedBlocksAreReusedMostRecentlyFreedFirst)
{
    KVStorage storage;
    OpenNew(storage);
    std::vector<uint32_t> a = WriteStream(storage, u"A", Pattern(2 * kPayload + 1, 1));
    std::vector<uint32_t> b = WriteStream(storage, u"B", Pattern(10, 2));
    ASSERT_EQ(a, (std::vector<uint32_t>{2, 3, 4}));
    ASSERT_EQ(b, (std::vector<uint32_t>{5}));
    uint64_t length = std::filesystem::file_size(FsPath());

    ASSERT_TRUE(storage.DeleteStream(u"A"));
    EXPECT_FALSE(storage.HasStream(u"A"));
    // The chain went onto the free list last block first, so its first block comes back first.
    std::vector<uint32_t> c = WriteStream(storage, u"C", Pattern(3 * kPayload, 3));
    EXPECT_EQ(c, (std::vector<uint32_t>{2, 3, 4}));
    EXPECT_EQ(std::filesystem::file_size(FsPath()), length);
    storage.Close();

    KVStorage again;
    ASSERT_TRUE(again.Open(Path(), KVFile::modeRead));
    EXPECT_EQ(ReadStream(again, u"C"), Pattern(3 * kPayload, 3));
    EXPECT_EQ(ReadStream(again, u"B"), Pattern(10, 2));
}

TEST_F(Storage, CreatingWithoutKeepTruncatesToTheFirstBlock)
{
    KVStorage storage;
    OpenNew(storage);
    std::vector<uint32_t> a = WriteStream(storage, u"A", Pattern(2 * kPayload, 1));
    ASSERT_EQ(a.size(), 2u);

    KVStorageStream* kept = storage.CreateStream(u"A", KVFile::modeCreate | KVFile::modeNoTruncate | KVFile::modeRead);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetLength(), 2 * kPayload);
    kept->Close();

    KVStorageStream* truncated = storage.CreateStream(u"A", kCreateWrite);
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->GetLength(), 0u);
    EXPECT_EQ(truncated->GetBlocks(), (std::vector<uint32_t>{a[0]}));
    truncated->Close();
    // The freed second block is the next one taken.
    EXPECT_EQ(WriteStream(storage, u"B", Pattern(5, 5)), (std::vector<uint32_t>{a[1]}));
    EXPECT_TRUE(ReadStream(storage, u"A").empty());
}

TEST_F(Storage, NamesUpTo63CharactersAreAccepted)
{
    KVStorage storage;
    OpenNew(storage);
    KVString name63(u'n', 63);
    KVString name64(u'n', 64);
    KVFileException error;
    KVStorageStream* record = storage.CreateStream(name63, kCreateWrite, &error);
    ASSERT_NE(record, nullptr);
    record->Close();
    EXPECT_EQ(storage.CreateStream(name64, kCreateWrite, &error), nullptr);
    EXPECT_TRUE(storage.HasStream(name63));
    EXPECT_FALSE(storage.HasStream(name64));
    EXPECT_FALSE(storage.DeleteStream(name64));
    storage.Close();

    // The stored name fills 63 units and its terminator.
    Bytes file = ReadFileBytes(FsPath());
    Bytes entry(file.begin() + 4096 + 40 + 8 + 148, file.begin() + 4096 + 40 + 8 + 2 * 148);
    EXPECT_EQ(entry, DirectoryEntry(std::u16string(63, u'n'), 2));
}

TEST_F(Storage, OpenStreamErrors)
{
    KVStorage storage;
    OpenNew(storage);
    WriteStream(storage, u"S", Pattern(100, 1));

    KVFileException error;
    KVStorageStream* open = storage.CreateStream(u"S", KVFile::modeWrite, &error);
    ASSERT_NE(open, nullptr);
    // 18: opening or deleting an open stream.
    EXPECT_EQ(storage.CreateStream(u"S", KVFile::modeRead, &error), nullptr);
    EXPECT_EQ(error.m_cause, KVFileException::streamAlreadyOpen);
    EXPECT_FALSE(storage.DeleteStream(u"S", &error));
    EXPECT_EQ(error.m_cause, KVFileException::streamAlreadyOpen);
    // 19: reading a stream opened for writing only.
    uint8_t byte = 0;
    EXPECT_EQ(FileCause([&] { open->Read(&byte, 1); }), KVFileException::streamNotReadable);
    open->Close();
    // 22: a closed stream.
    EXPECT_EQ(FileCause([&] { open->Read(&byte, 1); }), KVFileException::streamNotOpen);
    KVStreamFile closedFile;
    EXPECT_EQ(FileCause([&] { closedFile.Write(&byte, 1); }), KVFileException::streamNotOpen);

    KVStreamFile reader;
    ASSERT_TRUE(reader.OpenStream(&storage, u"S", KVFile::modeRead));
    // 20: writing a stream opened for reading only.
    EXPECT_EQ(FileCause([&] { reader.Write(&byte, 1); }), KVFileException::streamNotWritable);
    // 23: a position beyond the length; at the length a read returns nothing.
    reader.Seek(100, KVFile::begin);
    EXPECT_EQ(reader.Read(&byte, 1), 0u);
    reader.Seek(101, KVFile::begin);
    EXPECT_EQ(FileCause([&] { reader.Read(&byte, 1); }), KVFileException::endOfFile);
    // Seeking a read-only stream far beyond its chain does not grow the file.
    uint64_t length = std::filesystem::file_size(FsPath());
    reader.Seek(50 * kPayload, KVFile::begin);
    EXPECT_EQ(std::filesystem::file_size(FsPath()), length);
    reader.Close();

    // 21: no file.
    storage.Close();
    EXPECT_FALSE(storage.DeleteStream(u"S", &error));
    EXPECT_EQ(error.m_cause, KVFileException::noStorageFile);
    EXPECT_EQ(storage.CreateStream(u"S", KVFile::modeRead), nullptr);
}

TEST_F(Storage, TheDirectoryStreamIsNeverDeleted)
{
    KVStorage storage;
    OpenNew(storage);
    EXPECT_FALSE(storage.DeleteStream(u"Contents"));
    storage.Close();
    KVStorage again;
    EXPECT_TRUE(again.Open(Path(), KVFile::modeRead));
}

TEST_F(Storage, OpeningChecksTheHeader)
{
    {
        KVStorage storage;
        OpenNew(storage);
        storage.Close();
    }
    const Bytes good = ReadFileBytes(FsPath());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes noBlockMagic = good;
    noBlockMagic[4096] = 'X';
    Bytes badDirectoryBlock = good;
    badDirectoryBlock[20] = 9;
    const Case cases[] = {
        {"shorter than the header", Bytes(good.begin(), good.begin() + 20)},
        {"one block only", Bytes(good.begin(), good.begin() + 4096)},
        {"wrong header magic", badMagic},
        {"directory block without the block magic", noBlockMagic},
        {"directory block beyond the file", badDirectoryBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(FsPath(), c.bytes);
        KVStorage storage;
        KVFileException error;
        EXPECT_FALSE(storage.Open(Path(), KVFile::modeRead, &error));
        EXPECT_EQ(error.m_cause, KVFileException::badStorageFile);
        EXPECT_TRUE(error.m_fileName == Path());
        EXPECT_FALSE(storage.IsOpen());
    }
}

TEST_F(Storage, MissingFiles)
{
    KVStorage storage;
    KVFileException error;
    // A missing file asked for reading fails without an error.
    EXPECT_FALSE(storage.Open(Path(), KVFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, KVFileException::none);
    EXPECT_FALSE(storage.Open(PathOf(m_dir / "no" / "such.kvos"), kCreateReadWrite, &error));
    EXPECT_EQ(error.m_cause, KVFileException::fileNotFound);
    EXPECT_EQ(error.m_osError, 2);
}

TEST_F(Storage, DamagedChainsGiveClearErrors)
{
    std::vector<uint32_t> blocks;
    {
        KVStorage storage;
        OpenNew(storage);
        blocks = WriteStream(storage, u"S", Pattern(3 * kPayload, 1));
        WriteStream(storage, u"T", Pattern(10, 2));
        storage.Close();
    }
    ASSERT_EQ(blocks, (std::vector<uint32_t>{2, 3, 4}));
    const Bytes good = ReadFileBytes(FsPath());
    auto withField = [&](uint32_t block, size_t field, uint32_t value) {
        Bytes bytes = good;
        Bytes v = U32(value);
        std::copy(v.begin(), v.end(), bytes.begin() + block * 4096 + field);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        int openCause;   // of CreateStream
    };
    const size_t entryOfS = 4096 + 40 + 8 + 148;
    Bytes firstBlockIsHeader = good;
    std::fill_n(firstBlockIsHeader.begin() + entryOfS + 140, 4, 0);
    const Case cases[] = {
        {"second block without the magic", withField(3, 0, 0), KVFileException::damagedStream},
        {"second block of another stream", withField(3, 16, 7), KVFileException::foreignBlock},
        {"a chain that loops", withField(4, 36, 2), KVFileException::damagedStream},
        {"next block beyond the file", withField(3, 36, 999), KVFileException::damagedStream},
        {"first block is the header block", firstBlockIsHeader, KVFileException::damagedStream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(FsPath(), c.bytes);
        KVStorage storage;
        ASSERT_TRUE(storage.Open(Path(), KVFile::modeRead));
        KVFileException error;
        EXPECT_EQ(storage.CreateStream(u"S", KVFile::modeRead, &error), nullptr);
        EXPECT_EQ(error.m_cause, c.openCause);
        EXPECT_TRUE(error.m_fileName == u"S");
        // The other stream is still readable.
        EXPECT_EQ(ReadStream(storage, u"T"), Pattern(10, 2));
    }

    // A length beyond what the chain holds is found when reading, without growing the file.
    WriteFileBytes(FsPath(), withField(2, 12, 10 * kPayload));
    KVStorage storage;
    ASSERT_TRUE(storage.Open(Path(), KVFile::modeRead | KVFile::modeWrite | KVFile::modeNoTruncate));
    KVStreamFile file;
    ASSERT_TRUE(file.OpenStream(&storage, u"S", KVFile::modeRead));
    Bytes bytes(10 * kPayload);
    EXPECT_EQ(FileCause([&] { file.Read(bytes.data(), bytes.size()); }), KVFileException::damagedStream);
    EXPECT_EQ(std::filesystem::file_size(FsPath()), good.size());
}

TEST_F(Storage, DamagedDirectoriesGiveClearErrors)
{
    {
        KVStorage storage;
        OpenNew(storage);
        storage.Close();
    }
    const Bytes good = ReadFileBytes(FsPath());
    // Offsets from the start of the directory's block.
    auto withDirectoryField = [&](size_t offset, const Bytes& value) {
        Bytes bytes = good;
        std::copy(value.begin(), value.end(), bytes.begin() + 4096 + offset);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"entry count far beyond the data", withDirectoryField(40 + 4, U32(0x10000000)), KVFileException::badStorageFile},
        {"no entries", withDirectoryField(40 + 4, {0, 0, 0, 0, 0, 0}), KVFileException::noDirectory},
        {"unknown version", withDirectoryField(40, U32(2)), KVFileException::badStorageFile},
        {"free list far beyond the data", withDirectoryField(40 + 156, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         KVFileException::badStorageFile},
        {"directory chain loops onto itself", withDirectoryField(36, U32(1)), KVFileException::damagedStream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(FsPath(), c.bytes);
        KVStorage storage;
        KVFileException error;
        EXPECT_FALSE(storage.Open(Path(), KVFile::modeRead, &error));
        EXPECT_EQ(error.m_cause, c.cause);
    }
}

TEST_F(Storage, NoBlockIsHandedOutOfAFileThatIsNotWholeBlocks)
{
    {
        KVStorage storage;
        OpenNew(storage);
        storage.Close();
    }
    Bytes bytes = ReadFileBytes(FsPath());
    bytes.resize(bytes.size() + 100, 0);
    WriteFileBytes(FsPath(), bytes);
    {
        KVStorage storage;
        ASSERT_TRUE(storage.Open(Path(), kKeepReadWrite));
        KVFileException error;
        EXPECT_EQ(storage.CreateStream(u"S", kCreateWrite, &error), nullptr);
        EXPECT_EQ(error.m_cause, KVFileException::badStorageFile);
        storage.Close();
    }
    // The header block is untouched and the file still opens.
    Bytes after = ReadFileBytes(FsPath());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 4096, after.begin()));
    KVStorage storage;
    EXPECT_TRUE(storage.Open(Path(), KVFile::modeRead));
}

TEST_F(Storage, AFreeListNamingTheHeaderBlockIsRefused)
{
    {
        KVStorage storage;
        OpenNew(storage);
        WriteStream(storage, u"A", Pattern(10, 1));
        ASSERT_TRUE(storage.DeleteStream(u"A"));
        storage.Close();
    }
    // The free list holds block 2; point it at block 0.
    PatchFile(FsPath(), 4096 + 40 + 8 + 148 + 2, U32(0));
    KVStorage storage;
    ASSERT_TRUE(storage.Open(Path(), kKeepReadWrite));
    KVFileException error;
    EXPECT_EQ(storage.CreateStream(u"B", kCreateWrite, &error), nullptr);
    EXPECT_EQ(error.m_cause, KVFileException::badStorageFile);
    storage.Abort();
    EXPECT_EQ(ReadFileBytes(FsPath())[0], 'H');
}

TEST_F(Storage, ADirectoryThatGrowsIntoAFreedBlockDoesNotListItAsFree)
{
    {
        KVStorage storage;
        OpenNew(storage);
        WriteStream(storage, u"big", Pattern(25 * kPayload, 1));
        for (int i = 0; i < 25; ++i)
            WriteStream(storage, KVString(u'a', i + 1), Pattern(1, 2));
        ASSERT_TRUE(storage.DeleteStream(u"big"));
        // The new entry takes a freed block, and the directory grows into another freed block.
        WriteStream(storage, u"b", Pattern(1, 3));
        // Leave without the final rewrite, as a crash would.
        storage.Abort();
    }
    {
        KVStorage storage;
        ASSERT_TRUE(storage.Open(Path(), kKeepReadWrite));
        WriteStream(storage, u"after", Pattern(kPayload + 5, 4));
        storage.Close();
    }
    KVStorage storage;
    ASSERT_TRUE(storage.Open(Path(), KVFile::modeRead));
    EXPECT_EQ(storage.GetStreamCount(), 1 + 25 + 1 + 1);
    EXPECT_EQ(ReadStream(storage, u"after"), Pattern(kPayload + 5, 4));
    EXPECT_EQ(ReadStream(storage, u"aaa"), Pattern(1, 2));
}

TEST_F(Storage, AReadOnlyStorageLeavesTheFileAlone)
{
    {
        KVStorage storage;
        OpenNew(storage);
        WriteStream(storage, u"S", Pattern(5000, 1));
        storage.Close();
    }
    const Bytes before = ReadFileBytes(FsPath());
    {
        KVStorage storage;
        ASSERT_TRUE(storage.Open(Path(), KVFile::modeRead));
        EXPECT_EQ(ReadStream(storage, u"S"), Pattern(5000, 1));
        KVFileException error;
        EXPECT_EQ(storage.CreateStream(u"New", kCreateWrite, &error), nullptr);
        storage.Close();
    }
    EXPECT_EQ(ReadFileBytes(FsPath()), before);
}

TEST_F(Storage, ShareModesKeepOtherOpenersOut)
{
    {
        KVStorage storage;
        OpenNew(storage);
        storage.Close();
    }
    constexpr uint32_t kReadDenyWrite = KVFile::modeRead | KVFile::shareDenyWrite;
    constexpr uint32_t kReadDenyNone = KVFile::modeRead | KVFile::shareDenyNone;
    {
        KVStorage first;
        ASSERT_TRUE(first.Open(Path(), kKeepReadWrite));   // no share flag: deny both
        KVStorage second;
        KVFileException error;
        EXPECT_FALSE(second.Open(Path(), kReadDenyWrite, &error));
        EXPECT_EQ(error.m_cause, KVFileException::sharingViolation);
        EXPECT_EQ(error.m_osError, 32);
    }
    {
        KVStorage first;
        KVStorage second;
        KVStorage third;
        ASSERT_TRUE(first.Open(Path(), kReadDenyWrite));
        EXPECT_TRUE(second.Open(Path(), kReadDenyWrite));
        EXPECT_TRUE(third.Open(Path(), kReadDenyNone));
        KVStorage writer;
        EXPECT_FALSE(writer.Open(Path(), kKeepReadWrite | KVFile::shareDenyWrite));
    }
}

TEST(StorageContents, IsRegisteredAsClass2007WithSchema1)
{
    RegisterStorageClasses();
    const KVRuntimeClass* record = FindRuntimeClassById(2007);
    ASSERT_EQ(record, KV_RUNTIME_CLASS(KVStorageContents));
    EXPECT_EQ(record->m_schema, 1u);
    EXPECT_EQ(KVStorage().GetClassID(), kKVNoClassId);
}
