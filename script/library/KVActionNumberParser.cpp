// Number parsing of parseInt and parseFloat: our own scanner, digits summed as players do.
#include "script/library/KVActionNumberParser.h"

#include <cmath>
#include <limits>

#include "script/value/KVActionCharacters.h"
#include "script/value/KVActionConversions.h"

namespace {

size_t SkipBlanks(std::u16string_view text, size_t i = 0)
{
    while (i < text.size() && IsActionBlank(text[i]))
        ++i;
    return i;
}

// A text that is wholly an octal integer with its leading zero: an optional sign, "0", then
// octal digits only to the end ("010", "-017"). Any blank or other character makes it decimal.
bool IsWholeOctalText(std::u16string_view text)
{
    size_t i = (!text.empty() && (text[0] == u'+' || text[0] == u'-')) ? 1 : 0;
    if (i >= text.size() || text[i] != u'0')
        return false;
    return text.substr(i + 1).find_first_not_of(u"01234567") == std::u16string_view::npos;
}

} // namespace

double ParseFloatPrefix(std::u16string_view text, size_t& used)
{
    used = 0;
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Further points are read past as if absent; an exponent then no longer counts.
    size_t mantissaStart = i;
    int points = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == u'.')
            ++points;
        else if (IsActionDigit(text[i]))
            ++digits;
        else
            break;
    }
    if (digits == 0) {
        // A point with no digits reads as 0.
        if (points > 0)
            used = i;
        return 0;
    }
    std::u16string_view mantissa = text.substr(mantissaStart, i - mantissaStart);
    int32_t exponent = 0;
    if (points <= 1 && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponentNegative = text[j++] == u'-';
        if (j < text.size() && IsActionDigit(text[j])) {
            // The exponent wraps at 32 bits, as players read it.
            uint32_t written = 0;
            while (j < text.size() && IsActionDigit(text[j]))
                written = written * 10u + static_cast<uint32_t>(text[j++] - u'0');
            exponent = static_cast<int32_t>(exponentNegative ? 0u - written : written);
            i = j;
        }
    }
    used = i;
    double value = SumDecimalDigits(mantissa, exponent);
    return negative ? -value : value;
}

double ParseIntPrefix(std::u16string_view text, int radix, size_t& used)
{
    used = 0;
    if (radix != 0 && (radix < 2 || radix > 36))
        return 0;
    // A "0x" that opens the text is a hex prefix whatever the radix: it is skipped (the radix
    // becomes 16 when none was given) and the number is read from what follows.
    size_t i = 0;
    bool hexPrefix = text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
    if (hexPrefix) {
        i = 2;
        if (radix == 0)
            radix = 16;
    }
    i = SkipBlanks(text, i);
    bool negative = false;
    bool signedAtStart = i == 0 && i < text.size() && (text[i] == u'+' || text[i] == u'-');
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // A sign that opens the text before "0x" drops the sign and the zero: the digits are read from
    // the "x", which only radixes from 34 up take for a digit (so "-0x10" is NaN in radix 16).
    if (signedAtStart && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        negative = false;
        ++i;
    }
    if (radix == 0)
        radix = IsWholeOctalText(text) ? 8 : 10;
    double value = 0;
    size_t digits = 0;
    while (i < text.size() && ActionDigitValue(text[i]) < radix) {
        value = value * radix + ActionDigitValue(text[i++]);
        ++digits;
    }
    if (digits == 0)
        return 0;
    used = i;
    return negative ? -value : value;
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
