// Test servers as child processes: started with posix_spawn, stopped by closing their input.
#include "tests/support/ServerProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace kvtest {
namespace {

// Making a test CA and starting Python take well under this on a loaded machine.
constexpr int kStartTimeoutMs = 20000;

class Pipe {
public:
    Pipe()
    {
        if (pipe2(m_fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    int Read() const { return m_fds[0]; }
    int Write() const { return m_fds[1]; }
    int ReleaseWrite() { return std::exchange(m_fds[1], -1); }
    void CloseRead()
    {
        if (m_fds[0] >= 0)
            close(std::exchange(m_fds[0], -1));
    }
    void CloseWrite()
    {
        if (m_fds[1] >= 0)
            close(std::exchange(m_fds[1], -1));
    }

private:
    int m_fds[2] = {-1, -1};
};

// The first line the server prints, read with a time-out.
std::string ReadFirstLine(int fd, const std::string& what)
{
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, kStartTimeoutMs) <= 0)
            throw std::runtime_error("the " + what + " did not report where it listens");
        char buffer[128];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            throw std::runtime_error("the " + what + " ended before reporting where it listens");
        line.append(buffer, static_cast<std::size_t>(count));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

ServerProcess::ServerProcess(const std::string& program, std::vector<std::string> arguments, const std::string& what)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Pipe input;
    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.Read(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.Write(), STDOUT_FILENO);
    const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + program);
    }
    input.CloseRead();
    output.CloseWrite();
    m_input = input.ReleaseWrite();
    try {
        m_firstLine = ReadFirstLine(output.Read(), what);
    } catch (...) {
        Stop();
        throw;
    }
}

ServerProcess::~ServerProcess()
{
    Stop();
}

void ServerProcess::Stop()
{
    if (m_input >= 0)
        close(std::exchange(m_input, -1));
    if (m_pid <= 0)
        return;
    for (int waited = 0; waited < 3000; waited += 10) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void ClearProxyEnvironment()
{
    for (const char* name : {"http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                             "FTP_PROXY", "ALL_PROXY"})
        unsetenv(name);
}

int UnusedLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("cannot bind a loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace kvtest
