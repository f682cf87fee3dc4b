// One libcurl easy handle with the settings every client of ours shares (internal to platform/net).
#pragma once

#include "platform/net/NetResult.h"

namespace kvp {

class CurlHandle {
public:
    // Throws std::runtime_error when libcurl cannot be initialised or gives no handle.
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    void* Get() const { return m_curl; }

    // Peer and host verification on, the CA file when one is set, time limits, no signals,
    // no redirects.
    void ApplyCommonOptions(const NetOptions& options);

    // Runs the transfer set up on the handle. Connections stay cached for the next Perform of
    // this handle and are closed (FTP: with QUIT) when the handle is destroyed. Returns a
    // libcurl result code.
    int Perform();

private:
    void* m_curl = nullptr;
    void* m_multi = nullptr;
};

} // namespace kvp
