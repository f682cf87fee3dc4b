// Writing beside a file and renaming over it.
#include "document/model/KVFileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/system/OsError.h"

namespace {

bool Fail(int* osError, int errnoValue)
{
    if (osError)
        *osError = kvp::SystemErrorFromErrno(errnoValue);
    return false;
}

bool SyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return (::close(fd) == 0) && synced;
}

} // namespace

KVFileReplacement::KVFileReplacement(const KVString& target) : m_target(target) {}

KVFileReplacement::~KVFileReplacement()
{
    Discard();
}

bool KVFileReplacement::IsReadOnly(const KVString& target)
{
    const std::string path = target.ToUtf8();
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}

bool KVFileReplacement::Prepare(bool copyTarget, int* osError)
{
    Discard();
    const std::filesystem::path target(m_target.ToUtf8());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = target;
        candidate += ".~" + std::to_string(random() % 1000000000u) + ".tmp";
        // Created with the user's default permissions, as a new file of the program would be.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(osError, errno);
        }
        ::close(fd);
        m_temporary = KVString::FromUtf8(candidate.string());
        m_pending = true;
        if (copyTarget) {
            std::error_code error;
            std::filesystem::copy_file(target, candidate, std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                Discard();
                return Fail(osError, error.value());
            }
        }
        return true;
    }
    return Fail(osError, EEXIST);
}

bool KVFileReplacement::Commit(int* osError)
{
    if (!m_pending)
        return Fail(osError, ENOENT);
    const std::string temporary = m_temporary.ToUtf8();
    const std::string target = m_target.ToUtf8();
    if (!SyncPath(temporary, O_RDONLY))
        return Fail(osError, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return Fail(osError, errno);
    m_pending = false;
    // The rename itself reaches the disk with the folder.
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    SyncPath(folder.empty() ? std::string(".") : folder.string(), O_RDONLY | O_DIRECTORY);
    return true;
}

void KVFileReplacement::Discard()
{
    if (!m_pending)
        return;
    ::unlink(m_temporary.ToUtf8().c_str());
    m_pending = false;
}
