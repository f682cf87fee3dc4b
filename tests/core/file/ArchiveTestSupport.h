// Helpers of the archive tests: store through an archive into bytes, load an archive over bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"

namespace kvtest {

using Bytes = std::vector<uint8_t>;

// The whole contents of a memory file.
inline Bytes ContentsOf(KVMemoryFile& file)
{
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    if (!bytes.empty())
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

inline Bytes Store(const std::function<void(KVArchive&)>& write, uint32_t mode = KVArchive::modeStore,
                   bool bigEndian = false, uint32_t bufferSize = 4096)
{
    KVMemoryFile file(1024);
    {
        KVArchive ar(&file, mode & ~KVArchive::modeLoad, bigEndian, bufferSize);
        write(ar);
        ar.Close();
    }
    return ContentsOf(file);
}

// Runs `read` over an archive of the bytes; returns how many bytes were left unread.
inline size_t Load(const Bytes& bytes, const std::function<void(KVArchive&)>& read,
                   uint32_t mode = KVArchive::modeLoad, bool bigEndian = false)
{
    KVMemoryFile file(const_cast<uint8_t*>(bytes.data()), bytes.size(), false, 0);
    KVArchive ar(&file, mode | KVArchive::modeLoad, bigEndian);
    read(ar);
    uint8_t rest[64];
    size_t left = 0;
    while (size_t got = ar.Read(rest, sizeof rest))
        left += got;
    return left;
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

// The archive exception cause that `action` throws, or -1 when it throws none.
inline int ArchiveCause(const std::function<void()>& action)
{
    try {
        action();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (auto* archiveError = dynamic_cast<KVArchiveException*>(e))
            return archiveError->m_cause;
        return -2;
    }
    return -1;
}

// The file exception cause that `action` throws, or -1 when it throws none.
inline int FileCause(const std::function<void()>& action)
{
    try {
        action();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (auto* fileError = dynamic_cast<KVFileException*>(e))
            return fileError->m_cause;
        return -2;
    }
    return -1;
}

} // namespace kvtest
