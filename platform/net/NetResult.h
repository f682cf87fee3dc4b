// The outcome of a network operation: a result code (0 for success) and a text for people.
#pragma once

#include <string>

namespace kvp {

// Result codes are libcurl's codes, so that a reported number means the same everywhere;
// HTTP replies outside 2xx give the status itself (100 and up, above every libcurl code).
struct NetResult {
    static constexpr int kOk = 0;
    static constexpr int kUnsupportedAddress = 1;
    static constexpr int kCouldNotConnect = 7;
    static constexpr int kLoginDenied = 67;
    static constexpr int kTimedOut = 28;
    static constexpr int kCancelled = 42;
    static constexpr int kCertificateRefused = 60;
    static constexpr int kReplyTooLarge = 63;
    static constexpr int kBadAddress = 3;

    int code = kOk;
    std::string text;

    bool Ok() const { return code == kOk; }
    bool Cancelled() const { return code == kCancelled; }
    bool TimedOut() const { return code == kTimedOut; }

    static NetResult Success() { return {}; }
    // A failure with the text that belongs to the code.
    static NetResult Failure(int code);
};

// The text shown for a result code; never holds addresses, names or credentials.
std::string NetResultText(int code);

// Settings shared by the secure clients.
struct NetOptions {
    // A CA bundle to trust in place of the system's store (tests use their own CA); empty for
    // the system store. Certificates and host names are always verified.
    std::string caFile;
    long connectTimeoutMs = 30000;
    // A transfer or reply that moves no byte for this long fails as timed out.
    long stallTimeoutMs = 30000;
};

} // namespace kvp
