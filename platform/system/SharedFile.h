// Opening a file with a share mode, emulated by advisory locks on the open file description.
#pragma once

#include <cstdio>
#include <string>

namespace kvp {

enum class FileOpenMode {
    readOnly,        // an existing file, for reading
    readWrite,       // an existing file, for reading and writing
    createReadWrite, // created, or emptied when it exists, for reading and writing
};

// What other openers are kept from: none, writing (a shared lock), or everything.
enum class FileShareLock { none, shared, exclusive };

// Opens the file with the C stdio functions after taking the lock. Returns null on failure with
// *error set to the operating-system error number (32, sharing violation, when the lock is held
// elsewhere). An existing file is emptied only once the lock is held.
std::FILE* OpenSharedFile(const std::string& path, FileOpenMode mode, FileShareLock lock, int* error);

} // namespace kvp
