// Helpers of the file and archive tests beyond the shared round trips: file contents, byte builders.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {

// The whole contents of a memory file.
inline Bytes ContentsOf(KVMemoryFile& file)
{
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    if (!bytes.empty())
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

inline Bytes Utf16Bytes(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes U32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

inline Bytes U16(uint16_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// The file exception cause that `action` throws (see ExceptionCause).
inline int FileCause(const std::function<void()>& action)
{
    return ExceptionCause<KVFileException>(action);
}

} // namespace kvtest
