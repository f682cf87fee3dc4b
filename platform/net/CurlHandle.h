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

private:
    void* m_curl = nullptr;
};

} // namespace kvp
