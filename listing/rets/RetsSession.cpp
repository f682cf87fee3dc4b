// A RETS 1.x session: login, search, resource metadata, objects and logout over one HTTP context.
#include "listing/rets/RetsSession.h"

#include "listing/rets/HttpClient.h"
#include "listing/rets/RetsReply.h"
#include "listing/rets/Url.h"

namespace kvrets {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word)
{
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (EqualsIgnoringCase(text.substr(i, word.size()), word))
            return true;
    }
    return false;
}

// True when the 401 reply's challenges offer Basic and nothing stronger.
bool OffersOnlyBasic(const HttpReply& reply)
{
    bool basic = false;
    for (const std::string& challenge : reply.headers.GetAll("WWW-Authenticate")) {
        if (ContainsIgnoringCase(challenge, "digest"))
            return false;
        basic = basic || ContainsIgnoringCase(challenge, "basic");
    }
    return basic;
}

} // namespace

RetsSession::RetsSession(std::string loginUrl, SessionOptions options)
    : m_loginUrl(std::move(loginUrl)), m_options(std::move(options)), m_http(std::make_unique<HttpClient>(m_options))
{
    if (m_loginUrl.find("://") == std::string::npos)
        m_loginUrl = "http://" + m_loginUrl;
}

RetsSession::~RetsSession() = default;

template <typename Function>
auto RetsSession::Redacted(Function&& function) -> decltype(function())
{
    try {
        return function();
    } catch (RetsException& error) {
        RememberCookies();
        error.Redact(m_redactor);
        throw;
    }
}

void RetsSession::RememberCookies()
{
    for (const std::string& value : m_http->CookieValues())
        m_redactor.Add(value);
}

bool RetsSession::Login(const std::string& userName, const std::string& password)
{
    m_redactor.Add(password);
    m_login.reset();
    m_metadata.reset();
    return Redacted([&] {
        m_http->SetCredentials(userName, password);
        const std::string where = "Login";
        const HttpReply reply = m_http->Get(m_loginUrl, where);
        RememberCookies();
        if (reply.status == 401) {
            const bool basicAllowed = IsHttpsUrl(m_loginUrl) || m_options.allowBasicOverHttp;
            if (!basicAllowed && OffersOnlyBasic(reply)) {
                throw RetsException(RetsException::Kind::Auth, reply.where,
                                    "The server accepts only Basic authentication, which would send the password "
                                    "readable over plain http. Use the server's https address.");
            }
            return false;
        }
        LoginReply login = LoginReply::FromReply(reply, m_loginUrl, reply.where);

        m_login = std::move(login);

        // A server may name a page the client must fetch once after login; its content is not used.
        try {
            const std::string action = m_login->GetCapabilityUrl("Action");
            if (!action.empty()) {
                m_http->Get(action, "Action");
                RememberCookies();
            }
        } catch (const RetsException&) {
            // The action page is informational; the session stands without it.
        }
        return true;
    });
}

HttpReply RetsSession::Transact(std::string_view capability, const QueryParameters& parameters,
                                const std::string& where)
{
    if (!m_login)
        throw RetsException(RetsException::Kind::Usage, where, "The session is not logged in.");
    const std::string base = m_login->GetCapabilityUrl(capability);
    if (base.empty())
        throw RetsException(RetsException::Kind::Parse, where,
                            "The server's login reply names no " + std::string(capability) + " address.");
    const std::string url = AppendQuery(base, parameters);
    HttpReply reply = m_http->Get(url, where);
    RememberCookies();
    return reply;
}

SearchResultSet RetsSession::Search(const SearchRequest& request)
{
    return Redacted([&] {
        const HttpReply reply = Transact("Search", request.GetParameters(), "Search");
        return SearchResultSet::FromReply(reply, reply.where);
    });
}

const Metadata& RetsSession::GetMetadata()
{
    return Redacted([&]() -> const Metadata& {
        if (!m_metadata) {
            const QueryParameters parameters = {{"Type", "METADATA-RESOURCE"}, {"ID", "0"}, {"Format", "COMPACT"}};
            const HttpReply reply = Transact("GetMetadata", parameters, "GetMetadata");
            m_metadata = Metadata::FromReply(reply, reply.where);
        }
        return *m_metadata;
    });
}

GetObjectResponse RetsSession::GetObject(const GetObjectRequest& request)
{
    return Redacted([&] {
        if (request.IsEmpty())
            throw RetsException(RetsException::Kind::Usage, "GetObject", "The request names no objects.");
        const HttpReply reply = Transact("GetObject", request.GetParameters(), "GetObject");
        return GetObjectResponse::FromReply(reply, reply.where);
    });
}

bool RetsSession::Logout()
{
    if (!m_login)
        return false;
    bool acknowledged = false;
    try {
        const std::string url = m_login->GetCapabilityUrl("Logout");
        if (!url.empty()) {
            const HttpReply reply = m_http->Get(url, "Logout");
            if (reply.status == 200) {
                const XmlReply xml = ParseReplyXml(reply, reply.where);
                acknowledged = ReadReplyStatus(xml, reply.where).code == kReplySuccess;
            }
        }
    } catch (const RetsException&) {
        // Logging out only tells the server it may forget the session; nothing fetched depends on it.
    }
    m_login.reset();
    m_metadata.reset();
    return acknowledged;
}

} // namespace kvrets
