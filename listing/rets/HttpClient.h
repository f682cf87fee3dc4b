// One HTTP connection context (libcurl easy handle): authentication, cookies and bounded replies.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "listing/rets/HeaderList.h"
#include "listing/rets/SessionOptions.h"

namespace kvrets {

struct HttpReply {
    long status = 0;
    HeaderList headers;  // of the final response (the answers to authentication challenges are dropped)
    std::string body;
    std::string where;  // the request and its address as reports show them ("Search at http://host/path")
};

class HttpClient {
public:
    explicit HttpClient(const SessionOptions& options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetCredentials(const std::string& userName, const std::string& password);

    // GET of the address. Throws RetsException (Transport, Limit) naming `where` when no complete
    // reply arrives; any HTTP status is returned to the caller.
    HttpReply Get(const std::string& url, const std::string& where);

    // The values of every cookie the server has set, so that reports can leave them out.
    std::vector<std::string> CookieValues() const;

private:
    struct Transfer;
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    SessionOptions m_options;
    void* m_curl = nullptr;  // CURL*, kept opaque so that callers need no libcurl header
    std::string m_userName;
    std::string m_password;
};

} // namespace kvrets
