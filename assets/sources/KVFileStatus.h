// The 48-byte file status record a source keeps of its file (device, inode, mode, links, user,
// group, padding, device, size, access, modification and change times).
#pragma once

#include <array>
#include <cstdint>

#include "core/string/KVString.h"

struct KVFileStatus {
    static constexpr size_t kSize = 48;
    std::array<uint8_t, kSize> bytes{};

    // The status of the file at a stored path; all zero when it cannot be read.
    static KVFileStatus Read(const KVString& storedPath);
    int32_t GetSize() const;
    int64_t GetModificationTime() const;
    bool IsZero() const;
    friend bool operator==(const KVFileStatus&, const KVFileStatus&) = default;
};
