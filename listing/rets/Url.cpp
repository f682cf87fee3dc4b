// Addresses: percent-encoding, resolving capability addresses, and the form shown in reports.
#include "listing/rets/Url.h"

#include <curl/curl.h>

#include <memory>

namespace kvrets {
namespace {

struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// One part of a parsed address, or empty when it has none.
std::string GetPart(CURLU* handle, CURLUPart part)
{
    char* raw = nullptr;
    if (curl_url_get(handle, part, &raw, 0) != CURLUE_OK || !raw)
        return {};
    CurlText owned(raw);
    return owned.get();
}

UrlHandle Parse(const std::string& url)
{
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return nullptr;
    return handle;
}

bool IsHttpScheme(const std::string& scheme)
{
    return scheme == "http" || scheme == "https";
}

} // namespace

std::string PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string ResolveUrl(const std::string& base, const std::string& reference)
{
    UrlHandle handle = Parse(base);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK)
        return {};
    if (!IsHttpScheme(GetPart(handle.get(), CURLUPART_SCHEME)))
        return {};
    return GetPart(handle.get(), CURLUPART_URL);
}

std::string AppendQuery(const std::string& url, const QueryParameters& parameters)
{
    UrlHandle handle = Parse(url);
    if (!handle)
        return {};
    for (const auto& [name, value] : parameters) {
        const std::string pair = PercentEncode(name) + "=" + PercentEncode(value);
        if (curl_url_set(handle.get(), CURLUPART_QUERY, pair.c_str(), CURLU_APPENDQUERY) != CURLUE_OK)
            return {};
    }
    return GetPart(handle.get(), CURLUPART_URL);
}

std::string UrlForReport(const std::string& url)
{
    UrlHandle handle = Parse(url);
    if (!handle)
        return "(not a valid address)";
    std::string text = GetPart(handle.get(), CURLUPART_SCHEME) + "://" + GetPart(handle.get(), CURLUPART_HOST);
    const std::string port = GetPart(handle.get(), CURLUPART_PORT);
    if (!port.empty())
        text += ":" + port;
    return text + GetPart(handle.get(), CURLUPART_PATH);
}

bool IsHttpsUrl(const std::string& url)
{
    UrlHandle handle = Parse(url);
    return handle && GetPart(handle.get(), CURLUPART_SCHEME) == "https";
}

} // namespace kvrets
