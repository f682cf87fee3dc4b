// Character classes of number text: blanks, decimal digits and digit values up to radix 36.
#pragma once

inline bool IsActionBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

inline bool IsActionDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a digit in radices up to 36 (letters of either case); 99, past every radix, for
// any other character.
inline int ActionDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}
