// The sharing service stand-in as a child process, stopped with the object.
#include "tests/document/SharingServiceProcess.h"

#include <arpa/inet.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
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

// Making the test CA and starting Python take well under this on a loaded machine.
constexpr int kStartTimeoutMs = 20000;

std::string ReadFirstLine(int fd)
{
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, kStartTimeoutMs) <= 0)
            throw std::runtime_error("the sharing test service did not report its ports");
        char buffer[128];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0)
            throw std::runtime_error("the sharing test service ended before reporting its ports");
        line.append(buffer, static_cast<std::size_t>(count));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

SharingServiceProcess::SharingServiceProcess(const std::string& scenario, Options options)
{
    std::vector<std::string> arguments = {OW_UPLOAD_PYTHON, OW_SHARING_SERVICE, "--dir", m_dir.Path().string(),
                                          "--scenario", scenario};
    if (options.stallPdf)
        arguments.push_back("--stall-pdf");
    if (options.implicitTls)
        arguments.push_back("--implicit");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned = posix_spawn(&m_pid, OW_UPLOAD_PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    if (spawned != 0) {
        m_pid = -1;
        close(output[0]);
        Stop();
        throw std::runtime_error("cannot start " + std::string(OW_UPLOAD_PYTHON));
    }
    try {
        const std::string line = ReadFirstLine(output[0]);
        close(output[0]);
        if (std::sscanf(line.c_str(), "PORTS %d %d", &m_httpsPort, &m_ftpPort) != 2)
            throw std::runtime_error("unexpected first line from the sharing test service: " + line);
    } catch (...) {
        close(output[0]);
        Stop();
        throw;
    }
}

SharingServiceProcess::~SharingServiceProcess()
{
    Stop();
}

void SharingServiceProcess::Stop()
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

std::vector<SharingServiceProcess::Request> SharingServiceProcess::Requests() const
{
    std::vector<Request> requests;
    std::ifstream log(m_dir / "requests.log");
    std::string line;
    while (std::getline(log, line)) {
        const std::size_t tab = line.find('\t');
        requests.push_back({line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1)});
    }
    return requests;
}

std::vector<std::string> SharingServiceProcess::FtpFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FtpFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> SharingServiceProcess::FtpFile(const std::string& name) const
{
    std::ifstream file(FtpFolder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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
