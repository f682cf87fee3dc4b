// Number text in both directions and the integer conversions of script values.
#include "script/value/KVActionConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "script/value/KVActionCharacters.h"
#include "script/value/KVRenderActionType.h"

namespace {

// value * 10^exponent, the power built by repeated squaring and applied by multiplying or dividing.
// The rounding of these steps decides the last digit, so it is kept as the page's player does it.
double ShiftDecimal(double value, int exponent)
{
    double base = 10;
    bool divide = exponent < 0;
    auto remaining = static_cast<uint32_t>(divide ? 0u - static_cast<uint32_t>(exponent) : static_cast<uint32_t>(exponent));
    for (; remaining != 0; remaining >>= 1, base *= base) {
        if (remaining & 1u)
            value = divide ? value / base : value * base;
    }
    return value;
}

// The decimal exponent of a positive finite number, estimated from its binary exponent.
int EstimateDecimalExponent(double magnitude)
{
    int binary = std::ilogb(magnitude);
    return static_cast<int>(std::round(binary * 0.301029995663981));
}

// A decimal number as written: its digits and point(s), and the exponent written after them.
struct DecimalText {
    bool negative = false;
    std::u16string_view mantissa;
    int32_t exponent = 0;
};

// The length of the decimal number at the start of the text (sign, digits, point, exponent);
// 0 when no digit is there.
size_t ScanDecimal(std::u16string_view text, DecimalText& decimal)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        decimal.negative = text[i++] == u'-';
    size_t mantissaStart = i;
    size_t digits = 0;
    while (i < text.size() && IsActionDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsActionDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    decimal.mantissa = text.substr(mantissaStart, i - mantissaStart);
    if (digits == 0) {
        // A point alone reads as 0.
        if (i == 1 && text[0] == u'.')
            return i;
        return 0;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            negativeExponent = text[j++] == u'-';
        // An exponent without digits is read past and counts for nothing ("1e+" is 1); a long
        // one wraps at 32 bits.
        uint32_t exponent = 0;
        while (j < text.size() && IsActionDigit(text[j]))
            exponent = exponent * 10u + static_cast<uint32_t>(text[j++] - u'0');
        decimal.exponent = static_cast<int32_t>(negativeExponent ? 0u - exponent : exponent);
        i = j;
    }
    return i;
}

double DecimalValue(const DecimalText& decimal)
{
    double value = SumDecimalDigits(decimal.mantissa, decimal.exponent);
    return decimal.negative ? -value : value;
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

// Text reads as the page's player reads it: each digit times its power of ten, summed from the
// left, rather than the nearest double ("2.675" and long digit strings land elsewhere).
double SumDecimalDigits(std::u16string_view mantissa, int32_t exponent)
{
    size_t point = mantissa.find(u'.');
    size_t integerDigits = point == std::u16string_view::npos ? mantissa.size() : point;
    auto place = static_cast<int32_t>(static_cast<uint32_t>(exponent) + static_cast<uint32_t>(integerDigits) - 1u);
    double value = 0;
    for (char16_t c : mantissa) {
        if (!IsActionDigit(c))
            continue;
        value += ShiftDecimal(static_cast<double>(c - u'0'), place);
        place = static_cast<int32_t>(static_cast<uint32_t>(place) - 1u);
    }
    return value;
}

double ParseActionNumber(const KVString& text, int version)
{
    std::u16string_view view = text.View();
    if (version < 5) {
        DecimalText decimal;
        size_t start = 0;
        while (start < view.size() && IsActionBlank(view[start]))
            ++start;
        if (ScanDecimal(view.substr(start), decimal) == 0)
            return 0;
        return DecimalValue(decimal);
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
    DecimalText decimal;
    size_t used = ScanDecimal(view, decimal);
    if (used == 0 || used != view.size())
        return kActionNaN;
    return DecimalValue(decimal);
}

// Numbers print with the page's player's digits, not the shortest or correctly rounded ones:
// 15 digits are peeled off a mantissa shifted into [1,10) and the 16th rounds them, carrying
// into a spare leading place. Where that place is missing (exponent form) the carry is lost and
// patched afterwards, which gives the odd texts of values just under a power of ten.
KVString FormatActionNumber(double value)
{
    if (IsActionNaN(value))
        return KVString(u"NaN");
    if (std::isinf(value))
        return KVString(value > 0 ? u"Infinity" : u"-Infinity");
    if (value == 0)
        return KVString(u"0");
    if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value))
        return KVString::FromUtf8(std::to_string(static_cast<int32_t>(value)));

    constexpr int kDigits = 15;
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    int exponent = EstimateDecimalExponent(magnitude);
    double mantissa = ShiftDecimal(magnitude, -exponent);
    if (mantissa < 1) {
        --exponent;
        mantissa = ShiftDecimal(magnitude, -exponent);
    }
    if (mantissa >= 10) {
        ++exponent;
        mantissa = ShiftDecimal(magnitude, -exponent);
    }
    auto nextDigit = [&mantissa] {
        int digit = std::clamp(static_cast<int>(mantissa), 0, 9);
        mantissa = (mantissa - digit) * 10;
        return static_cast<char>('0' + digit);
    };

    std::string text;
    if (negative)
        text += '-';
    bool fixed = exponent >= -5 && exponent < kDigits;
    if (exponent >= kDigits) {
        // No spare place for a carry here.
        text += nextDigit();
        text += '.';
        for (int i = 1; i < kDigits; ++i)
            text += nextDigit();
    } else if (exponent >= 0) {
        text += '0';
        for (int i = 0; i <= exponent; ++i)
            text += nextDigit();
        text += '.';
        for (int i = exponent + 1; i < kDigits; ++i)
            text += nextDigit();
    } else if (fixed) {
        text += "00.";
        text.append(static_cast<size_t>(-exponent - 1), '0');
        for (int i = 0; i < kDigits; ++i)
            text += nextDigit();
    } else {
        text += '0';
        char first = nextDigit();
        if (first != '0')
            text += first;
        text += '.';
        for (int i = 1; i < kDigits; ++i)
            text += nextDigit();
    }
    if (fixed)
        exponent = 0;

    if (nextDigit() >= '5') {
        for (auto it = text.rbegin(); it != text.rend(); ++it) {
            if (*it == '9') {
                *it = '0';
            } else if (*it >= '0') {
                ++*it;
                break;
            }
        }
    }
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();

    if (exponent != 0) {
        size_t firstNonZero = text.find_first_not_of('0');
        text.erase(0, firstNonZero == std::string::npos ? text.size() : firstNonZero);
        if (text.empty()) {
            // Every digit carried away: the value rounded up to the next power of ten.
            text = "1";
            ++exponent;
        } else {
            size_t lastNonZero = text.find_last_not_of('0');
            if (lastNonZero == 0 || lastNonZero == std::string::npos) {
                exponent += static_cast<int>(text.size()) - 1;
                text.resize(1);
            }
        }
        text += exponent < 0 ? "e-" : "e+";
        text += std::to_string(std::abs(exponent));
    }

    // The spare carry place, when unused, goes (after the sign for negative values).
    size_t at = negative ? 1 : 0;
    if (text.size() > at && text[at] == '0' && (text.size() == at + 1 || text[at + 1] != '.')) {
        if (negative)
            text[at] = '-';
        text.erase(0, 1);
    }
    return KVString::FromUtf8(text);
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
