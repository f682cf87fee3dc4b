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
    // The multi handle owns the cached connections: closing it ends them before the easy handle goes.
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

int CurlHandle::Perform()
{
    // Our own loop over a multi handle rather than curl_easy_perform: the easy loop can sleep a
    // whole second while a freshly opened FTP data connection is already usable.
    constexpr int kWaitMs = 20;
    CURL* curl = static_cast<CURL*>(m_curl);
    if (!m_multi) {
        m_multi = curl_multi_init();
        if (!m_multi)
            return CURLE_OUT_OF_MEMORY;
    }
    CURLM* multi = static_cast<CURLM*>(m_multi);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running > 0 && curl_multi_poll(multi, nullptr, 0, kWaitMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    return result;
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
