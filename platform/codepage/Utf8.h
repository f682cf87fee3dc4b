// UTF-8 to and from UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kvp {

// Invalid or truncated sequences, overlong forms and encoded surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace kvp
