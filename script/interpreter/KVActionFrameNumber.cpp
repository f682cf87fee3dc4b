// What a goto's frame argument names as a frame number, before labels are looked up.
#include "script/interpreter/KVActionFrameNumber.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/string/KVString.h"
#include "script/value/KVRenderActionType.h"

bool IsWholeFrameNumber(double number)
{
    // The script's NaN is a value of its own, not an IEEE NaN.
    return !IsActionNaN(number) && std::isfinite(number) && std::trunc(number) == number;
}

std::optional<double> ParseFrameNumberText(const KVString& text)
{
    const int length = text.GetLength();
    int i = 0;
    auto digits = [&]() {
        const int start = i;
        while (i < length && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < length && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int mantissa = digits();
    if (i < length && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < length && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < length && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != length)
        return std::nullopt;
    // Only ASCII is left: the digits, signs, point and exponent checked above.
    std::string ascii(static_cast<size_t>(length), '\0');
    for (int k = 0; k < length; ++k)
        ascii[static_cast<size_t>(k)] = static_cast<char>(text[k]);
    const size_t skip = ascii[0] == '+' ? 1 : 0; // the reader takes a minus sign only
    double number = 0;
    const auto read = std::from_chars(ascii.data() + skip, ascii.data() + ascii.size(), number);
    if (read.ec == std::errc::invalid_argument)
        return std::nullopt;
    if (!IsWholeFrameNumber(number))
        return std::nullopt;
    return number;
}
