// Payload container reader: footer, table checksum and entry bounds are checked before any data is read.
#include "platform/payload/PayloadReader.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvp {

namespace {

// The text of a zero-padded name field; false when it is empty or has bytes after its padding.
bool ParseName(const uint8_t* field, std::string& out)
{
    size_t length = 0;
    while (length < kPayloadNameSize && field[length] != 0)
        ++length;
    for (size_t i = length; i < kPayloadNameSize; ++i) {
        if (field[i] != 0)
            return false;
    }
    out.assign(reinterpret_cast<const char*>(field), length);
    return length > 0;
}

} // namespace

bool PayloadReader::Fail(std::string message)
{
    m_error = m_path + ": " + message;
    return false;
}

bool PayloadReader::OpenRunningProgram()
{
    return Open("/proc/self/exe");
}

bool PayloadReader::Open(const std::string& path)
{
    m_fd.Reset();
    m_path = path;
    m_fileSize = m_dataEnd = 0;
    m_hasTable = false;
    m_entries.clear();
    m_error.clear();

    m_fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!m_fd.IsOpen())
        return Fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(m_fd.Get(), &info) != 0)
        return Fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Fail("not a regular file");
    m_fileSize = static_cast<uint64_t>(info.st_size);
    m_dataEnd = m_fileSize;
    return ReadTable();
}

bool PayloadReader::ReadTable()
{
    if (m_fileSize < kPayloadFooterSize)
        return true;
    uint8_t footer[kPayloadFooterSize];
    const uint64_t footerOffset = m_fileSize - kPayloadFooterSize;
    if (!ReadAt(footerOffset, footer, sizeof footer))
        return false;
    if (std::memcmp(footer, kPayloadMagic, sizeof kPayloadMagic) != 0)
        return true;  // a program without payloads

    const uint64_t tableOffset = LoadLe64(footer + 8);
    const uint32_t count = LoadLe32(footer + 16);
    const uint32_t expectedCrc = LoadLe32(footer + 20);
    // The table fills exactly the space between the data blocks and the footer.
    const uint64_t tableSize = static_cast<uint64_t>(count) * kPayloadEntrySize;
    if (tableOffset > footerOffset || footerOffset - tableOffset != tableSize)
        return Fail("the payload table does not fit the file");

    std::vector<uint8_t> table(static_cast<size_t>(tableSize));
    if (!ReadAt(tableOffset, table.data(), table.size()))
        return false;
    const auto crc = static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), table.data(), table.size()));
    if (crc != expectedCrc)
        return Fail("the payload table checksum does not match");

    std::vector<PayloadEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = table.data() + static_cast<size_t>(i) * kPayloadEntrySize;
        PayloadEntry& entry = entries[i];
        if (!ParseName(p, entry.type) || !ParseName(p + kPayloadNameSize, entry.name))
            return Fail("payload entry " + std::to_string(i) + " has a malformed type or name");
        entry.language = LoadLe32(p + 32);
        entry.offset = LoadLe64(p + 36);
        entry.size = LoadLe64(p + 44);
        // Data blocks lie between the program and the table.
        if (entry.offset > tableOffset || entry.size > tableOffset - entry.offset)
            return Fail("payload entry " + std::to_string(i) + " lies outside the file's data");
    }
    m_entries = std::move(entries);
    m_dataEnd = tableOffset;
    m_hasTable = true;
    return true;
}

const PayloadEntry* PayloadReader::Find(std::string_view type, std::string_view name) const
{
    for (const PayloadEntry& entry : m_entries) {
        if (entry.type == type && entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool PayloadReader::Read(const PayloadEntry& entry, std::vector<uint8_t>& bytes)
{
    if (!m_hasTable || entry.offset > m_dataEnd || entry.size > m_dataEnd - entry.offset)
        return Fail("the payload entry lies outside the file's data");
    if (entry.size > SIZE_MAX)
        return Fail("the payload entry is too large");
    bytes.resize(static_cast<size_t>(entry.size));
    return ReadAt(entry.offset, bytes.data(), bytes.size());
}

bool PayloadReader::ReadAt(uint64_t offset, void* buffer, size_t size)
{
    if (!m_fd.IsOpen())
        return Fail("the file is not open");
    if (offset > m_fileSize || size > m_fileSize - offset)
        return Fail("a read beyond the end of the file");
    auto* out = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(m_fd.Get(), out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(std::strerror(errno));
        if (got == 0)
            return Fail("the file ended early");
        out += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

} // namespace kvp
