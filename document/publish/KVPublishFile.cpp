// Writing published files through a temporary file in the target's folder.
#include "document/publish/KVPublishFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

KVString ErrorText(int error)
{
    return KVString::FromUtf8(std::strerror(error));
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

KVPublishTempFile::~KVPublishTempFile()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

bool KVPublishTempFile::Create(const std::string& target, std::span<const uint8_t> bytes, bool executable,
                               KVString& reason)
{
    const std::filesystem::path path(target);
    if (path.filename().empty()) {
        reason = ErrorText(EISDIR);
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = ErrorText(errno);
        return false;
    }
    m_path = name.data();
    bool ok = ::fchmod(fd, executable ? 0755 : 0644) == 0 && WriteAll(fd, bytes.data(), bytes.size());
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        reason = ErrorText(error ? error : EIO);
        ::unlink(m_path.c_str());
        m_path.clear();
        return false;
    }
    return true;
}

bool WritePublishFile(const KVString& path, std::span<const uint8_t> bytes, bool executable, KVString& reason)
{
    const std::string target = path.ToUtf8();
    KVPublishTempFile temp;
    if (!temp.Create(target, bytes, executable, reason))
        return false;
    if (std::rename(temp.Path().c_str(), target.c_str()) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    temp.Keep();
    return true;
}
