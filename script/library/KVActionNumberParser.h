// Number parsing of parseInt and parseFloat on UTF-16 text: the C library's wide conversions'
// rules (leading blanks, sign, longest valid prefix), independent of locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The decimal number at the start of the text after leading blanks: sign, digits, an optional
// fraction and exponent. used is the count of characters read, 0 when no number is there.
double ParseFloatPrefix(std::u16string_view text, size_t& used);

// The integer at the start of the text in a radix 2..36, or 0 to choose by prefix ("0x" 16,
// 8 for a text that is wholly a signed octal integer with its leading "0", else 10); radix 16 also skips a "0x" (after a sign it reads nothing). Any size; used is 0 when no
// digit was read or the radix is invalid.
double ParseIntPrefix(std::u16string_view text, int radix, size_t& used);

// The leading decimal digits of a text (0 when none), clamped to the 32-bit range.
int32_t LeadingDecimalInteger(std::u16string_view text);
