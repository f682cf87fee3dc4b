// Base64 with the URL- and file-name-safe alphabet and '=' padding.
#include "core/util/KVBase64Url.h"

#include <algorithm>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int DigitValue(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'-')
        return 62;
    if (c == u'_')
        return 63;
    return -1;
}

} // namespace

std::u16string EncodeBase64Url(const uint8_t* bytes, size_t count)
{
    std::u16string out;
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        const size_t n = std::min<size_t>(3, count - i);
        uint32_t word = static_cast<uint32_t>(bytes[i]) << 16;
        if (n > 1)
            word |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (n > 2)
            word |= bytes[i + 2];
        out.push_back(static_cast<char16_t>(kAlphabet[(word >> 18) & 63]));
        out.push_back(static_cast<char16_t>(kAlphabet[(word >> 12) & 63]));
        out.push_back(n > 1 ? static_cast<char16_t>(kAlphabet[(word >> 6) & 63]) : u'=');
        out.push_back(n > 2 ? static_cast<char16_t>(kAlphabet[word & 63]) : u'=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64Url(std::u16string_view text, bool exact)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t group = 0; group < text.size(); group += 4) {
        const bool last = group + 4 == text.size();
        int values[4];
        int kept = 3;
        for (int k = 0; k < 4; ++k) {
            const char16_t c = text[group + k];
            if (c == u'=' && last && k >= 2) {
                // "==" or "x=": the padding ends the group.
                if (k == 2 && text[group + 3] != u'=')
                    return std::nullopt;
                kept = std::min(kept, k - 1);
                values[k] = 0;
                continue;
            }
            values[k] = DigitValue(c);
            if (values[k] < 0 || kept < 3)
                return std::nullopt;
        }
        const uint32_t word = (static_cast<uint32_t>(values[0]) << 18) | (static_cast<uint32_t>(values[1]) << 12) |
                              (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
        if (exact && ((kept == 1 && (word & 0xFFFF) != 0) || (kept == 2 && (word & 0xFF) != 0)))
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(word >> 16));
        if (kept >= 2)
            bytes.push_back(static_cast<uint8_t>((word >> 8) & 0xFF));
        if (kept >= 3)
            bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    }
    return bytes;
}
