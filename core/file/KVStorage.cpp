// KVStorage: opening, formatting and closing the storage file, its streams and its blocks.
#include "core/file/KVStorage.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file/KVArchive.h"
#include "core/file/KVLittleEndian.h"
#include "core/file/KVStorageStream.h"
#include "core/file/KVStreamFile.h"
#include "platform/system/SharedFile.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVStorage, KVFile)

namespace {

constexpr uint8_t kHeaderMagic[4] = {'H', 'S', 'V', 'K'};
constexpr uint8_t kBlockMagicBytes[4] = {'T', 'S', 'V', 'K'};
constexpr size_t kNextStreamIdOffset = 16;
constexpr size_t kDirectoryBlockOffset = 20;
constexpr char16_t kDirectoryName[] = u"Contents";

uint64_t BlockOffset(uint32_t block)
{
    return uint64_t{block} * KVStorage::kBlockSize;
}

// Copies a caught exception into the caller's record. False for an exception that is not a
// file or archive error, which the caller passes on.
bool Report(KVException* e, KVFileException* error, const KVString& path)
{
    if (auto* fileError = dynamic_cast<KVFileException*>(e)) {
        if (error) {
            error->m_cause = fileError->m_cause;
            error->m_osError = fileError->m_osError;
            error->m_fileName = fileError->m_fileName;
        }
        return true;
    }
    if (dynamic_cast<KVArchiveException*>(e)) {
        // The directory's data cannot be read: the file is not a sound storage.
        if (error) {
            error->m_cause = KVFileException::badStorageFile;
            error->m_osError = 0;
            error->m_fileName = path;
        }
        return true;
    }
    return false;
}

void SetError(KVFileException* error, int cause, int osError, const KVString& path)
{
    if (error) {
        error->m_cause = cause;
        error->m_osError = osError;
        error->m_fileName = path;
    }
}

} // namespace

KVStorage::KVStorage() : m_contents(std::make_unique<KVStorageContents>(this)) {}

KVStorage::~KVStorage()
{
    if (m_stream && m_ownsStream) {
        try {
            Close();
        } catch (KVException* e) {
            KVCaughtException guard(e);
        }
    }
}

void KVStorage::Fail(int cause, int osError) const
{
    ThrowFileException(cause, osError, m_path);
}

void KVStorage::CheckFile() const
{
    if (!m_stream)
        Fail(KVFileException::noStorageFile);
}

void KVStorage::Reset()
{
    m_contents = std::make_unique<KVStorageContents>(this);
    m_blocksTakenFromFreeList = 0;
}

// ---- the underlying file ----

uint64_t KVStorage::GetPosition() const
{
    CheckFile();
    return KVFile::GetPosition();
}

size_t KVStorage::Read(void* buffer, size_t count)
{
    CheckFile();
    return KVFile::Read(buffer, count);
}

void KVStorage::Write(const void* buffer, size_t count)
{
    CheckFile();
    if (m_readOnly)
        return;
    KVFile::Write(buffer, count);
}

uint64_t KVStorage::Seek(int64_t offset, int origin)
{
    CheckFile();
    return KVFile::Seek(offset, origin);
}

void KVStorage::Flush()
{
    KVFile::Flush();
}

// ---- blocks ----

uint64_t KVStorage::GetBlockCount() const
{
    CheckFile();
    return GetLength() / kBlockSize;
}

KVStorageBlockHeader KVStorage::ReadBlockHeader(uint32_t block, const KVString& streamName)
{
    uint8_t bytes[KVStorageBlockHeader::kSize];
    Seek(static_cast<int64_t>(BlockOffset(block)), begin);
    if (Read(bytes, sizeof bytes) != sizeof bytes)
        ThrowFileException(KVFileException::damagedStream, 0, streamName);
    return KVStorageBlockHeader::Parse(bytes);
}

void KVStorage::ReadBlockPayload(uint32_t block, uint8_t* payload, const KVString& streamName)
{
    Seek(static_cast<int64_t>(BlockOffset(block) + KVStorageBlockHeader::kSize), begin);
    if (Read(payload, kPayloadSize) != kPayloadSize)
        ThrowFileException(KVFileException::damagedStream, 0, streamName);
}

void KVStorage::WriteBlockHeader(const KVStorageBlockHeader& header)
{
    uint8_t bytes[KVStorageBlockHeader::kSize];
    header.Store(bytes);
    Seek(static_cast<int64_t>(BlockOffset(header.m_block)), begin);
    Write(bytes, sizeof bytes);
}

void KVStorage::WriteBlock(const KVStorageBlockHeader& header, const uint8_t* payload)
{
    uint8_t bytes[kBlockSize];
    header.Store(bytes);
    std::memcpy(bytes + KVStorageBlockHeader::kSize, payload, kPayloadSize);
    Seek(static_cast<int64_t>(BlockOffset(header.m_block)), begin);
    Write(bytes, sizeof bytes);
}

uint32_t KVStorage::TakeNewBlock()
{
    CheckFile();
    // Writes to a read-only storage are dropped, so it could only hand out one block again and again.
    if (m_readOnly)
        Fail(KVFileException::streamNotWritable);
    std::vector<uint32_t>& freeBlocks = m_contents->m_freeBlocks;
    if (!freeBlocks.empty()) {
        uint32_t block = freeBlocks.back();
        if (block == 0 || block >= GetBlockCount())
            Fail(KVFileException::badStorageFile);
        freeBlocks.pop_back();
        ++m_blocksTakenFromFreeList;
        WriteDirectory();
        return block;
    }
    // Block 0 is the header: a file that is not a whole number of blocks gets no new block.
    uint64_t length = GetLength();
    if (length % kBlockSize != 0 || length == 0 || length / kBlockSize > UINT32_MAX)
        Fail(KVFileException::badStorageFile);
    uint32_t block = static_cast<uint32_t>(length / kBlockSize);
    static const uint8_t zeros[kBlockSize] = {};
    Seek(static_cast<int64_t>(length), begin);
    Write(zeros, sizeof zeros);
    return block;
}

// ---- directory ----

void KVStorage::WriteHeaderBlock(bool wholeBlock)
{
    uint8_t block[kBlockSize] = {};
    std::memcpy(block, m_header, kHeaderSize);
    Seek(0, begin);
    Write(block, wholeBlock ? kBlockSize : kHeaderSize);
}

void KVStorage::WriteDirectory()
{
    if (!m_stream || m_readOnly || m_contents->m_entries.empty())
        return;
    KVStorageStream* directory = m_contents->m_entries.front()->m_stream.get();
    if (!directory || directory->IsOpen())
        return;
    // Growing the directory may take a block off the free list it has just written; it is then
    // written again, into the blocks it now has, so that no used block stays listed as free.
    for (int round = 0; round < 4; ++round) {
        uint64_t taken = m_blocksTakenFromFreeList;
        directory->Reopen(modeWrite);
        KVStreamFile file;
        file.Attach(this, directory);
        KVArchive ar(&file, KVArchive::modeStore, false, 4096);
        m_contents->Serialize(ar);
        ar.Close();
        file.Close();
        if (taken == m_blocksTakenFromFreeList)
            break;
    }
}

bool KVStorage::CheckHeader()
{
    uint64_t length = GetLength();
    if (length < kHeaderSize)
        return false;
    Seek(0, begin);
    if (Read(m_header, kHeaderSize) != kHeaderSize || std::memcmp(m_header, kHeaderMagic, 4) != 0)
        return false;
    if (length < 2 * uint64_t{kBlockSize})
        return false;
    uint32_t directoryBlock = KVGetU32(m_header + kDirectoryBlockOffset);
    if (directoryBlock == 0 || BlockOffset(directoryBlock) + 4 > length)
        return false;
    uint8_t magic[4];
    Seek(static_cast<int64_t>(BlockOffset(directoryBlock)), begin);
    return Read(magic, 4) == 4 && std::memcmp(magic, kBlockMagicBytes, 4) == 0;
}

void KVStorage::LoadDirectory()
{
    auto contents = std::make_unique<KVStorageContents>(this);
    auto record = std::make_unique<KVStorageStream>(this, KVString(kDirectoryName));
    record->LoadChain(KVGetU32(m_header + kDirectoryBlockOffset));
    record->Reopen(modeRead);
    {
        KVStreamFile file;
        file.Attach(this, record.get());
        KVArchive ar(&file, KVArchive::modeLoad, false, 4096);
        contents->Serialize(ar);
        ar.Close();
        file.Close();
    }
    if (contents->m_entries.empty())
        Fail(KVFileException::noDirectory);
    contents->m_entries.front()->m_stream = std::move(record);
    m_contents = std::move(contents);
}

void KVStorage::Format()
{
    std::memset(m_header, 0, kHeaderSize);
    std::memcpy(m_header, kHeaderMagic, 4);
    KVPutU32(m_header + 4, kVersion);
    KVPutU32(m_header + 8, kHeaderSize);
    KVPutU32(m_header + 12, kBlockSize);
    KVPutU32(m_header + kNextStreamIdOffset, 1);
    KVPutU32(m_header + kDirectoryBlockOffset, 1);
    WriteHeaderBlock(true);

    m_contents->m_entries.push_back(KVStorageContents::Entry::Make(KVString(kDirectoryName), 0));
    auto record = std::make_unique<KVStorageStream>(this, KVString(kDirectoryName));
    record->Create(0, modeReadWrite | shareExclusive | modeCreate);
    m_contents->m_entries.front()->SetFirstBlock(record->GetFirstBlock());
    record->Close();
    m_contents->m_entries.front()->m_stream = std::move(record);
    WriteDirectory();
}

bool KVStorage::Open(const KVString& path, uint32_t openFlags, KVFileException* error)
{
    if (m_stream)
        Abort();
    Reset();
    m_path = path;
    m_openFlags = openFlags;
    m_indent = 0;

    std::string nativePath = path.ToUtf8();
    struct stat info {};
    bool exists = ::stat(nativePath.c_str(), &info) == 0;

    bool denyBoth = (openFlags & shareExclusive) || !(openFlags & shareMask);
    bool denyWrite = !denyBoth && (openFlags & shareDenyWrite);

    if (!exists && (openFlags & modeRead) && !(openFlags & modeWrite))
        return false;
    // An existing file is replaced unless it is to be read or kept.
    if (exists && !(openFlags & (modeRead | modeNoTruncate)))
        exists = false;
    bool wantsWrite = (openFlags & (modeWrite | modeReadWrite)) != 0;
    m_readOnly = exists ? !(wantsWrite && ::access(nativePath.c_str(), W_OK) == 0) : !wantsWrite;

    kvp::FileOpenMode mode = !exists     ? kvp::FileOpenMode::createReadWrite
                             : m_readOnly ? kvp::FileOpenMode::readOnly
                                          : kvp::FileOpenMode::readWrite;
    kvp::FileShareLock lock = kvp::FileShareLock::none;
    if (denyBoth)
        lock = kvp::FileShareLock::exclusive;
    else if (denyWrite)
        lock = m_readOnly ? kvp::FileShareLock::shared : kvp::FileShareLock::exclusive;

    int osError = 0;
    std::FILE* stream = kvp::OpenSharedFile(nativePath, mode, lock, &osError);
    if (!stream) {
        SetError(error, KVFileException::CauseFromOsError(osError), osError, path);
        return false;
    }
    m_stream = stream;
    m_ownsStream = true;

    try {
        if (exists) {
            if (!CheckHeader()) {
                KVFile::Abort();
                SetError(error, KVFileException::badStorageFile, 0, path);
                return false;
            }
            LoadDirectory();
        } else {
            Format();
        }
    } catch (KVException* e) {
        KVCaughtException guard(e);
        Reset();
        KVFile::Abort();
        if (!Report(e, error, path))
            throw guard.release();
        return false;
    }
    return true;
}

void KVStorage::CloseStreamRecords(bool swallowErrors)
{
    for (auto& entry : m_contents->m_entries) {
        if (!entry->m_stream || !entry->m_stream->IsOpen())
            continue;
        try {
            entry->m_stream->Close();
        } catch (KVException* e) {
            if (!swallowErrors)
                throw;
            KVCaughtException guard(e);
        }
    }
}

void KVStorage::Close()
{
    if (!m_stream) {
        Reset();
        return;
    }
    try {
        // Streams first: one of them may be the directory, which must be closed to be rewritten.
        CloseStreamRecords(false);
        if (!m_readOnly)
            WriteDirectory();
    } catch (...) {
        CloseStreamRecords(true);
        Reset();
        KVFile::Abort();
        throw;
    }
    Reset();
    KVFile::Close();
}

int KVStorage::Abort()
{
    if (m_stream)
        CloseStreamRecords(true);
    Reset();
    return KVFile::Abort();
}

// ---- streams ----

bool KVStorage::HasStream(const KVString& name) const
{
    if (!m_stream || name.GetLength() > KVStorageContents::kMaxNameLength)
        return false;
    return m_contents->Find(name) >= 0;
}

int KVStorage::GetStreamCount() const
{
    return static_cast<int>(m_contents->m_entries.size());
}

KVString KVStorage::GetStreamName(int index) const
{
    if (index < 0 || index >= GetStreamCount())
        return KVString();
    return m_contents->m_entries[static_cast<size_t>(index)]->GetName();
}

KVStorageStream* KVStorage::CreateStream(const KVString& name, uint32_t openFlags, KVFileException* error)
{
    if (!m_stream || name.GetLength() > KVStorageContents::kMaxNameLength)
        return nullptr;
    try {
        int index = m_contents->Find(name);
        if (index >= 0) {
            KVStorageContents::Entry& entry = *m_contents->m_entries[static_cast<size_t>(index)];
            bool created = false;
            try {
                if (!entry.m_stream) {
                    entry.m_stream = std::make_unique<KVStorageStream>(this, name);
                    created = true;
                    entry.m_stream->LoadChain(entry.GetFirstBlock());
                }
                entry.m_stream->Reopen(openFlags);
            } catch (...) {
                if (created)
                    entry.m_stream.reset();
                throw;
            }
            return entry.m_stream.get();
        }
        if (!(openFlags & modeCreate))
            return nullptr;
        uint32_t streamId = KVGetU32(m_header + kNextStreamIdOffset);
        auto record = std::make_unique<KVStorageStream>(this, name);
        record->Create(streamId, openFlags);
        auto entry = KVStorageContents::Entry::Make(name, record->GetFirstBlock());
        entry->m_stream = std::move(record);
        KVStorageStream* result = entry->m_stream.get();
        m_contents->m_entries.push_back(std::move(entry));
        KVPutU32(m_header + kNextStreamIdOffset, streamId + 1);
        WriteHeaderBlock(false);
        WriteDirectory();
        return result;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (!Report(e, error, m_path))
            throw guard.release();
        return nullptr;
    }
}

bool KVStorage::DeleteStream(const KVString& name, KVFileException* error)
{
    if (error)
        error->m_fileName = m_path;
    if (!m_stream) {
        SetError(error, KVFileException::noStorageFile, 0, m_path);
        return false;
    }
    if (name.GetLength() > KVStorageContents::kMaxNameLength)
        return false;
    int index = m_contents->Find(name);
    // The directory itself is never deleted: the storage could not be read again.
    if (index <= 0)
        return false;
    try {
        KVStorageContents::Entry& entry = *m_contents->m_entries[static_cast<size_t>(index)];
        if (!entry.m_stream) {
            auto record = std::make_unique<KVStorageStream>(this, name);
            record->LoadChain(entry.GetFirstBlock());
            entry.m_stream = std::move(record);
        }
        if (entry.m_stream->IsOpen()) {
            SetError(error, KVFileException::streamAlreadyOpen, 0, m_path);
            return false;
        }
        std::vector<uint32_t> blocks = entry.m_stream->GetBlocks();
        for (size_t i = blocks.size(); i-- > 0;)
            FreeBlock(blocks[i]);
        m_contents->m_entries.erase(m_contents->m_entries.begin() + index);
        WriteDirectory();
        return true;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (!Report(e, error, m_path))
            throw guard.release();
        return false;
    }
}
