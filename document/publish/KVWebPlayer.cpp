// Publishing the web player's folder beside a page: copied aside, then swapped into place.
#include "document/publish/KVWebPlayer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "document/settings/KVAppFolders.h"

namespace fs = std::filesystem;

namespace {

KVString ErrorText(int error)
{
    return KVString::FromUtf8(std::strerror(error));
}

// A temporary folder beside the target, removed with what it holds unless kept.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            fs::remove_all(m_path, ignored);
        }
    }

    bool Create(const fs::path& folder, const std::string& name, int& error)
    {
        std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) {
            error = errno;
            return false;
        }
        m_path = buffer.data();
        // mkdtemp makes it private; a web server must be able to read the player.
        if (::chmod(m_path.c_str(), 0755) != 0) {
            error = errno;
            return false;
        }
        return true;
    }
    const fs::path& Path() const { return m_path; }
    void Keep() { m_path.clear(); }

private:
    fs::path m_path;
};

} // namespace

fs::path InstalledWebPlayerFolder()
{
    const fs::path program = ProgramFolder();
    return program.empty() ? fs::path() : program / kWebPlayerFolderName;
}

bool HasWebPlayer(const fs::path& source)
{
    std::error_code error;
    return !source.empty() && fs::is_regular_file(source / kWebPlayerScriptName, error);
}

bool PublishWebPlayer(const fs::path& source, const fs::path& pageFolder, KVString& reason,
                      std::span<const uint8_t> deviceFonts)
{
    const fs::path folder = pageFolder.empty() ? fs::path(".") : pageFolder;
    const fs::path target = folder / kWebPlayerFolderName;
    std::error_code error;
    const fs::file_status existing = fs::symlink_status(target, error);
    const bool replacing = fs::exists(existing);
    if (replacing && !fs::is_directory(existing)) {
        reason = ErrorText(ENOTDIR);
        return false;
    }

    TempFolder fresh;
    int code = 0;
    if (!fresh.Create(folder, kWebPlayerFolderName, code)) {
        reason = ErrorText(code);
        return false;
    }
    fs::directory_iterator entry(source, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error) &&
            !fs::copy_file(entry->path(), fresh.Path() / entry->path().filename(), error))
            break;
    }
    if (error) {
        reason = KVString::FromUtf8(error.message());
        return false;
    }
    if (!deviceFonts.empty()) {
        const fs::path fonts = fresh.Path() / kWebPlayerFontsName;
        std::FILE* file = std::fopen(fonts.c_str(), "wb");
        const bool written = file && std::fwrite(deviceFonts.data(), 1, deviceFonts.size(), file) == deviceFonts.size();
        const int code = errno;
        if ((file && std::fclose(file) != 0) || !written) {
            reason = ErrorText(written ? errno : code);
            return false;
        }
    }

    const std::string from = fresh.Path().string();
    const std::string to = target.string();
    if (!replacing) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            reason = ErrorText(errno);
            return false;
        }
        fresh.Keep();
        return true;
    }
    // Both names swap in one step; the old player then goes with the temporary name.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        reason = ErrorText(errno);
        return false;
    }
    // A file system without the swap: the old folder steps aside for a moment.
    TempFolder old;
    if (!old.Create(folder, kWebPlayerFolderName, code)) {
        reason = ErrorText(code);
        return false;
    }
    if (std::rename(to.c_str(), old.Path().c_str()) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int failed = errno;
        if (std::rename(old.Path().c_str(), to.c_str()) != 0)
            old.Keep();
        reason = ErrorText(failed);
        return false;
    }
    fresh.Keep();
    return true;
}
