// The printf-style formatter: %s wide, %S narrow, Windows integer sizes, three-digit exponents.
#include "core/string/KVStringFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/object/KVException.h"
#include "platform/codepage/AnsiCodePage.h"

namespace {

// Beyond these a field could not be held by a string anyway.
constexpr int kMaxField = 1 << 24;
// Floating-point precision is capped as the Windows formatter does.
constexpr int kMaxFloatPrecision = 512;

enum class Size { Default, Char, Short, Long, LongLong, Wide };

struct FormatItem {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;  // -1: none given
    Size size = Size::Default;
};

class ArgReader {
public:
    explicit ArgReader(std::span<const KVFormatArg> args) : m_args(args) {}

    const KVFormatArg* Next()
    {
        return m_next < m_args.size() ? &m_args[m_next++] : nullptr;
    }
    int64_t NextSigned()
    {
        const KVFormatArg* arg = Next();
        return arg ? arg->AsSigned() : 0;
    }

private:
    std::span<const KVFormatArg> m_args;
    size_t m_next = 0;
};

void CheckField(int64_t size)
{
    if (size > kMaxField)
        ThrowMemoryException();
}

void Append(std::u16string& out, std::string_view ascii)
{
    out.append(ascii.begin(), ascii.end());
}

// Writes prefix (sign, "0x") and body into a field of the item's width.
void EmitField(std::u16string& out, const FormatItem& item, std::u16string_view prefix,
               std::u16string_view body, bool zeroPad)
{
    const int64_t length = static_cast<int64_t>(prefix.size() + body.size());
    const int64_t pad = std::max<int64_t>(0, item.width - length);
    CheckField(length + pad);
    if (item.left) {
        out.append(prefix);
        out.append(body);
        out.append(static_cast<size_t>(pad), u' ');
    } else if (zeroPad) {
        out.append(prefix);
        out.append(static_cast<size_t>(pad), u'0');
        out.append(body);
    } else {
        out.append(static_cast<size_t>(pad), u' ');
        out.append(prefix);
        out.append(body);
    }
}

// ---- integers ----

uint64_t TruncateUnsigned(uint64_t value, Size size)
{
    switch (size) {
    case Size::Char:
        return static_cast<uint8_t>(value);
    case Size::Short:
        return static_cast<uint16_t>(value);
    case Size::LongLong:
        return value;
    default:
        return static_cast<uint32_t>(value);  // int and long are 32-bit in these conventions
    }
}

int64_t TruncateSigned(uint64_t value, Size size)
{
    switch (size) {
    case Size::Char:
        return static_cast<int8_t>(static_cast<uint8_t>(value));
    case Size::Short:
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    case Size::LongLong:
        return static_cast<int64_t>(value);
    default:
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
}

// The sign shown before a number: '-' when negative, else what the '+' or ' ' flag asks for.
std::u16string SignPrefix(bool negative, const FormatItem& item)
{
    if (negative)
        return u"-";
    if (item.plus)
        return u"+";
    if (item.space)
        return u" ";
    return {};
}

void FormatInteger(std::u16string& out, const FormatItem& item, char16_t type, const KVFormatArg* arg)
{
    const uint64_t raw = arg ? arg->AsUnsigned() : 0;
    std::u16string prefix;
    uint64_t magnitude;
    if (type == u'd' || type == u'i') {
        const int64_t value = TruncateSigned(raw, item.size);
        // Negate in unsigned arithmetic so the most negative value has no overflow.
        magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        prefix = SignPrefix(value < 0, item);
    } else {
        magnitude = TruncateUnsigned(raw, item.size);
    }

    const unsigned base = (type == u'o') ? 8 : (type == u'x' || type == u'X') ? 16 : 10;
    const char* digitSet = (type == u'X') ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[24];
    int count = 0;
    for (uint64_t v = magnitude; v != 0; v /= base)
        buffer[count++] = digitSet[v % base];

    std::u16string body;
    const int minDigits = item.precision < 0 ? 1 : item.precision;
    CheckField(minDigits);
    if (count < minDigits)
        body.append(static_cast<size_t>(minDigits - count), u'0');
    for (int i = count - 1; i >= 0; --i)
        body.push_back(static_cast<char16_t>(buffer[i]));

    if (item.alternate && magnitude != 0) {
        if (base == 16)
            prefix = (type == u'X') ? u"0X" : u"0x";
        else if (base == 8 && (body.empty() || body[0] != u'0'))
            body.insert(body.begin(), u'0');
    }
    EmitField(out, item, prefix, body, item.zero && !item.left && item.precision < 0);
}

void FormatPointer(std::u16string& out, FormatItem item, const KVFormatArg* arg)
{
    const uint64_t value = arg ? reinterpret_cast<uintptr_t>(arg->AsPointer()) : 0;
    std::u16string body;
    for (int shift = 60; shift >= 0; shift -= 4)
        body.push_back(static_cast<char16_t>("0123456789ABCDEF"[(value >> shift) & 0xF]));
    EmitField(out, item, {}, body, false);
}

// ---- floating point ----

// The digits of to_chars with the exponent widened to at least three digits.
std::string WidenExponent(std::string text)
{
    const size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 2 > text.size())
        return text;
    const size_t digits = text.size() - (e + 2);
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
    return text;
}

std::string ToChars(double value, std::chars_format format, int precision)
{
    // Fixed notation of the largest double with the largest precision fits in this.
    std::string buffer(static_cast<size_t>(precision) + 400, '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
    return buffer;
}

void StripTrailingZeros(std::string& text)
{
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    text = mantissa + exponent;
}

void EnsurePoint(std::string& text)
{
    if (text.find('.') != std::string::npos)
        return;
    const size_t e = text.find('e');
    text.insert(e == std::string::npos ? text.size() : e, 1, '.');
}

void FormatFloat(std::u16string& out, const FormatItem& item, char16_t type, const KVFormatArg* arg)
{
    const double value = arg ? arg->AsDouble() : 0.0;
    const bool upper = (type == u'E' || type == u'G');
    std::u16string prefix = SignPrefix(std::signbit(value), item);

    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        std::u16string body;
        Append(body, text);
        EmitField(out, item, prefix, body, false);
        return;
    }

    const double magnitude = std::fabs(value);
    int precision = item.precision < 0 ? 6 : std::min(item.precision, kMaxFloatPrecision);
    std::string text;
    if (type == u'f') {
        text = ToChars(magnitude, std::chars_format::fixed, precision);
        if (item.alternate)
            EnsurePoint(text);
    } else if (type == u'e' || type == u'E') {
        text = ToChars(magnitude, std::chars_format::scientific, precision);
        if (item.alternate)
            EnsurePoint(text);
    } else {
        // %g: the exponent after rounding to the precision chooses between the two notations.
        if (precision == 0)
            precision = 1;
        const std::string probe = ToChars(magnitude, std::chars_format::scientific, precision - 1);
        int exponent = 0;
        const size_t e = probe.find('e');
        std::from_chars(probe.data() + e + (probe[e + 1] == '+' ? 2 : 1), probe.data() + probe.size(),
                        exponent);
        if (exponent < -4 || exponent >= precision)
            text = probe;
        else
            text = ToChars(magnitude, std::chars_format::fixed, precision - 1 - exponent);
        if (item.alternate)
            EnsurePoint(text);
        else
            StripTrailingZeros(text);
    }
    text = WidenExponent(std::move(text));
    if (upper)
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    std::u16string body;
    Append(body, text);
    EmitField(out, item, prefix, body, item.zero && !item.left);
}

// ---- characters and texts ----

void FormatText(std::u16string& out, const FormatItem& item, const KVFormatArg* arg)
{
    // The argument's own kind decides how it is read, whatever the conversion says: a wide
    // text is never read as bytes, nor the other way round.
    const char16_t* wideText = arg ? arg->AsWideText() : nullptr;
    const char* narrowText = arg ? arg->AsNarrowText() : nullptr;
    const size_t limit = item.precision < 0 ? SIZE_MAX : static_cast<size_t>(item.precision);
    std::u16string body;
    if (wideText) {
        for (size_t i = 0; i < limit && wideText[i]; ++i)
            body.push_back(wideText[i]);
    } else if (narrowText) {
        for (size_t i = 0; i < limit && narrowText[i]; ++i)
            body.push_back(kvp::AnsiByteToUtf16(static_cast<unsigned char>(narrowText[i])));
    } else {
        body = std::u16string(u"(null)").substr(0, limit);
    }
    CheckField(static_cast<int64_t>(body.size()));
    EmitField(out, item, {}, body, item.zero && !item.left);
}

void FormatChar(std::u16string& out, const FormatItem& item, bool wide, const KVFormatArg* arg)
{
    const uint64_t value = arg ? arg->AsUnsigned() : 0;
    const char16_t ch = wide ? static_cast<char16_t>(value)
                             : kvp::AnsiByteToUtf16(static_cast<unsigned char>(value));
    EmitField(out, item, {}, std::u16string_view(&ch, 1), item.zero && !item.left);
}

// ---- the pattern ----

int ReadNumber(const char16_t*& p)
{
    int64_t value = 0;
    while (*p >= u'0' && *p <= u'9') {
        value = std::min<int64_t>(value * 10 + (*p - u'0'), INT_MAX);
        ++p;
    }
    return static_cast<int>(value);
}

bool StartsWith(const char16_t* p, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (p[i] != text[i])
            return false;
    }
    return true;
}

} // namespace

std::u16string KVFormatText(const char16_t* format, std::span<const KVFormatArg> args)
{
    std::u16string out;
    if (!format)
        return out;
    ArgReader reader(args);
    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }

        FormatItem item;
        for (;; ++p) {
            if (*p == u'-')
                item.left = true;
            else if (*p == u'+')
                item.plus = true;
            else if (*p == u' ')
                item.space = true;
            else if (*p == u'0')
                item.zero = true;
            else if (*p == u'#')
                item.alternate = true;
            else
                break;
        }
        if (*p == u'*') {
            ++p;
            const int64_t width = reader.NextSigned();
            const int64_t clamped = std::clamp<int64_t>(width, -INT_MAX, INT_MAX);
            if (clamped < 0)
                item.left = true;
            item.width = static_cast<int>(clamped < 0 ? -clamped : clamped);
        } else {
            item.width = ReadNumber(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int64_t precision = reader.NextSigned();
                item.precision = precision < 0 ? -1 : static_cast<int>(std::min<int64_t>(precision, INT_MAX));
            } else {
                item.precision = ReadNumber(p);
            }
        }

        // Size prefixes, longest first.
        if (StartsWith(p, u"I64") || StartsWith(p, u"ll")) {
            p += (*p == u'I') ? 3 : 2;
            item.size = Size::LongLong;
        } else if (StartsWith(p, u"I32")) {
            p += 3;
            item.size = Size::Long;
        } else if (StartsWith(p, u"hh")) {
            p += 2;
            item.size = Size::Char;
        } else if (*p == u'h') {
            ++p;
            item.size = Size::Short;
        } else if (*p == u'l' || *p == u'w') {
            ++p;
            item.size = Size::Wide;
        } else if (*p == u'I' || *p == u'j' || *p == u'z' || *p == u't') {
            ++p;
            item.size = Size::LongLong;  // pointer-sized on a 64-bit program
        }
        while (*p == u'L' || *p == u'F' || *p == u'N')
            ++p;

        const char16_t type = *p;
        if (type == 0) {
            // A pattern cut inside a conversion: the rest is copied as it stands.
            out.append(start);
            break;
        }
        ++p;
        const bool narrowSize = item.size == Size::Short || item.size == Size::Char;
        const bool wideSize = item.size == Size::Wide;
        // 'l' means a 32-bit long for integers; only texts and characters read it as "wide".
        FormatItem intSpec = item;
        if (intSpec.size == Size::Wide)
            intSpec.size = Size::Long;
        switch (type) {
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
            FormatInteger(out, intSpec, type, reader.Next());
            break;
        case u'p':
            FormatPointer(out, item, reader.Next());
            break;
        case u'e': case u'E': case u'f': case u'g': case u'G':
            FormatFloat(out, item, type, reader.Next());
            break;
        case u's':
            FormatText(out, item, reader.Next());
            break;
        case u'S':
            FormatText(out, item, reader.Next());
            break;
        case u'c':
            FormatChar(out, item, !narrowSize, reader.Next());
            break;
        case u'C':
            FormatChar(out, item, wideSize, reader.Next());
            break;
        case u'n':
            if (const KVFormatArg* arg = reader.Next()) {
                if (int* target = arg->AsIntPointer())
                    *target = static_cast<int>(std::min<size_t>(out.size(), INT_MAX));
            }
            break;
        default:
            // An unknown conversion prints its letter, as the Windows formatter does.
            out.push_back(type);
            break;
        }
        if (out.size() > static_cast<size_t>(INT_MAX / 2))
            ThrowMemoryException();
    }
    return out;
}
