// What a successful Login reply tells: the capability addresses and the other key=value lines.
#include "listing/rets/LoginReply.h"

#include "listing/rets/HeaderList.h"
#include "listing/rets/HttpClient.h"
#include "listing/rets/RetsException.h"
#include "listing/rets/RetsReply.h"
#include "listing/rets/Url.h"

namespace kvrets {

LoginReply LoginReply::FromReply(const HttpReply& reply, const std::string& loginUrl, const std::string& where)
{
    RequireHttpSuccess(reply, where);
    const XmlReply xml = ParseReplyXml(reply, where);
    RequireSuccess(ReadReplyStatus(xml, where), where);

    LoginReply login;
    login.m_loginUrl = loginUrl;
    const int response = xml.Find("RETS-RESPONSE");
    const std::string& text = xml.Elements()[static_cast<std::size_t>(response >= 0 ? response : 0)].text;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            const std::string key = ToLowerAscii(TrimBlanks(line.substr(0, equals)));
            if (!key.empty())
                login.m_values.emplace(key, std::string(TrimBlanks(line.substr(equals + 1))));
        }
        start = end + 1;
    }
    return login;
}

std::string LoginReply::Get(std::string_view key) const
{
    const auto found = m_values.find(ToLowerAscii(key));
    return found == m_values.end() ? std::string() : found->second;
}

std::string LoginReply::GetCapabilityUrl(std::string_view capability) const
{
    const std::string value = Get(capability);
    if (value.empty())
        return {};
    const std::string resolved = ResolveUrl(m_loginUrl, value);
    if (resolved.empty())
        throw RetsException(RetsException::Kind::Parse, std::string(capability),
                            "The login reply's " + std::string(capability) + " address is not an http or https address.");
    return resolved;
}

} // namespace kvrets
