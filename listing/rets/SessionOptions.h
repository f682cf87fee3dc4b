// Settings of a RETS session: authentication policy, headers, certificates, time and size limits.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kvrets {

struct SessionOptions {
    // Basic authentication sends the password readable by anyone on the path, so it is offered
    // only over https unless this is set. Digest is always offered.
    bool allowBasicOverHttp = false;

    std::string userAgent = "OstrandWalk/1.0";
    std::string retsVersion = "RETS/1.7.2";

    // A file of trusted CA certificates; empty means the system's CA store.
    std::string caFile;

    std::chrono::milliseconds connectTimeout{15000};
    // The longest a single request may take, reply included.
    std::chrono::milliseconds requestTimeout{120000};

    // The largest reply body accepted; a larger one ends the transfer with an error.
    std::size_t maxReplyBytes = 64u * 1024u * 1024u;
};

} // namespace kvrets
