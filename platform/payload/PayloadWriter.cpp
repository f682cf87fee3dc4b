// Payload container writer: program bytes, data blocks, table and footer into a temporary file, then a rename.
#include "platform/payload/PayloadWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process/UniqueFd.h"

namespace kvp {

namespace {

bool ValidName(std::string_view text)
{
    return !text.empty() && text.size() <= kPayloadNameSize && text.find('\0') == std::string_view::npos;
}

void StoreName(uint8_t* field, const std::string& text)
{
    std::memset(field, 0, kPayloadNameSize);
    std::memcpy(field, text.data(), text.size());
}

} // namespace

bool PayloadWriter::Fail(std::string message)
{
    m_error = std::move(message);
    return false;
}

bool PayloadWriter::Open(const std::string& programPath)
{
    m_open = false;
    m_items.clear();
    m_error.clear();
    if (!m_source.Open(programPath))
        return Fail(m_source.Error());
    struct stat info {};
    if (::stat(programPath.c_str(), &info) == 0)
        m_mode = info.st_mode & 0777;
    for (const PayloadEntry& entry : m_source.Entries())
        m_items.push_back({entry, true, {}});
    m_open = true;
    return true;
}

bool PayloadWriter::Add(std::string_view type, std::string_view name, uint32_t language, std::vector<uint8_t> bytes)
{
    if (!m_open)
        return Fail("no program is open");
    if (!ValidName(type) || !ValidName(name))
        return Fail("a payload type or name must be 1 to 16 bytes without NUL");
    Item item;
    item.entry.type = type;
    item.entry.name = name;
    item.entry.language = language;
    item.entry.size = bytes.size();
    item.bytes = std::move(bytes);
    for (Item& existing : m_items) {
        if (existing.entry.type == type && existing.entry.name == name && existing.entry.language == language) {
            existing = std::move(item);
            return true;
        }
    }
    m_items.push_back(std::move(item));
    return true;
}

bool PayloadWriter::WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return Fail(std::string("cannot write the program: ") + std::strerror(errno));
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

bool PayloadWriter::CopyFromSource(int fd, uint64_t offset, uint64_t size)
{
    std::vector<uint8_t> chunk(1 << 16);
    while (size > 0) {
        const size_t part = size < chunk.size() ? static_cast<size_t>(size) : chunk.size();
        if (!m_source.ReadAt(offset, chunk.data(), part))
            return Fail(m_source.Error());
        if (!WriteAll(fd, chunk.data(), part))
            return false;
        offset += part;
        size -= part;
    }
    return true;
}

bool PayloadWriter::WriteContents(int fd)
{
    if (m_items.size() > UINT32_MAX)
        return Fail("too many payload entries");
    // The program and the data blocks already there are copied as they are, so the entries kept
    // keep their offsets; a replaced entry's old block stays unreferenced.
    uint64_t position = m_source.DataEnd();
    if (!CopyFromSource(fd, 0, position))
        return false;

    std::vector<uint8_t> table(m_items.size() * kPayloadEntrySize);
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (!item.fromSource) {
            if (!WriteAll(fd, item.bytes.data(), item.bytes.size()))
                return false;
            item.entry.offset = position;
            position += item.entry.size;
        }
        uint8_t* p = table.data() + i * kPayloadEntrySize;
        StoreName(p, item.entry.type);
        StoreName(p + kPayloadNameSize, item.entry.name);
        StoreLe32(p + 32, item.entry.language);
        StoreLe64(p + 36, item.entry.offset);
        StoreLe64(p + 44, item.entry.size);
    }

    uint8_t footer[kPayloadFooterSize];
    std::memcpy(footer, kPayloadMagic, sizeof kPayloadMagic);
    StoreLe64(footer + 8, position);
    StoreLe32(footer + 16, static_cast<uint32_t>(m_items.size()));
    StoreLe32(footer + 20, static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), table.data(), table.size())));
    return WriteAll(fd, table.data(), table.size()) && WriteAll(fd, footer, sizeof footer);
}

bool PayloadWriter::Write(const std::string& path)
{
    if (!m_open)
        return Fail("no program is open");
    std::string temporary = path + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.IsOpen())
        return Fail("cannot create a file beside " + path + ": " + std::strerror(errno));

    bool ok = WriteContents(fd.Get());
    if (ok && ::fchmod(fd.Get(), m_mode) != 0)
        ok = Fail(std::string("cannot set the program's mode: ") + std::strerror(errno));
    if (ok && ::fsync(fd.Get()) != 0)
        ok = Fail(std::string("cannot write the program: ") + std::strerror(errno));
    if (!fd.Close() && ok)
        ok = Fail(std::string("cannot write the program: ") + std::strerror(errno));
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0)
        ok = Fail("cannot replace " + path + ": " + std::strerror(errno));
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace kvp
