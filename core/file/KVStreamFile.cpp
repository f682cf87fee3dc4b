// KVStreamFile: the file interface forwarded to a storage stream's record.
#include "core/file/KVStreamFile.h"

#include "core/file/KVStorage.h"
#include "core/file/KVStorageStream.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVStreamFile, KVFile)

KVStreamFile::KVStreamFile() = default;

KVStreamFile::~KVStreamFile()
{
    Abort();
}

KVStorageStream& KVStreamFile::Record() const
{
    if (!m_record)
        ThrowFileException(KVFileException::streamNotOpen, 0, m_path);
    return *m_record;
}

void KVStreamFile::Attach(KVStorage* storage, KVStorageStream* record)
{
    Detach();
    m_storage = storage;
    m_record = record;
    m_attached = record != nullptr;
    if (record) {
        record->m_streamFile = this;
        m_path = record->GetName();
    }
}

void KVStreamFile::Detach()
{
    if (m_record && m_record->m_streamFile == this)
        m_record->m_streamFile = nullptr;
    m_record = nullptr;
    m_attached = false;
}

bool KVStreamFile::OpenStream(KVStorage* storage, const KVString& name, uint32_t openFlags, KVFileException* error)
{
    if (m_record)
        Close();
    m_storage = storage;
    m_path = name;
    m_openFlags = openFlags;
    m_indent = 0;
    if (!storage)
        return false;
    KVStorageStream* record = storage->CreateStream(name, openFlags, error);
    if (!record)
        return false;
    Attach(storage, record);
    return true;
}

uint64_t KVStreamFile::GetPosition() const
{
    return m_record ? m_record->GetPosition() : 0;
}

uint64_t KVStreamFile::GetLength() const
{
    return m_record ? m_record->GetLength() : 0;
}

size_t KVStreamFile::Read(void* buffer, size_t count)
{
    return Record().Read(buffer, count);
}

void KVStreamFile::Write(const void* buffer, size_t count)
{
    Record().Write(buffer, count);
}

uint64_t KVStreamFile::Seek(int64_t offset, int origin)
{
    return Record().Seek(offset, origin);
}

void KVStreamFile::Flush()
{
    Record().Flush();
}

void KVStreamFile::Close()
{
    if (!m_record)
        return;
    KVStorageStream* record = m_record;
    Detach();
    record->Close();
}

int KVStreamFile::Abort()
{
    if (!m_record)
        return 0;
    KVStorageStream* record = m_record;
    Detach();
    try {
        record->Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return -1;
    }
    return 0;
}

bool KVStreamFile::IsOpen() const
{
    return m_record && m_record->IsOpen();
}
