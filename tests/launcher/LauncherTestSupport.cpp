// Byte files, zlib records and process helpers for the launcher tests.
#include "tests/launcher/LauncherTestSupport.h"

#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kvtest {

Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes ZlibCompress(const Bytes& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}

Bytes PlayerRecord(uint32_t kind, uint32_t programSize, const Bytes& stored, int64_t storedSize)
{
    const auto declared = static_cast<uint32_t>(storedSize < 0 ? static_cast<int64_t>(stored.size()) : storedSize);
    Bytes record;
    for (uint32_t word : {kind, programSize, declared}) {
        for (int i = 0; i < 4; ++i)
            record.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    record.insert(record.end(), stored.begin(), stored.end());
    return record;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes, unsigned mode)
{
    WriteFileBytes(path, bytes);
    ::chmod(path.c_str(), mode);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    return names;
}

int Spawn(const std::string& path, const std::vector<std::string>& arguments,
          const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : environment)
            replaced = replaced || text.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            variables.push_back(text);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + path);
    return pid;
}

int WaitExitCode(int pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildReaper::ChildReaper()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ChildReaper::~ChildReaper()
{
    WaitForAll(5000);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

bool ChildReaper::WaitForAll(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid < 0 && errno == EINTR)
            continue;
        if (pid < 0)
            return errno == ECHILD;
        if (pid > 0)
            continue;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace kvtest
