// The one exception of the RETS client: what kind of failure, at which step, and its report.
#include "listing/rets/RetsException.h"

#include "listing/rets/Redactor.h"

namespace kvrets {

RetsException::RetsException(Kind kind, std::string where, std::string message, std::string extendedMessage,
                             int code)
    : m_kind(kind),
      m_where(std::move(where)),
      m_message(std::move(message)),
      m_extendedMessage(std::move(extendedMessage)),
      m_code(code)
{
}

const char* RetsException::GetKindName() const
{
    switch (m_kind) {
    case Kind::Transport: return "RetsTransportException";
    case Kind::Http: return "RetsHttpException";
    case Kind::Reply: return "RetsReplyException";
    case Kind::Parse: return "RetsParseException";
    case Kind::Limit: return "RetsLimitException";
    case Kind::Auth: return "RetsAuthException";
    case Kind::Value: return "RetsValueException";
    case Kind::Usage: return "RetsUsageException";
    }
    return "RetsException";
}

std::string RetsException::GetFullReport() const
{
    std::string report = GetKindName();
    if (!m_where.empty())
        report += " in " + m_where;
    report += "\nMessage: " + m_message;
    if (m_code != 0)
        report += "\nCode: " + std::to_string(m_code);
    if (!m_extendedMessage.empty())
        report += "\nDetails: " + m_extendedMessage;
    return report;
}

void RetsException::Redact(const Redactor& redactor)
{
    m_where = redactor.Apply(m_where);
    m_message = redactor.Apply(m_message);
    m_extendedMessage = redactor.Apply(m_extendedMessage);
}

} // namespace kvrets
