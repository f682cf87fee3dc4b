// Writes a copy of a program with payload entries appended, keeping the entries it already carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/payload/PayloadReader.h"

namespace kvp {

class PayloadWriter {
public:
    // Starts from the program at path with the entries it carries; false when it cannot be read
    // or its table is damaged.
    bool Open(const std::string& programPath);

    // Adds an entry; one of the same type, name and language is replaced. Type and name are 1 to
    // 16 bytes without NUL.
    bool Add(std::string_view type, std::string_view name, uint32_t language, std::vector<uint8_t> bytes);

    // Writes the program and every entry to path through a temporary file in the same folder that
    // is renamed over it, so the target is never seen half-written. The target may be the source.
    bool Write(const std::string& path);

    const std::string& Error() const { return m_error; }

private:
    struct Item {
        PayloadEntry entry;          // offset and size in the source while fromSource
        bool fromSource = false;
        std::vector<uint8_t> bytes;  // the data of an added entry
    };

    bool Fail(std::string message);
    bool WriteAll(int fd, const uint8_t* data, size_t size);
    bool CopyFromSource(int fd, uint64_t offset, uint64_t size);
    bool WriteContents(int fd);

    PayloadReader m_source;
    bool m_open = false;
    unsigned m_mode = 0755;
    std::vector<Item> m_items;
    std::string m_error;
};

} // namespace kvp
