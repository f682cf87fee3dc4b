// The RETS test server (rets_server.py) as a child process on 127.0.0.1, stopped with the object.
#include "tests/listing/RetsTestServer.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

RetsTestServer::RetsTestServer(Transport transport) : m_transport(transport)
{
    std::vector<std::string> arguments = {OW_PYTHON, OW_RETS_SERVER};
    if (transport == Transport::Https) {
        m_tlsDir = std::make_unique<TempDir>();
        arguments.push_back("--tls-dir");
        arguments.push_back(m_tlsDir->Path().string());
    }
    m_process = std::make_unique<ServerProcess>(OW_PYTHON, std::move(arguments), "RETS test server");
    const std::string& line = m_process->FirstLine();
    if (line.rfind("PORT ", 0) != 0)
        throw std::runtime_error("unexpected first line from the RETS test server: " + line);
    m_port = std::stoi(line.substr(5));
}

std::string RetsTestServer::Url(const std::string& path) const
{
    const char* scheme = m_transport == Transport::Https ? "https" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string RetsTestServer::CaFile() const
{
    return m_tlsDir ? (m_tlsDir->Path() / "ca.crt").string() : std::string();
}

kvrets::SessionOptions RetsTestServer::Options() const
{
    kvrets::SessionOptions options;
    options.userAgent = "listing-tests/1.0";
    options.caFile = CaFile();
    // Generous: a sanitized build on a busy host can take seconds over a TLS handshake; tests
    // that wait for a stalled server set their own, shorter limit.
    options.connectTimeout = std::chrono::milliseconds(10000);
    options.requestTimeout = std::chrono::milliseconds(10000);
    options.maxReplyBytes = kMaxReplyBytes;
    return options;
}

} // namespace kvtest
