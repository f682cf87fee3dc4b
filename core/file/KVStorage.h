// The block-structured storage file: named streams stored as chains of 4096-byte blocks.
#pragma once

#include <cstdint>
#include <memory>

#include "core/file/KVFile.h"
#include "core/file/KVStorageContents.h"

class KVStorageStream;

class KVStorage : public KVFile {
    KV_DECLARE_RUNTIME_CLASS(KVStorage)
public:
    static constexpr uint32_t kBlockSize = 4096;
    static constexpr uint32_t kHeaderSize = 24;
    static constexpr uint32_t kPayloadSize = kBlockSize - 40;
    static constexpr uint32_t kVersion = 0x00010001;

    KVStorage();
    // Closes an open file; errors are swallowed.
    ~KVStorage() override;

    // Opens or creates the storage; failures go to `error` (cause, error number, path).
    bool Open(const KVString& path, uint32_t openFlags, KVFileException* error = nullptr) override;
    // Writes the directory (unless read-only) and every open stream back, then closes the file.
    void Close() override;
    // Writes the open streams back, drops the directory unwritten and closes without throwing.
    int Abort() override;

    // The underlying file, for the block routines.
    uint64_t GetPosition() const override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, int origin) override;
    void Flush() override;

    bool HasStream(const KVString& name) const;
    // The opened stream record, or null (the reason, if any, in `error`).
    KVStorageStream* CreateStream(const KVString& name, uint32_t openFlags, KVFileException* error = nullptr);
    bool DeleteStream(const KVString& name, KVFileException* error = nullptr);

    bool IsReadOnly() const { return m_readOnly; }
    // The directory's entries, "Contents" first.
    int GetStreamCount() const;
    KVString GetStreamName(int index) const;

    // ---- for the stream records ----
    uint64_t GetBlockCount() const;
    KVStorageBlockHeader ReadBlockHeader(uint32_t block, const KVString& streamName);
    void ReadBlockPayload(uint32_t block, uint8_t* payload, const KVString& streamName);
    void WriteBlockHeader(const KVStorageBlockHeader& header);
    void WriteBlock(const KVStorageBlockHeader& header, const uint8_t* payload);
    // A block for a growing chain: the most recently freed one, else a zeroed block at the end.
    uint32_t TakeNewBlock();
    void FreeBlock(uint32_t block) { m_contents->m_freeBlocks.push_back(block); }
    // Rewrites the directory stream, unless it is open at the moment.
    void WriteDirectory();

private:
    [[noreturn]] void Fail(int cause, int osError = 0) const;
    void CheckFile() const;
    bool CheckHeader();
    void LoadDirectory();
    void Format();
    void WriteHeaderBlock(bool wholeBlock);
    void CloseStreamRecords(bool swallowErrors);
    void Reset();

    bool m_readOnly = false;
    uint8_t m_header[kHeaderSize] = {};
    std::unique_ptr<KVStorageContents> m_contents;
    uint64_t m_blocksTakenFromFreeList = 0;
};
