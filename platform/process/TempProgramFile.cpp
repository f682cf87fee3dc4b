// mkstemp in the temporary folder, writes through the descriptor, and removal checked by form and owner.
#include "platform/process/TempProgramFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvp {

namespace {

constexpr size_t kUniqueLength = 6;  // the characters mkstemp fills in

std::string ResolveFolder(const char* path)
{
    if (!path || !*path)
        return {};
    char resolved[PATH_MAX];
    if (!::realpath(path, resolved))
        return {};
    struct stat info {};
    if (::stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return resolved;
}

bool IsAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string TemporaryFolder()
{
    std::string folder = ResolveFolder(std::getenv("TMPDIR"));
    return folder.empty() ? ResolveFolder("/tmp") : folder;
}

TempProgramFile::~TempProgramFile()
{
    if (!m_keep)
        Remove();
}

bool TempProgramFile::Create(const std::string& folder, const std::string& prefix)
{
    Remove();
    m_keep = false;
    m_written = 0;
    std::string path = folder + "/" + prefix + std::string(kUniqueLength, 'X');
    UniqueFd fd(::mkostemp(path.data(), O_CLOEXEC));
    if (!fd.IsOpen())
        return false;
    m_path = std::move(path);
    m_fd = std::move(fd);
    if (::fchmod(m_fd.Get(), 0700) != 0) {
        Remove();
        return false;
    }
    return true;
}

bool TempProgramFile::Write(const uint8_t* data, size_t size)
{
    if (!m_fd.IsOpen())
        return false;
    while (size > 0) {
        const ssize_t done = ::write(m_fd.Get(), data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<size_t>(done);
        m_written += static_cast<uint64_t>(done);
    }
    return true;
}

bool TempProgramFile::Finish()
{
    return m_fd.IsOpen() && m_fd.Close();
}

void TempProgramFile::Remove()
{
    m_fd.Reset();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}

bool RemoveTempProgram(const std::string& path, const std::string& folder, const std::string& prefix)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || folder.empty())
        return false;
    const std::string name = path.substr(slash + 1);
    if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!IsAlphanumeric(name[i]))
            return false;
    }
    // The folder part must be the temporary folder itself, however it is spelt.
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (ResolveFolder(parent.c_str()) != folder)
        return false;

    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen())
        return false;
    struct stat info {};
    if (::fstatat(dir.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return ::unlinkat(dir.Get(), name.c_str(), 0) == 0;
}

} // namespace kvp
