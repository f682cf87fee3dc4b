// Share-mode opens on flock: locks belong to the open file description, so two opens in one
// process conflict as they would on a system with real share modes.
#include "platform/system/SharedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/OsError.h"

namespace kvp {

namespace {

constexpr int kSharingViolation = 32;

} // namespace

std::FILE* OpenSharedFile(const std::string& path, FileOpenMode mode, FileShareLock lock, int* error)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileOpenMode::readOnly: flags |= O_RDONLY; break;
    case FileOpenMode::readWrite: flags |= O_RDWR; break;
    case FileOpenMode::createReadWrite: flags |= O_RDWR | O_CREAT; break;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        *error = SystemErrorFromErrno(errno);
        return nullptr;
    }
    auto fail = [&](int code) -> std::FILE* {
        ::close(fd);
        *error = code;
        return nullptr;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(SystemErrorFromErrno(errno));
    if (S_ISDIR(info.st_mode))
        return fail(SystemErrorFromErrno(EISDIR));
    if (lock != FileShareLock::none) {
        int operation = (lock == FileShareLock::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (::flock(fd, operation) != 0)
            return fail(errno == EWOULDBLOCK ? kSharingViolation : SystemErrorFromErrno(errno));
    }
    if (mode == FileOpenMode::createReadWrite && ::ftruncate(fd, 0) != 0)
        return fail(SystemErrorFromErrno(errno));
    std::FILE* stream = ::fdopen(fd, mode == FileOpenMode::readOnly ? "rb" : "r+b");
    if (!stream)
        return fail(SystemErrorFromErrno(errno));
    return stream;
}

} // namespace kvp
