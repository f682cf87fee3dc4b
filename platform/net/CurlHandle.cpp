// The shared libcurl set-up of the network clients.
#include "platform/net/CurlHandle.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

namespace kvp {
namespace {

void InitialiseCurlOnce()
{
    // libcurl wants its global set-up done once before any handle.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw std::runtime_error("libcurl could not be initialised");
}

} // namespace

CurlHandle::CurlHandle()
{
    InitialiseCurlOnce();
    m_curl = curl_easy_init();
    if (!m_curl)
        throw std::runtime_error("libcurl could not create a handle");
}

CurlHandle::~CurlHandle()
{
    curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

void CurlHandle::ApplyCommonOptions(const NetOptions& options)
{
    CURL* curl = static_cast<CURL*>(m_curl);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    // A stall of the whole stall time at under one byte a second is a time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options.stallTimeoutMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (options.stallTimeoutMs + 999) / 1000));
}

} // namespace kvp
