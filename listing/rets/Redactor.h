// Removes secrets (the password, session cookies) from texts that reach a report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvrets {

class Redactor {
public:
    // Remembers a secret; empty texts are ignored.
    void Add(std::string_view secret);
    void Clear() { m_secrets.clear(); }

    // The text with every known secret, as it stands or percent-encoded, replaced by "[redacted]".
    std::string Apply(std::string text) const;

private:
    std::vector<std::string> m_secrets;  // longest first, so a secret inside another goes with it
};

} // namespace kvrets
