// One HTTP connection context (libcurl easy handle): authentication, cookies and bounded replies.
#include "listing/rets/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "listing/rets/RetsException.h"
#include "listing/rets/Url.h"

namespace kvrets {
namespace {

// Far above any real header block; a server that sends more is not a RETS server.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

CURL* Handle(void* curl)
{
    return static_cast<CURL*>(curl);
}

std::string TransportMessage(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "The server did not answer in time.";
    case CURLE_PARTIAL_FILE: return "The connection closed before the whole reply arrived.";
    case CURLE_GOT_NOTHING: return "The server closed the connection without a reply.";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return "The connection to the server was lost.";
    case CURLE_COULDNT_RESOLVE_HOST: return "The server's name could not be resolved.";
    case CURLE_COULDNT_CONNECT: return "The server could not be reached.";
    case CURLE_PEER_FAILED_VERIFICATION: return "The server's certificate could not be verified.";
    case CURLE_SSL_CONNECT_ERROR: return "The secure connection to the server failed.";
    case CURLE_UNSUPPORTED_PROTOCOL: return "Only http and https addresses can be used.";
    case CURLE_URL_MALFORMAT: return "The address is not valid.";
    case CURLE_WEIRD_SERVER_REPLY: return "The server's reply is not valid HTTP.";
    default: return "The request to the server failed.";
    }
}

void InitialiseCurlOnce()
{
    // libcurl wants its global set-up done once before any handle; a function-local static does that.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw std::runtime_error("libcurl could not be initialised");
}

} // namespace

struct HttpClient::Transfer {
    HttpReply reply;
    std::size_t maxBodyBytes = 0;
    std::size_t headerBytes = 0;
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
};

HttpClient::HttpClient(const SessionOptions& options) : m_options(options)
{
    InitialiseCurlOnce();
    m_curl = curl_easy_init();
    if (!m_curl)
        throw std::runtime_error("libcurl could not create a handle");
    CURL* curl = Handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // in-memory cookie engine: carries the session cookie
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.requestTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    if (!options.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
}

HttpClient::~HttpClient()
{
    curl_easy_cleanup(Handle(m_curl));
}

void HttpClient::SetCredentials(const std::string& userName, const std::string& password)
{
    m_userName = userName;
    m_password = password;
}

std::size_t HttpClient::OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    transfer->headerBytes += length;
    if (transfer->headerBytes > kMaxHeaderBytes) {
        transfer->headersTooLarge = true;
        return 0;
    }
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after an authentication challenge): only the last one counts.
        transfer->reply.headers.Clear();
        transfer->reply.body.clear();
        return length;
    }
    transfer->reply.headers.AddLine(line);  // a line that is no header is ignored, as browsers do
    return length;
}

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (length > transfer->maxBodyBytes - transfer->reply.body.size()) {
        transfer->bodyTooLarge = true;
        return 0;
    }
    transfer->reply.body.append(data, length);
    return length;
}

HttpReply HttpClient::Get(const std::string& url, const std::string& where)
{
    CURL* curl = Handle(m_curl);
    Transfer transfer;
    transfer.maxBodyBytes = m_options.maxReplyBytes;

    Slist headers;
    for (const std::string& line : {"RETS-Version: " + m_options.retsVersion, std::string("Accept: */*")}) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown)
            throw std::bad_alloc();
        (void)headers.release();
        headers.reset(grown);
    }

    long authTypes = CURLAUTH_DIGEST;
    if (IsHttpsUrl(url) || m_options.allowBasicOverHttp)
        authTypes |= CURLAUTH_BASIC;

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, authTypes);
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_userName.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(curl);

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);

    const std::string place = where + " at " + UrlForReport(url);
    if (transfer.bodyTooLarge) {
        throw RetsException(RetsException::Kind::Limit, place,
                            "The server's reply is larger than the " + std::to_string(m_options.maxReplyBytes) +
                                " bytes this session accepts.");
    }
    if (transfer.headersTooLarge) {
        throw RetsException(RetsException::Kind::Limit, place,
                            "The server's reply headers are larger than " + std::to_string(kMaxHeaderBytes) +
                                " bytes.");
    }
    if (result != CURLE_OK) {
        throw RetsException(RetsException::Kind::Transport, place, TransportMessage(result),
                            errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result)));
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.reply.status);
    transfer.reply.where = place;
    return std::move(transfer.reply);
}

std::vector<std::string> HttpClient::CookieValues() const
{
    std::vector<std::string> values;
    curl_slist* cookies = nullptr;
    if (curl_easy_getinfo(Handle(m_curl), CURLINFO_COOKIELIST, &cookies) != CURLE_OK)
        return values;
    Slist owned(cookies);
    for (curl_slist* item = cookies; item; item = item->next) {
        // Netscape cookie line: domain, subdomains, path, secure, expiry, name, value.
        const std::string_view line(item->data);
        const std::size_t tab = line.rfind('\t');
        if (tab != std::string_view::npos && tab + 1 < line.size())
            values.emplace_back(line.substr(tab + 1));
    }
    return values;
}

} // namespace kvrets
