// The payload container appended to an executable: entries, table and footer, and their byte layout.
//
// Layout: the program, the data blocks, the entry table, then a 24-byte footer at the very end.
// Entry (52 bytes): char type[16] (zero-padded), char name[16], u32 language, u64 offset of the data
// from the start of the file, u64 size. Footer: "KVRSRC01", u64 table offset, u32 entry count,
// u32 CRC-32 of the table. All numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvp {

inline constexpr size_t kPayloadNameSize = 16;
inline constexpr size_t kPayloadEntrySize = 52;
inline constexpr size_t kPayloadFooterSize = 24;
inline constexpr char kPayloadMagic[8] = {'K', 'V', 'R', 'S', 'R', 'C', '0', '1'};

struct PayloadEntry {
    std::string type;   // at most 16 bytes, no NUL
    std::string name;   // at most 16 bytes, no NUL
    uint32_t language = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
};

inline uint32_t LoadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline uint64_t LoadLe64(const uint8_t* p)
{
    return static_cast<uint64_t>(LoadLe32(p)) | static_cast<uint64_t>(LoadLe32(p + 4)) << 32;
}

inline void StoreLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void StoreLe64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace kvp
