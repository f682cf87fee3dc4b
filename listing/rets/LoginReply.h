// What a successful Login reply tells: the capability addresses and the other key=value lines.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kvrets {

struct HttpReply;

class LoginReply {
public:
    // Reads the RETS-RESPONSE body (or, from RETS 1.0 servers, the text of the RETS element).
    // Throws RetsException (Reply, Parse).
    static LoginReply FromReply(const HttpReply& reply, const std::string& loginUrl, const std::string& where);

    // The value of a key, whatever its case ("Search", "search"), or empty.
    std::string Get(std::string_view key) const;

    // The capability's address resolved against the login address; empty when the server names
    // none. Throws RetsException (Parse) for an address that is not http or https.
    std::string GetCapabilityUrl(std::string_view capability) const;

private:
    std::string m_loginUrl;
    std::map<std::string, std::string, std::less<>> m_values;  // keys in lower case
};

} // namespace kvrets
