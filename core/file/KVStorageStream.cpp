// KVStorageStream: the chain of one stream, its current block and reading and writing through it.
#include "core/file/KVStorageStream.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "core/file/KVFile.h"
#include "core/file/KVLittleEndian.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"

namespace {

constexpr uint32_t kBlockMagic = 0x4B565354;   // the bytes "TSVK"
constexpr uint32_t kPayload = KVStorage::kPayloadSize;

} // namespace

KVStorageBlockHeader KVStorageBlockHeader::Make(uint32_t streamId, uint32_t block, uint32_t previous, uint32_t length)
{
    KVStorageBlockHeader header;
    header.m_magic = kBlockMagic;
    header.m_version = KVStorage::kVersion;
    header.m_headerSize = kSize;
    header.m_length = length;
    header.m_streamId = streamId;
    header.m_blockSize = KVStorage::kBlockSize;
    header.m_payloadSize = kPayload;
    header.m_previous = previous;
    header.m_block = block;
    header.m_next = 0;
    return header;
}

KVStorageBlockHeader KVStorageBlockHeader::Parse(const uint8_t* bytes)
{
    KVStorageBlockHeader header;
    uint32_t* fields[] = {&header.m_magic, &header.m_version, &header.m_headerSize, &header.m_length,
                          &header.m_streamId, &header.m_blockSize, &header.m_payloadSize,
                          &header.m_previous, &header.m_block, &header.m_next};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = KVGetU32(bytes + 4 * i);
    return header;
}

void KVStorageBlockHeader::Store(uint8_t* bytes) const
{
    const uint32_t fields[] = {m_magic, m_version, m_headerSize, m_length, m_streamId,
                               m_blockSize, m_payloadSize, m_previous, m_block, m_next};
    for (size_t i = 0; i < std::size(fields); ++i)
        KVPutU32(bytes + 4 * i, fields[i]);
}

bool KVStorageBlockHeader::IsValid() const
{
    // The payload is always read with the fixed size, so the sizes must be the fixed ones.
    return m_magic == kBlockMagic && m_version == KVStorage::kVersion && m_headerSize == kSize &&
           m_blockSize == m_payloadSize + kSize && m_payloadSize == kPayload;
}

KVStorageStream::KVStorageStream(KVStorage* storage, const KVString& name) : m_storage(storage), m_name(name) {}

KVStorageStream::~KVStorageStream()
{
    if (m_streamFile)
        m_streamFile->ForgetRecord();
}

void KVStorageStream::Fail(int cause) const
{
    ThrowFileException(cause, 0, m_name);
}

void KVStorageStream::CheckOpen() const
{
    if (!m_open)
        Fail(KVFileException::streamNotOpen);
}

bool KVStorageStream::IsWritable() const
{
    return (m_openFlags & (KVFile::modeWrite | KVFile::modeReadWrite)) != 0;
}

std::vector<uint32_t> KVStorageStream::GetBlocks() const
{
    std::vector<uint32_t> blocks;
    blocks.reserve(m_chain.size());
    for (const KVStorageBlockHeader& header : m_chain)
        blocks.push_back(header.m_block);
    return blocks;
}

void KVStorageStream::Create(uint32_t streamId, uint32_t openFlags)
{
    uint32_t block = m_storage->TakeNewBlock();
    KVStorageBlockHeader header = KVStorageBlockHeader::Make(streamId, block, 0, 0);
    m_storage->WriteBlockHeader(header);
    m_chain.assign(1, header);
    m_payload = std::make_unique<uint8_t[]>(kPayload);
    m_current = 0;
    m_dirty = false;
    m_openFlags = openFlags;
    m_streamId = streamId;
    m_position = 0;
    m_length = 0;
    m_open = true;
}

void KVStorageStream::LoadChain(uint32_t firstBlock)
{
    m_chain.clear();
    uint64_t blockCount = m_storage->GetBlockCount();
    std::vector<KVStorageBlockHeader> chain;
    std::unordered_set<uint32_t> seen;
    uint32_t block = firstBlock;
    // A chain never holds the header block, a block beyond the file or a block twice.
    for (;;) {
        if (block == 0 || block >= blockCount || !seen.insert(block).second)
            Fail(KVFileException::damagedStream);
        KVStorageBlockHeader header = m_storage->ReadBlockHeader(block, m_name);
        if (!header.IsValid())
            Fail(KVFileException::damagedStream);
        if (!chain.empty() && header.m_streamId != chain.front().m_streamId)
            Fail(KVFileException::foreignBlock);
        // Later writes go to where the header was found.
        header.m_block = block;
        if (!chain.empty())
            header.m_previous = chain.back().m_block;
        chain.push_back(header);
        if (header.m_next == 0)
            break;
        block = header.m_next;
    }
    m_chain = std::move(chain);
    m_streamId = m_chain.front().m_streamId;
    m_length = m_chain.front().m_length;
}

void KVStorageStream::Reopen(uint32_t openFlags)
{
    if (m_open)
        Fail(KVFileException::streamAlreadyOpen);
    if (m_chain.empty())
        Fail(KVFileException::damagedStream);
    auto payload = std::make_unique<uint8_t[]>(kPayload);
    m_storage->ReadBlockPayload(m_chain.front().m_block, payload.get(), m_name);
    m_payload = std::move(payload);
    m_current = 0;
    m_dirty = false;
    m_openFlags = openFlags;
    m_streamId = m_chain.front().m_streamId;
    m_length = m_chain.front().m_length;
    m_position = 0;
    m_open = true;
    if ((openFlags & KVFile::modeCreate) && !(openFlags & KVFile::modeNoTruncate)) {
        for (size_t i = m_chain.size(); i-- > 1;)
            m_storage->FreeBlock(m_chain[i].m_block);
        m_chain.resize(1);
        m_chain.front().m_next = 0;
        m_storage->WriteBlockHeader(m_chain.front());
        m_storage->WriteDirectory();
        m_length = 0;
    }
}

void KVStorageStream::WriteBack()
{
    if (m_dirty && m_current < m_chain.size())
        m_storage->WriteBlock(m_chain[m_current], m_payload.get());
    m_dirty = false;
}

bool KVStorageStream::MoveToBlock(size_t k, bool append)
{
    if (k == m_current)
        return true;
    if (k >= m_chain.size() && !append)
        return false;
    WriteBack();
    if (k < m_chain.size()) {
        m_storage->ReadBlockPayload(m_chain[k].m_block, m_payload.get(), m_name);
        m_current = k;
        return true;
    }
    while (m_chain.size() <= k) {
        uint32_t block = m_storage->TakeNewBlock();
        KVStorageBlockHeader& last = m_chain.back();
        last.m_next = block;
        m_storage->WriteBlockHeader(last);
        KVStorageBlockHeader header =
            KVStorageBlockHeader::Make(m_streamId, block, last.m_block, KVStorageBlockHeader::kNoLength);
        m_storage->WriteBlockHeader(header);
        m_chain.push_back(header);
    }
    std::memset(m_payload.get(), 0, kPayload);
    m_current = k;
    return true;
}

size_t KVStorageStream::Read(void* buffer, size_t count)
{
    CheckOpen();
    if (!(m_openFlags & (KVFile::modeRead | KVFile::modeReadWrite)))
        Fail(KVFileException::streamNotReadable);
    if (m_position > m_length)
        Fail(KVFileException::endOfFile);
    size_t total = std::min<size_t>(count, m_length - m_position);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < total) {
        size_t k = m_position / kPayload;
        size_t offset = m_position % kPayload;
        // A length beyond the chain's blocks is a damaged stream, not a reason to grow it.
        if (!MoveToBlock(k, false))
            Fail(KVFileException::damagedStream);
        size_t piece = std::min<size_t>(total - done, kPayload - offset);
        std::memcpy(out + done, m_payload.get() + offset, piece);
        done += piece;
        m_position += static_cast<uint32_t>(piece);
    }
    return done;
}

void KVStorageStream::Write(const void* buffer, size_t count)
{
    CheckOpen();
    if (!IsWritable())
        Fail(KVFileException::streamNotWritable);
    if (count > UINT32_MAX - m_position)
        Fail(KVFileException::diskFull);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        size_t k = m_position / kPayload;
        size_t offset = m_position % kPayload;
        MoveToBlock(k, true);
        size_t piece = std::min<size_t>(count - done, kPayload - offset);
        std::memcpy(m_payload.get() + offset, in + done, piece);
        m_dirty = true;
        done += piece;
        m_position += static_cast<uint32_t>(piece);
        m_length = std::max(m_length, m_position);
    }
}

uint32_t KVStorageStream::Seek(int64_t offset, int origin)
{
    CheckOpen();
    int64_t base = origin == KVFile::current ? m_position : origin == KVFile::end ? m_length : 0;
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        target = offset < 0 ? 0 : INT64_MAX;
    if (target > static_cast<int64_t>(UINT32_MAX))
        Fail(KVFileException::badSeek);
    m_position = static_cast<uint32_t>(target);
    // A writable stream grows to the new position; a read-only one only remembers it.
    if (IsWritable())
        MoveToBlock(m_position / kPayload, true);
    return m_position;
}

void KVStorageStream::Flush()
{
    CheckOpen();
    WriteBack();
    m_storage->Flush();
}

void KVStorageStream::Close()
{
    if (!m_open)
        return;
    m_open = false;
    WriteBack();
    if (!m_chain.empty()) {
        m_chain.front().m_length = m_length;
        m_storage->WriteBlockHeader(m_chain.front());
    }
    m_payload.reset();
    m_current = SIZE_MAX;
}
