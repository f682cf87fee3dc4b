// The RETS test server (rets_server.py) as a child process on 127.0.0.1, stopped with the object.
#pragma once

#include <memory>
#include <string>

#include "listing/rets/SessionOptions.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

namespace kvtest {

class RetsTestServer {
public:
    enum class Transport { Http, Https };

    // Starts the server and waits for the port it prints. Throws std::runtime_error when it cannot.
    explicit RetsTestServer(Transport transport = Transport::Http);
    RetsTestServer(const RetsTestServer&) = delete;
    RetsTestServer& operator=(const RetsTestServer&) = delete;

    // "http://127.0.0.1:<port>" (or https) followed by the path.
    std::string Url(const std::string& path) const;
    // The test CA's certificate (https only).
    std::string CaFile() const;

    // Options for a session with this server: short time-outs, a small reply limit, the test CA.
    kvrets::SessionOptions Options() const;

    // The user and password the server accepts.
    static constexpr const char* kUser = "agent";
    static constexpr const char* kPassword = "s3cret pass";
    static constexpr std::size_t kMaxReplyBytes = 256 * 1024;

private:
    Transport m_transport;
    std::unique_ptr<TempDir> m_tlsDir;
    std::unique_ptr<ServerProcess> m_process;  // stopped before its folder goes
    int m_port = 0;
};

} // namespace kvtest
