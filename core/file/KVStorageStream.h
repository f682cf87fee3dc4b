// The open state of one stream of a storage file: its chain of blocks and the current block.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/string/KVString.h"

class KVStorage;
class KVStreamFile;

// The 40-byte header in front of every block but the header block.
struct KVStorageBlockHeader {
    static constexpr uint32_t kSize = 40;
    static constexpr uint32_t kNoLength = 0xFFFFFFFF;

    uint32_t m_magic = 0;
    uint32_t m_version = 0;
    uint32_t m_headerSize = 0;
    uint32_t m_length = 0;        // the stream length, in the first block of a chain
    uint32_t m_streamId = 0;
    uint32_t m_blockSize = 0;
    uint32_t m_payloadSize = 0;
    uint32_t m_previous = 0;
    uint32_t m_block = 0;
    uint32_t m_next = 0;

    static KVStorageBlockHeader Make(uint32_t streamId, uint32_t block, uint32_t previous, uint32_t length);
    static KVStorageBlockHeader Parse(const uint8_t* bytes);
    void Store(uint8_t* bytes) const;
    bool IsValid() const;
};

class KVStorageStream {
public:
    KVStorageStream(KVStorage* storage, const KVString& name);
    KVStorageStream(const KVStorageStream&) = delete;
    KVStorageStream& operator=(const KVStorageStream&) = delete;
    // Lets go of an attached stream file; writes nothing.
    ~KVStorageStream();

    // A new stream of one empty block, opened with these flags.
    void Create(uint32_t streamId, uint32_t openFlags);
    // Reads the chain's headers from its first block (file exceptions 15 and 17).
    void LoadChain(uint32_t firstBlock);
    // Opens the record with new flags: 18 when it is open; 0x1000 without 0x2000 truncates.
    void Reopen(uint32_t openFlags);

    bool IsOpen() const { return m_open; }
    uint32_t GetPosition() const { return m_position; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetFirstBlock() const { return m_chain.empty() ? 0 : m_chain.front().m_block; }
    const KVString& GetName() const { return m_name; }
    // The chain's block numbers in chain order.
    std::vector<uint32_t> GetBlocks() const;

    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    uint32_t Seek(int64_t offset, int origin);
    void Flush();
    // Writes the current block and the first block's header (with the length) back.
    void Close();

    KVStreamFile* m_streamFile = nullptr;   // the stream file working on this record, if any

private:
    [[noreturn]] void Fail(int cause) const;
    void CheckOpen() const;
    bool IsWritable() const;
    // Makes chain block k current; with `append` the chain grows to reach it. False when k lies
    // beyond the chain and may not be appended.
    bool MoveToBlock(size_t k, bool append);
    void WriteBack();

    KVStorage* m_storage;
    KVString m_name;
    std::vector<KVStorageBlockHeader> m_chain;
    std::unique_ptr<uint8_t[]> m_payload;   // the current block's payload
    bool m_dirty = false;
    size_t m_current = SIZE_MAX;            // none
    bool m_open = false;
    uint32_t m_openFlags = 0;
    uint32_t m_streamId = 0;
    uint32_t m_position = 0;
    uint32_t m_length = 0;
};
