// Memory-file round trips through the archive for tests.
#include "tests/support/ArchiveBytes.h"

#include <cstdlib>
#include <cstring>

#include "core/file/KVFile.h"

namespace kvtest {

Bytes StoreBytes(const std::function<void(KVArchive&)>& write, uint32_t extraMode, bool bigEndian)
{
    KVMemoryFile file(1024);
    {
        KVArchive ar(&file, KVArchive::modeStore | extraMode, bigEndian);
        write(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* block = file.Detach();
    Bytes bytes(block, block + length);
    std::free(block);
    return bytes;
}

namespace {

// The archive reads a private copy, so a read past the end shows up under the sanitizers.
size_t LoadCopy(const Bytes& bytes, const std::function<void(KVArchive&)>& read, uint32_t extraMode, bool bigEndian,
                bool countUnread)
{
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    KVMemoryFile file(copy, bytes.size(), true, 0);
    KVArchive ar(&file, KVArchive::modeLoad | extraMode, bigEndian);
    read(ar);
    size_t left = 0;
    if (countUnread) {
        uint8_t rest[64];
        while (size_t got = ar.Read(rest, sizeof rest))
            left += got;
    }
    return left;
}

} // namespace

void LoadBytes(const Bytes& bytes, const std::function<void(KVArchive&)>& read, uint32_t extraMode, bool bigEndian)
{
    LoadCopy(bytes, read, extraMode, bigEndian, false);
}

size_t LoadBytesUnread(const Bytes& bytes, const std::function<void(KVArchive&)>& read, uint32_t extraMode,
                       bool bigEndian)
{
    return LoadCopy(bytes, read, extraMode, bigEndian, true);
}

Bytes MakeBytes(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

} // namespace kvtest
