// The one exception of the RETS client: what kind of failure, at which step, and its report.
#pragma once

#include <exception>
#include <string>

namespace kvrets {

class Redactor;

class RetsException : public std::exception {
public:
    enum class Kind {
        Transport,  // no connection, a dropped or timed-out transfer, a certificate that fails
        Http,       // an HTTP status other than success
        Reply,      // the server's RETS ReplyCode reports an error
        Parse,      // a reply that is not well-formed
        Limit,      // a reply larger than the session allows
        Auth,       // no authentication scheme that may be used here
        Value,      // a value that must not go into a request
        Usage,      // a call out of order or for a column the result does not have
    };

    RetsException(Kind kind, std::string where, std::string message, std::string extendedMessage = {},
                  int code = 0);

    const char* what() const noexcept override { return m_message.c_str(); }

    Kind GetKind() const { return m_kind; }
    const char* GetKindName() const;
    // The request that failed ("Login", "Search", ...) and the address without query or user data.
    const std::string& GetWhere() const { return m_where; }
    const std::string& GetMessage() const { return m_message; }
    // The server's or the transport's own words, when there are any.
    const std::string& GetExtendedMessage() const { return m_extendedMessage; }
    // The RETS ReplyCode for Reply, the HTTP status for Http, otherwise 0.
    int GetCode() const { return m_code; }

    // Kind, step, message and extended message, one per line.
    std::string GetFullReport() const;

    // Removes the secrets the redactor knows from every text.
    void Redact(const Redactor& redactor);

private:
    Kind m_kind;
    std::string m_where;
    std::string m_message;
    std::string m_extendedMessage;
    int m_code;
};

} // namespace kvrets
