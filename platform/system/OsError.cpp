// Maps POSIX errno values to the error numbers callers of the file layer expect.
#include "platform/system/OsError.h"

#include <cerrno>

namespace kvp {

int SystemErrorFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0: return 0;
    case ENOENT: return 2;        // file not found
    case ENOTDIR: return 3;       // path not found
    case ENAMETOOLONG: return 206;
    case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EINVAL: return 87;
    case EEXIST: return 80;
    case EISDIR: return 5;
    case EBUSY: return 32;        // sharing violation
    case EAGAIN: return 33;       // lock violation
    case ENOSPC: case EDQUOT: return 112;
    case EFBIG: return 112;
    case ESPIPE: return 25;       // seek error
    case EIO: return 23;          // hardware input/output error
    case ENXIO: case ENODEV: return 21;
    default: return 31;           // general failure
    }
}

int LastSystemError() { return SystemErrorFromErrno(errno); }

} // namespace kvp
