// Helpers of the storage tests: file patches and the stored forms of the format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/file/KVStorage.h"
#include "core/file/KVStorageStream.h"
#include "tests/core/file/ArchiveTestSupport.h"
#include "tests/support/FileBytes.h"

namespace kvtest {

inline void PatchFile(const std::filesystem::path& path, size_t offset, const Bytes& bytes)
{
    Bytes all = ReadFileBytes(path);
    if (all.size() < offset + bytes.size())
        all.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), all.begin() + static_cast<std::ptrdiff_t>(offset));
    WriteFileBytes(path, all);
}

inline KVString PathOf(const std::filesystem::path& path)
{
    return KVString::FromUtf8(path.string());
}

// The 40-byte header of a block.
inline Bytes BlockHeader(uint32_t length, uint32_t streamId, uint32_t previous, uint32_t block, uint32_t next)
{
    return Concat({{'T', 'S', 'V', 'K'}, U32(0x00010001), U32(40), U32(length), U32(streamId), U32(4096),
                   U32(4056), U32(previous), U32(block), U32(next)});
}

// A 148-byte directory entry.
inline Bytes DirectoryEntry(const std::u16string& name, uint32_t firstBlock)
{
    Bytes nameBytes = Utf16Bytes(name);
    nameBytes.resize(128, 0);
    return Concat({{'E', 'C', 'V', 'K'}, U32(0x00010001), U16(148), nameBytes, U16(0), U32(firstBlock), U32(0)});
}

inline Bytes PadTo(Bytes bytes, size_t size)
{
    bytes.resize(size, 0);
    return bytes;
}

} // namespace kvtest
