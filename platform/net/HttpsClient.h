// An HTTPS GET client that returns the reply body as lines of 8-bit text.
#pragma once

#include <string>
#include <vector>

#include "platform/net/CurlHandle.h"
#include "platform/net/NetResult.h"

namespace kvp {

class HttpsClient {
public:
    // Replies are short texts; a larger one fails rather than filling memory.
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

    // The connection is kept between requests and closed with the client.
    explicit HttpsClient(const NetOptions& options);

    // Fetches an https address. Bytes that may not stand in an address (spaces, controls, bytes
    // above 0x7E and a few marks) are sent percent-escaped. On success the body's lines are in
    // `lines`, without their line ends ("\n" or "\r\n"); a reply that is not 2xx is a failure
    // whose code is the HTTP status.
    NetResult Get(const std::string& url, std::vector<std::string>& lines);

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    NetOptions m_options;
    CurlHandle m_handle;
};

// The address with every byte that may not stand in it percent-escaped.
std::string EscapeUrlBytes(const std::string& url);

// The body split into lines at "\n", a "\r" before it dropped; no line after a final "\n".
std::vector<std::string> SplitReplyLines(const std::string& body);

} // namespace kvp
