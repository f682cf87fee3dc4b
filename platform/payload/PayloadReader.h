// Reads the payload entries appended to a program file, every offset and size checked against the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/payload/PayloadFormat.h"
#include "platform/process/UniqueFd.h"

namespace kvp {

class PayloadReader {
public:
    // Opens a program file and reads its entry table. A file without payloads opens with no
    // entries; an unreadable file or a damaged table gives false and an error text.
    bool Open(const std::string& path);

    // The same for the program that is running.
    bool OpenRunningProgram();

    bool HasPayloads() const { return m_hasTable; }
    uint64_t FileSize() const { return m_fileSize; }
    // Where the entry table begins: the program and every data block lie before it.
    uint64_t DataEnd() const { return m_dataEnd; }
    const std::vector<PayloadEntry>& Entries() const { return m_entries; }

    // The first entry of that type and name, whatever its language; null when there is none.
    const PayloadEntry* Find(std::string_view type, std::string_view name) const;

    // The bytes of one of this file's entries.
    bool Read(const PayloadEntry& entry, std::vector<uint8_t>& bytes);

    // Raw bytes of the open file; false when the range is not wholly inside it.
    bool ReadAt(uint64_t offset, void* buffer, size_t size);

    const std::string& Error() const { return m_error; }

private:
    bool Fail(std::string message);
    bool ReadTable();

    UniqueFd m_fd;
    std::string m_path;
    uint64_t m_fileSize = 0;
    uint64_t m_dataEnd = 0;
    bool m_hasTable = false;
    std::vector<PayloadEntry> m_entries;
    std::string m_error;
};

} // namespace kvp
