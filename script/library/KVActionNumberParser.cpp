// Number parsing of parseInt and parseFloat: our own scanner, digits converted by from_chars.
#include "script/library/KVActionNumberParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "script/value/KVActionCharacters.h"

namespace {

size_t SkipBlanks(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsActionBlank(text[i]))
        ++i;
    return i;
}

} // namespace

double ParseFloatPrefix(std::u16string_view text, size_t& used)
{
    used = 0;
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::string ascii;
    // Decimal position of the first significant digit, to tell overflow from underflow.
    int64_t magnitude = 0;
    bool significant = false;
    size_t digits = 0;
    while (i < text.size() && IsActionDigit(text[i])) {
        significant = significant || text[i] != u'0';
        if (significant)
            ++magnitude;
        ascii += static_cast<char>(text[i++]);
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < text.size() && IsActionDigit(text[i])) {
            if (!significant && text[i] == u'0')
                --magnitude;
            significant = significant || text[i] != u'0';
            ascii += static_cast<char>(text[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponentNegative = text[j++] == u'-';
        if (j < text.size() && IsActionDigit(text[j])) {
            int64_t exponent = 0;
            ascii += exponentNegative ? "e-" : "e";
            while (j < text.size() && IsActionDigit(text[j])) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (text[j] - u'0');
                ascii += static_cast<char>(text[j++]);
            }
            magnitude += exponentNegative ? -exponent : exponent;
            i = j;
        }
    }
    used = i;
    double value = 0;
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range)
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        value = 0;
    return negative ? -value : value;
}

int32_t ParseIntPrefix(std::u16string_view text, int radix, size_t& used)
{
    used = 0;
    if (radix != 0 && (radix < 2 || radix > 36))
        return 0;
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // A "0" that stood for a prefix still counts as a digit when nothing valid follows it.
    size_t zeroEnd = 0;
    bool hexPrefix = i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X');
    if (radix == 0)
        radix = hexPrefix ? 16 : (i < text.size() && text[i] == u'0') ? 8 : 10;
    if (radix == 16 && hexPrefix) {
        zeroEnd = i + 1;
        i += 2;
    }
    int64_t value = 0;
    size_t digits = 0;
    while (i < text.size() && ActionDigitValue(text[i]) < radix) {
        value = value * radix + ActionDigitValue(text[i++]);
        if (value > int64_t{1} << 32)
            value = int64_t{1} << 32; // far past the clamp; keeps the product in range
        ++digits;
    }
    if (digits == 0) {
        used = zeroEnd;
        return 0;
    }
    used = i;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t LeadingDecimalInteger(std::u16string_view text)
{
    int64_t value = 0;
    for (char16_t c : text) {
        if (!IsActionDigit(c))
            break;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}
