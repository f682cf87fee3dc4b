// An FTP client over TLS: log in, binary uploads from memory with progress and cancel, delete, quit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/net/CurlHandle.h"
#include "platform/net/NetResult.h"

namespace kvp {

class FtpClient {
public:
    enum class Security {
        Explicit,  // plain connection upgraded with AUTH TLS before the login; refused without it
        Implicit,  // TLS from the first byte (the port 990 convention)
    };

    // Called with the bytes of the current file sent so far; false cancels the transfer.
    using Progress = std::function<bool(uint64_t bytesSent)>;

    explicit FtpClient(const NetOptions& options);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in. The credentials are kept for reconnecting after a lost or cancelled transfer and
    // appear in no result text.
    NetResult Connect(const std::string& host, int port, const std::string& user,
                      const std::string& password, Security security);

    // Stores the bytes in binary mode as `remoteName` in the login folder. A name holding a
    // path separator or a control character is refused before anything is sent.
    NetResult Upload(const std::string& remoteName, std::span<const uint8_t> bytes, const Progress& progress);

    NetResult Delete(const std::string& remoteName);

    // Ends the session (QUIT) and forgets the credentials.
    void Quit();

    bool IsConnected() const { return m_handle != nullptr; }

private:
    struct Source;
    static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, int64_t downTotal, int64_t downNow, int64_t upTotal, int64_t upNow);
    static std::size_t OnDiscard(char* data, std::size_t size, std::size_t count, void* user);

    NetOptions m_options;
    std::unique_ptr<CurlHandle> m_handle;
    std::string m_baseUrl;  // "ftp://host:port/" or "ftps://host:port/"
};

// True for a name the client will store: not empty, not "." or "..", no '/' or '\\', no control
// character.
bool IsPlainRemoteName(const std::string& name);

} // namespace kvp
