// The sharing service stand-in (sharing_service.py) as a child process on 127.0.0.1.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

namespace kvtest {

class SharingServiceProcess {
public:
    struct Options {
        bool stallPdf = false;      // the FTP server never answers a store of a .pdf file
        bool implicitTls = false;   // the FTP server speaks TLS from the first byte
    };

    // Starts the service with a scenario of sharing_service.py and waits for its ports.
    // Throws std::runtime_error when it cannot start.
    explicit SharingServiceProcess(const std::string& scenario) : SharingServiceProcess(scenario, Options()) {}
    SharingServiceProcess(const std::string& scenario, Options options);
    SharingServiceProcess(const SharingServiceProcess&) = delete;
    SharingServiceProcess& operator=(const SharingServiceProcess&) = delete;

    int HttpsPort() const { return m_httpsPort; }
    int FtpPort() const { return m_ftpPort; }
    std::string WebHost() const { return "127.0.0.1:" + std::to_string(m_httpsPort); }
    std::string CaFile() const { return (m_dir / "ca.crt").string(); }
    std::filesystem::path FtpFolder() const { return m_dir / "ftp"; }

    // The decoded records of the requests so far, and the rest of each query, in order.
    struct Request {
        std::string record;
        std::string rest;
    };
    std::vector<Request> Requests() const;
    // The files in the FTP folder, sorted by name.
    std::vector<std::string> FtpFiles() const;
    std::vector<uint8_t> FtpFile(const std::string& name) const;

    static constexpr const char* kFtpUser = "tourist";
    static constexpr const char* kFtpPassword = "pa55word";
    static constexpr const char* kTourKey = "T-42:b";

private:
    TempDir m_dir;
    std::unique_ptr<ServerProcess> m_process;  // stopped before its folder goes
    int m_httpsPort = 0;
    int m_ftpPort = 0;
};

} // namespace kvtest
