// The HTTPS GET client on libcurl.
#include "platform/net/HttpsClient.h"

#include <curl/curl.h>

#include <string_view>

namespace kvp {
namespace {

struct Body {
    std::string bytes;
    bool tooLarge = false;
};

bool NeedsEscape(unsigned char byte)
{
    if (byte <= 0x20 || byte >= 0x7F)
        return true;
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::string EscapeUrlBytes(const std::string& url)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (const char ch : url) {
        const auto byte = static_cast<unsigned char>(ch);
        if (NeedsEscape(byte)) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

std::vector<std::string> SplitReplyLines(const std::string& body)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        const std::size_t next = end == std::string::npos ? body.size() : end + 1;
        if (end == std::string::npos)
            end = body.size();
        std::size_t stop = end;
        if (stop > start && body[stop - 1] == '\r')
            --stop;
        lines.emplace_back(body, start, stop - start);
        start = next;
    }
    return lines;
}

HttpsClient::HttpsClient(const NetOptions& options) : m_options(options)
{
    m_handle.ApplyCommonOptions(options);
    CURL* curl = static_cast<CURL*>(m_handle.Get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpsClient::OnBody);
}

std::size_t HttpsClient::OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const std::size_t length = size * count;
    if (length > kMaxReplyBytes - body->bytes.size()) {
        body->tooLarge = true;
        return 0;
    }
    body->bytes.append(data, length);
    return length;
}

NetResult HttpsClient::Get(const std::string& url, std::vector<std::string>& lines)
{
    lines.clear();
    CURL* curl = static_cast<CURL*>(m_handle.Get());
    const std::string escaped = EscapeUrlBytes(url);
    Body body;
    curl_easy_setopt(curl, CURLOPT_URL, escaped.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode result = static_cast<CURLcode>(m_handle.Perform());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);

    if (body.tooLarge)
        return NetResult::Failure(NetResult::kReplyTooLarge);
    if (result != CURLE_OK)
        return NetResult::Failure(result);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        return NetResult::Failure(static_cast<int>(status < 100 ? 100 : status));
    lines = SplitReplyLines(body.bytes);
    return NetResult::Success();
}

} // namespace kvp
