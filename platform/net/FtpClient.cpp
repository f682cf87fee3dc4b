// The FTP client on libcurl; every session runs over TLS with verified certificates.
#include "platform/net/FtpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace kvp {
namespace {

CURL* Curl(const std::unique_ptr<CurlHandle>& handle)
{
    return static_cast<CURL*>(handle->Get());
}

// A host name or address that can stand in an address as it is; IPv6 addresses get brackets.
bool HostForUrl(const std::string& host, std::string& out)
{
    if (host.empty())
        return false;
    const bool ipv6 = host.find(':') != std::string::npos;
    for (const char ch : host) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '.' || ch == '-' || (ipv6 && ch == ':');
        if (!ok)
            return false;
    }
    out = ipv6 ? "[" + host + "]" : host;
    return true;
}

} // namespace

struct FtpClient::Source {
    std::span<const uint8_t> bytes;
    std::size_t offset = 0;
    const Progress* progress = nullptr;
};

bool IsPlainRemoteName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x20 || byte == 0x7F || ch == '/' || ch == '\\';
    });
}

FtpClient::FtpClient(const NetOptions& options) : m_options(options) {}

FtpClient::~FtpClient() = default;

NetResult FtpClient::Connect(const std::string& host, int port, const std::string& user,
                             const std::string& password, Security security)
{
    Quit();
    std::string urlHost;
    if (!HostForUrl(host, urlHost) || port <= 0 || port > 65535)
        return NetResult::Failure(NetResult::kBadAddress);
    m_handle = std::make_unique<CurlHandle>();
    m_handle->ApplyCommonOptions(m_options);
    CURL* curl = Curl(m_handle);
    const char* scheme = security == Security::Implicit ? "ftps" : "ftp";
    m_baseUrl = std::string(scheme) + "://" + urlHost + ":" + std::to_string(port) + "/";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FtpClient::OnDiscard);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &FtpClient::OnRead);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpClient::OnProgress);

    // A request without a body logs in and stays connected.
    curl_easy_setopt(curl, CURLOPT_URL, m_baseUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    const CURLcode result = static_cast<CURLcode>(m_handle->Perform());
    if (result != CURLE_OK) {
        Quit();
        return NetResult::Failure(result);
    }
    return NetResult::Success();
}

std::size_t FtpClient::OnDiscard(char* data, std::size_t size, std::size_t count, void* user)
{
    return size * count;
}

std::size_t FtpClient::OnRead(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* source = static_cast<Source*>(user);
    const std::size_t length = std::min(size * count, source->bytes.size() - source->offset);
    if (length > 0)
        std::memcpy(buffer, source->bytes.data() + source->offset, length);
    source->offset += length;
    return length;
}

int FtpClient::OnProgress(void* user, int64_t, int64_t, int64_t, int64_t upNow)
{
    auto* source = static_cast<Source*>(user);
    if (!source->progress || !*source->progress)
        return 0;
    return (*source->progress)(static_cast<uint64_t>(std::max<int64_t>(upNow, 0))) ? 0 : 1;
}

NetResult FtpClient::Upload(const std::string& remoteName, std::span<const uint8_t> bytes, const Progress& progress)
{
    if (!m_handle)
        return NetResult::Failure(NetResult::kCouldNotConnect);
    if (!IsPlainRemoteName(remoteName))
        return NetResult::Failure(NetResult::kBadAddress);
    CURL* curl = Curl(m_handle);
    char* escaped = curl_easy_escape(curl, remoteName.data(), static_cast<int>(remoteName.size()));
    if (!escaped)
        return NetResult::Failure(CURLE_OUT_OF_MEMORY);
    const std::string url = m_baseUrl + escaped;
    curl_free(escaped);

    Source source{bytes, 0, &progress};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &source);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = static_cast<CURLcode>(m_handle->Perform());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    return result == CURLE_OK ? NetResult::Success() : NetResult::Failure(result);
}

NetResult FtpClient::Delete(const std::string& remoteName)
{
    if (!m_handle)
        return NetResult::Failure(NetResult::kCouldNotConnect);
    if (!IsPlainRemoteName(remoteName))
        return NetResult::Failure(NetResult::kBadAddress);
    CURL* curl = Curl(m_handle);
    const std::string command = "DELE " + remoteName;
    curl_slist* commands = curl_slist_append(nullptr, command.c_str());
    if (!commands)
        return NetResult::Failure(CURLE_OUT_OF_MEMORY);
    curl_easy_setopt(curl, CURLOPT_URL, m_baseUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    const CURLcode result = static_cast<CURLcode>(m_handle->Perform());
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    return result == CURLE_OK ? NetResult::Success() : NetResult::Failure(result);
}

void FtpClient::Quit()
{
    // Cleaning up the handle sends QUIT on a live connection.
    m_handle.reset();
    m_baseUrl.clear();
}

} // namespace kvp
