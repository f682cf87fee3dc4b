// Removes secrets (the password, session cookies) from texts that reach a report.
#include "listing/rets/Redactor.h"

#include <algorithm>

#include "listing/rets/Url.h"

namespace kvrets {
namespace {

constexpr std::string_view kMark = "[redacted]";

void ReplaceAll(std::string& text, std::string_view secret)
{
    std::size_t position = 0;
    while ((position = text.find(secret, position)) != std::string::npos) {
        text.replace(position, secret.size(), kMark);
        position += kMark.size();
    }
}

} // namespace

void Redactor::Add(std::string_view secret)
{
    if (secret.empty())
        return;
    for (std::string form : {std::string(secret), PercentEncode(secret)}) {
        if (std::find(m_secrets.begin(), m_secrets.end(), form) == m_secrets.end())
            m_secrets.push_back(std::move(form));
    }
    std::stable_sort(m_secrets.begin(), m_secrets.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Redactor::Apply(std::string text) const
{
    for (const std::string& secret : m_secrets)
        ReplaceAll(text, secret);
    return text;
}

} // namespace kvrets
