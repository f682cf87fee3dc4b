// Number text in both directions and the integer conversions of script values.
#include "script/value/KVActionConversions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "script/value/KVActionCharacters.h"
#include "script/value/KVRenderActionType.h"

namespace {

// The length of the decimal number at the start of the text (sign, digits, point, exponent);
// 0 when no digit is there.
size_t ScanDecimal(std::u16string_view text, std::string& ascii)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ascii += static_cast<char>(text[i++]);
    size_t digits = 0;
    while (i < text.size() && IsActionDigit(text[i])) {
        ascii += static_cast<char>(text[i++]);
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < text.size() && IsActionDigit(text[i])) {
            ascii += static_cast<char>(text[i++]);
            ++digits;
        }
    }
    if (digits == 0) {
        // A point alone reads as 0.
        if (i == 1 && text[0] == u'.') {
            ascii = "0";
            return i;
        }
        return 0;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++]);
        size_t exponentDigits = 0;
        while (j < text.size() && IsActionDigit(text[j])) {
            exponent += static_cast<char>(text[j++]);
            ++exponentDigits;
        }
        // An exponent without digits is read past and counts for nothing ("1e+" is 1).
        if (exponentDigits != 0)
            ascii += exponent;
        i = j;
    }
    return i;
}

// Digits read modulo 2^32 and taken as a signed 32-bit integer; false on a bad digit.
bool ParseWrappedDigits(std::u16string_view digits, int radix, double& result)
{
    if (digits.empty())
        return false;
    uint32_t value = 0;
    for (char16_t c : digits) {
        int digit = ActionDigitValue(c);
        if (digit >= radix)
            return false;
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    }
    result = static_cast<double>(static_cast<int32_t>(value));
    return true;
}

} // namespace

double ParseActionNumber(const KVString& text, int version)
{
    std::u16string_view view = text.View();
    if (version < 5) {
        std::string ascii;
        size_t start = 0;
        while (start < view.size() && IsActionBlank(view[start]))
            ++start;
        if (ScanDecimal(view.substr(start), ascii) == 0)
            return 0;
        double value = std::strtod(ascii.c_str(), nullptr);
        return std::isinf(value) ? kActionNaN : value;
    }
    size_t start = 0;
    while (start < view.size() && IsActionBlank(view[start]))
        ++start;
    view = view.substr(start);
    if (view.empty())
        return kActionNaN;
    if (version >= 6) {
        bool negative = view[0] == u'-';
        std::u16string_view body = (view[0] == u'-' || view[0] == u'+') ? view.substr(1) : view;
        if (body.size() > 2 && body[0] == u'0' && (body[1] == u'x' || body[1] == u'X')) {
            // Hexadecimal text reads as a 32-bit integer; a sign or blanks before it make it no number.
            if (body.size() != view.size() || start != 0)
                return kActionNaN;
            double value = 0;
            if (!ParseWrappedDigits(body.substr(2), 16, value))
                return kActionNaN;
            return negative ? -value : value;
        }
        // Octal likewise, but only with nothing before it: " 010" is ten. The sign applies to the
        // integer, so "-0" and "-00" read as 0, not -0.
        if (start == 0 && !body.empty() && body[0] == u'0' &&
            body.find_first_not_of(u"01234567") == std::u16string_view::npos) {
            double value = 0;
            if (body.size() > 1)
                ParseWrappedDigits(body.substr(1), 8, value);
            return negative ? 0.0 - value : value;
        }
    }
    std::string ascii;
    size_t used = ScanDecimal(view, ascii);
    if (used == 0 || used != view.size())
        return kActionNaN;
    double value = std::strtod(ascii.c_str(), nullptr);
    return value;
}

KVString FormatActionNumber(double value)
{
    if (IsActionNaN(value))
        return KVString(u"NaN");
    if (std::isinf(value))
        return KVString(value > 0 ? u"Infinity" : u"-Infinity");
    if (value == 0)
        return KVString(u"0");
    // Whole numbers below 10^15 print as their digits, exactly as the general path prints them.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char16_t digits[20];
        char16_t* end = digits + std::size(digits);
        char16_t* p = end;
        uint64_t magnitude = static_cast<uint64_t>(std::fabs(value));
        do {
            *--p = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            *--p = u'-';
        return KVString(p, static_cast<int>(end - p));
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // Rounded up past the largest double the text would read back as infinity: the digits are cut.
    if (std::isinf(std::strtod(buffer, nullptr))) {
        char longer[64];
        std::snprintf(longer, sizeof longer, "%.20e", std::fabs(value));
        std::snprintf(buffer, sizeof buffer, "%.16s%s", longer, std::strchr(longer, 'e'));
    }
    // buffer: d.dddddddddddddde[+-]x
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (value < 0)
        out += '-';
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits;
            out.append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, integerDigits);
            out += '.';
            out.append(digits, integerDigits, std::string::npos);
        }
    }
    return KVString::FromUtf8(out);
}

KVString FormatActionInteger(int64_t value, int radix, bool is64)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    bool negative = radix == 10 && value < 0;
    uint64_t magnitude;
    if (negative)
        magnitude = static_cast<uint64_t>(-(value + 1)) + 1;
    else if (is64)
        magnitude = static_cast<uint64_t>(value);
    else
        magnitude = static_cast<uint32_t>(value);
    char16_t buffer[72];
    int position = 72;
    do {
        int digit = static_cast<int>(magnitude % static_cast<uint64_t>(radix));
        buffer[--position] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        magnitude /= static_cast<uint64_t>(radix);
    } while (magnitude != 0);
    if (negative)
        buffer[--position] = u'-';
    return KVString(buffer + position, 72 - position);
}

int32_t TruncateToInt32(double value)
{
    if (IsActionNaN(value) || !(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t WrapToInt32(double value)
{
    if (IsActionNaN(value) || std::isinf(value))
        return 0;
    double truncated = std::trunc(value);
    double wrapped = std::fmod(truncated, 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

namespace {

char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

bool EqualsIgnoringCase(const KVString& text, std::u16string_view word)
{
    if (static_cast<size_t>(text.GetLength()) != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (FoldAscii(text[static_cast<int>(i)]) != FoldAscii(word[i]))
            return false;
    return true;
}
