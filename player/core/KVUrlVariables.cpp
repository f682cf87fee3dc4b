// URL-encoded variables ("a=1&b=two"): a loaded variables file, or the query of a movie's URL.
#include "player/core/KVUrlVariables.h"

#include <string>

#include "core/util/KVHexDigit.h"
#include "platform/codepage/AnsiCodePage.h"

namespace {

KVString Unescape(std::string_view part, bool ansi)
{
    std::string bytes;
    bytes.reserve(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            bytes.push_back(' ');
        } else if (c == '%' && i + 2 < part.size() && HexDigitValue(part[i + 1]) >= 0 && HexDigitValue(part[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(HexDigitValue(part[i + 1]) * 16 + HexDigitValue(part[i + 2])));
            i += 2;
        } else {
            bytes.push_back(c);
        }
    }
    if (ansi) {
        const std::u16string wide = kvp::AnsiToUtf16(bytes);
        return KVString(wide.data(), static_cast<int>(wide.size()));
    }
    return KVString::FromUtf8(bytes);
}

} // namespace

std::vector<std::pair<KVString, KVString>> KVDecodeUrlVariables(std::string_view encoded, bool ansi)
{
    // A UTF-8 file may open with its byte-order mark.
    if (!ansi && encoded.starts_with("\xEF\xBB\xBF"))
        encoded.remove_prefix(3);
    std::vector<std::pair<KVString, KVString>> pairs;
    while (!encoded.empty()) {
        const size_t end = encoded.find('&');
        const std::string_view pair = encoded.substr(0, end);
        encoded = end == std::string_view::npos ? std::string_view() : encoded.substr(end + 1);
        const size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        if (name.empty())
            continue;
        pairs.emplace_back(Unescape(name, ansi),
                           equals == std::string_view::npos ? KVString() : Unescape(pair.substr(equals + 1), ansi));
    }
    return pairs;
}

KVString KVUrlQuery(const KVString& url)
{
    const int mark = url.Find(u'?');
    return mark < 0 ? KVString() : url.Mid(mark + 1);
}

KVString KVUrlWithoutQuery(const KVString& url)
{
    const int mark = url.Find(u'?');
    return mark < 0 ? url : url.Left(mark);
}
