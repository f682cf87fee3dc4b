// posix_spawn, getppid and /proc/self/exe behind the calls a launcher makes.
#include "platform/process/ProcessStart.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace kvp {

int StartProgram(const std::string& path, const std::vector<std::string>& arguments, std::string* error)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // glibc's posix_spawn reports a failed exec here rather than in the child.
    const int result = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        if (error)
            *error = path + ": " + std::strerror(result);
        return -1;
    }
    return pid;
}

int ParentProcessId()
{
    const pid_t parent = ::getppid();
    return parent > 1 ? parent : 0;
}

std::string OwnProgramPath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace kvp
