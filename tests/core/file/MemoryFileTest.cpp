// The memory file: fixed and growing blocks, seeking, the gap after the end and direct access.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/core/file/ArchiveTestSupport.h"

using kvtest::Bytes;

TEST(MemoryFile, AFixedBlockIsReadAndCannotGrow)
{
    uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    KVMemoryFile file(block, sizeof block, false, 0);
    EXPECT_EQ(file.GetLength(), 10u);
    uint8_t out[16] = {};
    EXPECT_EQ(file.Read(out, sizeof out), 10u);
    EXPECT_EQ(out[9], 9);
    EXPECT_EQ(file.Read(out, 1), 0u);
    // Rewriting inside the block works; an 11th byte needs growth, which a fixed block refuses.
    file.Seek(0, KVFile::begin);
    file.Write(out, 10);
    uint8_t extra = 0;
    try {
        file.Write(&extra, 1);
        FAIL() << "no exception";
    } catch (KVException* e) {
        KVCaughtException guard(e);
        EXPECT_EQ(e, GetMemoryException());
    }
}

TEST(MemoryFile, GrowsByWholeStepsOnceEveryStep)
{
    class CountingFile : public KVMemoryFile {
    public:
        CountingFile() : KVMemoryFile(1024) {}
        int reallocations = 0;

    protected:
        uint8_t* Alloc(size_t bytes) override
        {
            ++reallocations;
            return KVMemoryFile::Alloc(bytes);
        }
        uint8_t* Realloc(uint8_t* buffer, size_t bytes) override
        {
            ++reallocations;
            return KVMemoryFile::Realloc(buffer, bytes);
        }
    };
    CountingFile file;
    for (int i = 0; i < 3 * 1024; ++i) {
        uint8_t byte = static_cast<uint8_t>(i);
        file.Write(&byte, 1);
    }
    EXPECT_EQ(file.reallocations, 3);
    EXPECT_EQ(file.GetBufferSize(), 3072u);
    uint8_t byte = 0;
    file.Write(&byte, 1);
    EXPECT_EQ(file.reallocations, 4);
    EXPECT_EQ(file.GetBufferSize(), 4096u);
}

TEST(MemoryFile, SeekingAndTheGapBeyondTheEnd)
{
    KVMemoryFile file(16);
    uint8_t ab[2] = {'a', 'b'};
    file.Write(ab, 2);
    EXPECT_EQ(kvtest::FileCause([&] { file.Seek(-5, KVFile::begin); }), KVFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(file.Seek(0, 7), KVFile::kSeekFailed);
    // Beyond the end: allowed, and a write there extends the length; the gap reads as zeros.
    EXPECT_EQ(file.Seek(20, KVFile::begin), 20u);
    EXPECT_EQ(file.GetLength(), 2u);
    file.Write(ab, 2);
    EXPECT_EQ(file.GetLength(), 22u);
    Bytes expected(22, 0);
    expected[0] = expected[20] = 'a';
    expected[1] = expected[21] = 'b';
    EXPECT_EQ(kvtest::ContentsOf(file), expected);

    // A shrunk and regrown length shows zeros, not the old bytes.
    file.SetLength(1);
    EXPECT_EQ(file.GetPosition(), 1u);
    file.SetLength(3);
    EXPECT_EQ(kvtest::ContentsOf(file), (Bytes{'a', 0, 0}));
}

TEST(MemoryFile, DetachHandsTheBlockOver)
{
    KVMemoryFile file(64);
    uint8_t bytes[3] = {7, 8, 9};
    file.Write(bytes, 3);
    uint8_t* block = file.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[2], 9);
    std::free(block);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write(bytes, 1);
    EXPECT_EQ(file.GetLength(), 1u);
}

TEST(MemoryFile, ACallersBlockIsNeverReallocated)
{
    uint8_t block[4] = {};
    KVMemoryFile file(block, sizeof block, false, 4);   // written into, may grow
    EXPECT_EQ(file.GetLength(), 0u);
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    file.Write(bytes, 4);
    file.Write(bytes + 4, 2);
    EXPECT_EQ(block[3], 4);   // filled before the file moved to a block of its own
    EXPECT_EQ(kvtest::ContentsOf(file), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(MemoryFile, DirectBufferAccess)
{
    KVMemoryFile file(8);
    EXPECT_EQ(file.GetBufferPtr(KVFile::bufferCheck, 0, nullptr, nullptr), 1u);
    void* start = nullptr;
    void* end = nullptr;
    EXPECT_EQ(file.GetBufferPtr(KVFile::bufferWrite, 5, &start, &end), 5u);
    std::memcpy(start, "hello", 5);
    file.GetBufferPtr(KVFile::bufferCommit, 5, nullptr, nullptr);
    EXPECT_EQ(file.GetLength(), 5u);
    file.Seek(1, KVFile::begin);
    EXPECT_EQ(file.GetBufferPtr(KVFile::bufferRead, 100, &start, &end), 4u);
    EXPECT_EQ(std::memcmp(start, "ello", 4), 0);
    EXPECT_EQ(file.GetPosition(), 5u);
    file.Seek(50, KVFile::begin);
    EXPECT_EQ(file.GetBufferPtr(KVFile::bufferRead, 10, &start, &end), 0u);
}
