// KVMemoryFile: the file interface over a growable memory block.
#include "core/file/KVFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

KV_IMPLEMENT_RUNTIME_CLASS(KVMemoryFile, KVFile)

KVMemoryFile::KVMemoryFile(size_t growBytes, uint32_t openFlags)
    : m_growBytes(growBytes), m_ownsBuffer(true)
{
    m_openFlags = openFlags;
}

KVMemoryFile::KVMemoryFile(uint8_t* buffer, size_t size, bool ownsBuffer, size_t growBytes, uint32_t openFlags)
    : m_growBytes(growBytes),
      m_bufferSize(buffer ? size : 0),
      m_length(buffer && growBytes == 0 ? size : 0),
      m_buffer(buffer),
      m_ownsBuffer(ownsBuffer)
{
    m_openFlags = openFlags;
}

KVMemoryFile::~KVMemoryFile()
{
    Release();
}

void KVMemoryFile::Release()
{
    if (m_buffer && m_ownsBuffer)
        Free(m_buffer);
    m_buffer = nullptr;
    m_position = m_bufferSize = m_length = 0;
}

void KVMemoryFile::Attach(uint8_t* buffer, size_t size, size_t growBytes, uint32_t openFlags)
{
    Release();
    m_buffer = buffer;
    m_bufferSize = buffer ? size : 0;
    m_length = buffer && growBytes == 0 ? size : 0;
    m_growBytes = growBytes;
    m_openFlags = openFlags;
    m_ownsBuffer = false;
}

uint8_t* KVMemoryFile::Detach()
{
    uint8_t* buffer = m_buffer;
    m_buffer = nullptr;
    m_position = m_bufferSize = m_length = 0;
    // A block allocated from now on is this file's own.
    m_ownsBuffer = true;
    return buffer;
}

std::vector<uint8_t> KVMemoryFile::DetachBytes()
{
    const size_t length = m_length;
    uint8_t* bytes = Detach();
    std::vector<uint8_t> out(bytes, bytes + length);
    std::free(bytes);
    return out;
}

uint64_t KVMemoryFile::GetPosition() const
{
    return m_position;
}

uint64_t KVMemoryFile::GetLength() const
{
    return m_length;
}

size_t KVMemoryFile::Read(void* buffer, size_t count)
{
    if (count == 0 || m_position >= m_length)
        return 0;
    size_t available = std::min(count, m_length - m_position);
    Memcpy(static_cast<uint8_t*>(buffer), m_buffer + m_position, available);
    m_position += available;
    return available;
}

void KVMemoryFile::PrepareWrite(size_t count)
{
    if (count > SIZE_MAX - m_position)
        ThrowMemoryException();
    GrowFile(m_position + count);
    // The gap left by a write beyond the end reads as zeros.
    if (m_position > m_length)
        std::memset(m_buffer + m_length, 0, m_position - m_length);
}

void KVMemoryFile::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return;
    PrepareWrite(count);
    Memcpy(m_buffer + m_position, static_cast<const uint8_t*>(buffer), count);
    m_position += count;
    if (m_position > m_length)
        m_length = m_position;
}

uint64_t KVMemoryFile::Seek(int64_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case begin: base = 0; break;
    case current: base = static_cast<int64_t>(m_position); break;
    case end: base = static_cast<int64_t>(m_length); break;
    default: return kSeekFailed;
    }
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        ThrowFileException(KVFileException::badSeek, 0, KVString());
    if (static_cast<uint64_t>(target) > SIZE_MAX)
        ThrowFileException(KVFileException::badSeek, 0, KVString());
    m_position = static_cast<size_t>(target);
    return m_position;
}

int KVMemoryFile::Abort()
{
    Close();
    return 0;
}

void KVMemoryFile::Flush() {}

void KVMemoryFile::Close()
{
    Release();
}

size_t KVMemoryFile::GetBufferPtr(unsigned command, size_t count, void** start, void** end)
{
    switch (command) {
    case bufferCheck:
        return 1;
    case bufferCommit:
        if (count > SIZE_MAX - m_position)
            ThrowMemoryException();
        m_position += count;
        if (m_position > m_length)
            m_length = m_position;
        return 0;
    case bufferWrite: {
        PrepareWrite(count);
        size_t last = std::min(m_bufferSize, m_position + count);
        if (start)
            *start = m_buffer + m_position;
        if (end)
            *end = m_buffer + last;
        return last - m_position;
    }
    case bufferRead: {
        size_t first = std::min(m_position, m_length);
        size_t last = first + std::min(count, m_length - first);
        if (start)
            *start = m_buffer ? m_buffer + first : nullptr;
        if (end)
            *end = m_buffer ? m_buffer + last : nullptr;
        if (m_position < last)
            m_position = last;
        return last - first;
    }
    default:
        return 0;
    }
}

bool KVMemoryFile::IsOpen() const
{
    return true;
}

void KVMemoryFile::SetLength(uint64_t newLength)
{
    if (newLength > SIZE_MAX)
        ThrowMemoryException();
    size_t length = static_cast<size_t>(newLength);
    GrowFile(length);
    if (length > m_length)
        std::memset(m_buffer + m_length, 0, length - m_length);
    m_length = length;
    if (m_position > m_length)
        m_position = m_length;
}

uint8_t* KVMemoryFile::Alloc(size_t bytes)
{
    return static_cast<uint8_t*>(std::malloc(bytes));
}

uint8_t* KVMemoryFile::Realloc(uint8_t* buffer, size_t bytes)
{
    return static_cast<uint8_t*>(std::realloc(buffer, bytes));
}

uint8_t* KVMemoryFile::Memcpy(uint8_t* target, const uint8_t* source, size_t bytes)
{
    if (bytes != 0)
        std::memcpy(target, source, bytes);
    return target;
}

void KVMemoryFile::Free(uint8_t* buffer)
{
    std::free(buffer);
}

void KVMemoryFile::GrowFile(uint64_t needed)
{
    if (needed <= m_bufferSize)
        return;
    if (m_growBytes == 0)
        ThrowMemoryException();
    uint64_t missing = needed - m_bufferSize;
    uint64_t steps = (missing + m_growBytes - 1) / m_growBytes;
    uint64_t newSize = 0;
    if (__builtin_mul_overflow(steps, static_cast<uint64_t>(m_growBytes), &newSize) ||
        __builtin_add_overflow(newSize, static_cast<uint64_t>(m_bufferSize), &newSize) ||
        newSize > SIZE_MAX / 2)
        ThrowMemoryException();
    uint8_t* block = nullptr;
    if (!m_buffer) {
        block = Alloc(static_cast<size_t>(newSize));
    } else if (m_ownsBuffer) {
        block = Realloc(m_buffer, static_cast<size_t>(newSize));
    } else {
        // A caller's block is never reallocated: the file moves to a block of its own.
        block = Alloc(static_cast<size_t>(newSize));
        if (block)
            Memcpy(block, m_buffer, m_bufferSize);
    }
    if (!block)
        ThrowMemoryException();
    m_buffer = block;
    m_bufferSize = static_cast<size_t>(newSize);
    m_ownsBuffer = true;
}
