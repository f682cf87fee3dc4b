// Reading the file status record from the file system, field by field in little-endian order.
#include "assets/sources/KVFileStatus.h"

#include <sys/stat.h>

#include "core/util/KVStoredPath.h"

namespace {

void Put(std::array<uint8_t, KVFileStatus::kSize>& out, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t Get(const std::array<uint8_t, KVFileStatus::kSize>& in, size_t at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint64_t{in[at + static_cast<size_t>(i)]} << (8 * i);
    return value;
}

} // namespace

KVFileStatus KVFileStatus::Read(const KVString& storedPath)
{
    KVFileStatus status;
    struct stat info {};
    if (storedPath.IsEmpty() || stat(ToNativePath(storedPath).c_str(), &info) != 0)
        return status;
    Put(status.bytes, 0, static_cast<uint64_t>(info.st_dev), 4);
    Put(status.bytes, 4, static_cast<uint64_t>(info.st_ino), 2);
    Put(status.bytes, 6, static_cast<uint64_t>(info.st_mode), 2);
    Put(status.bytes, 8, static_cast<uint64_t>(info.st_nlink), 2);
    Put(status.bytes, 10, static_cast<uint64_t>(info.st_uid), 2);
    Put(status.bytes, 12, static_cast<uint64_t>(info.st_gid), 2);
    Put(status.bytes, 16, static_cast<uint64_t>(info.st_rdev), 4);
    // The record has a 32-bit size: larger files saturate, which still compares as larger.
    const int64_t size = info.st_size > INT32_MAX ? INT32_MAX : static_cast<int64_t>(info.st_size);
    Put(status.bytes, 20, static_cast<uint64_t>(size), 4);
    Put(status.bytes, 24, static_cast<uint64_t>(info.st_atime), 8);
    Put(status.bytes, 32, static_cast<uint64_t>(info.st_mtime), 8);
    Put(status.bytes, 40, static_cast<uint64_t>(info.st_ctime), 8);
    return status;
}

int32_t KVFileStatus::GetSize() const
{
    return static_cast<int32_t>(static_cast<uint32_t>(Get(bytes, 20, 4)));
}

int64_t KVFileStatus::GetModificationTime() const
{
    return static_cast<int64_t>(Get(bytes, 32, 8));
}

bool KVFileStatus::IsZero() const
{
    for (uint8_t b : bytes)
        if (b)
            return false;
    return true;
}
