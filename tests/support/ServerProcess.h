// A test server script run as a child process on 127.0.0.1: it reports where it listens on its
// first line of output and stops when its standard input closes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace kvtest {

class ServerProcess {
public:
    // Starts the program with the arguments (the first is the program's name) and waits for the
    // first line it prints. Throws std::runtime_error, naming the server as `what`, when it cannot.
    ServerProcess(const std::string& program, std::vector<std::string> arguments, const std::string& what);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& FirstLine() const { return m_firstLine; }

private:
    // Closes the server's input and waits up to 3 s for it to end, then kills it.
    void Stop();

    pid_t m_pid = -1;
    int m_input = -1;
    std::string m_firstLine;
};

// Removes proxy settings from the environment so that requests to 127.0.0.1 go straight there.
void ClearProxyEnvironment();

// A port on 127.0.0.1 that nothing listens on (bound, then released).
int UnusedLoopbackPort();

} // namespace kvtest
