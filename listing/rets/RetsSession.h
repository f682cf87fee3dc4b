// A RETS 1.x session: login, search, resource metadata, objects and logout over one HTTP context.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "listing/rets/GetObjectRequest.h"
#include "listing/rets/GetObjectResponse.h"
#include "listing/rets/LoginReply.h"
#include "listing/rets/Metadata.h"
#include "listing/rets/Redactor.h"
#include "listing/rets/RetsException.h"
#include "listing/rets/SearchRequest.h"
#include "listing/rets/SearchResultSet.h"
#include "listing/rets/SessionOptions.h"

namespace kvrets {

class HttpClient;
struct HttpReply;

// Every call that talks to the server throws RetsException on failure; its texts never hold the
// password or the session's cookies.
class RetsSession {
public:
    // An address without a scheme is taken as http, as libcurl does.
    explicit RetsSession(std::string loginUrl, SessionOptions options = {});
    ~RetsSession();
    RetsSession(const RetsSession&) = delete;
    RetsSession& operator=(const RetsSession&) = delete;

    // False when the server refuses the user name or password (HTTP 401). Throws RetsException
    // (Auth) when the server offers only Basic authentication and Basic may not be used here.
    bool Login(const std::string& userName, const std::string& password);
    bool IsLoggedIn() const { return m_login.has_value(); }

    SearchResultSet Search(const SearchRequest& request);

    // The server's resource metadata, fetched on first use and kept for the session.
    const Metadata& GetMetadata();

    GetObjectResponse GetObject(const GetObjectRequest& request);

    // Ends the session. Never throws for a server that fails to answer: what was fetched stays
    // valid either way. Returns whether the server acknowledged the logout.
    bool Logout();

private:
    HttpReply Transact(std::string_view capability, const QueryParameters& parameters, const std::string& where);
    void RememberCookies();
    template <typename Function>
    auto Redacted(Function&& function) -> decltype(function());

    std::string m_loginUrl;
    SessionOptions m_options;
    std::unique_ptr<HttpClient> m_http;
    Redactor m_redactor;
    std::optional<LoginReply> m_login;
    std::optional<Metadata> m_metadata;
};

} // namespace kvrets
