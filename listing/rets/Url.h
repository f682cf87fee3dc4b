// Addresses: percent-encoding, resolving capability addresses, and the form shown in reports.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvrets {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncode(std::string_view text);

// The reference resolved against the base; empty when the result is not an http or https address.
std::string ResolveUrl(const std::string& base, const std::string& reference);

// The address with the parameters added to its query, each name and value percent-encoded.
std::string AppendQuery(const std::string& url, const QueryParameters& parameters);

// scheme://host[:port]/path: no user data, query or fragment, so no secret reaches a report.
std::string UrlForReport(const std::string& url);

// True when the address uses https.
bool IsHttpsUrl(const std::string& url);

} // namespace kvrets
