// KVString::Format against a table of patterns, arguments and expected texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/string/KVString.h"

namespace {

std::string Utf8(const KVString& s)
{
    return s.ToUtf8();
}

template <typename... Args>
std::string F(const char16_t* format, const Args&... args)
{
    KVString s;
    s.Format(format, args...);
    return Utf8(s);
}

TEST(KVStringFormat, Integers)
{
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {F(u"%d", 42), "42"},
        {F(u"%d", -42), "-42"},
        {F(u"%i", INT_MIN), "-2147483648"},
        {F(u"%5d|%-5d|%05d", 7, 7, -7), "    7|7    |-0007"},
        {F(u"%+d % d %+d", 3, 3, -3), "+3  3 -3"},
        {F(u"%.3d", 5), "005"},
        {F(u"%.0d", 0), ""},
        {F(u"%08.3d", 5), "     005"},  // a precision turns zero padding off
        {F(u"%u", -1), "4294967295"},
        {F(u"%x %X %#x %#X", 255, 255, 255, 0), "ff FF 0xff 0"},
        {F(u"%o %#o", 8, 8), "10 010"},
        {F(u"%hd", 65537), "1"},
        {F(u"%hhu", 257), "1"},
        // long is 32-bit in these conventions; 64-bit needs ll or I64.
        {F(u"%ld", 0x100000002LL), "2"},
        {F(u"%lld", 0x100000002LL), "4294967298"},
        {F(u"%I64d", LLONG_MIN), "-9223372036854775808"},
        {F(u"%I64u", ULLONG_MAX), "18446744073709551615"},
        {F(u"%I64x", 0xABCDEF0123LL), "abcdef0123"},
        {F(u"%*d|%-*d|%*d", 4, 1, 3, 2, -3, 3), "   1|2  |3  "},
        {F(u"%.*d", 4, 9), "0009"},
        {F(u"%p", reinterpret_cast<const void*>(0x12FF7C)), "000000000012FF7C"},
        {F(u"%%|%d%%", 5), "%|5%"},
        {F(u"%d %d"), "0 0"},  // missing arguments read as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(KVStringFormat, FloatingPoint)
{
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {F(u"%f", 1.5), "1.500000"},
        {F(u"%.2f", 2.675), "2.67"},  // the double just below 2.675
        {F(u"%.0f", 2.5), "2"},
        {F(u"%#.0f", 3.0), "3."},
        {F(u"%8.3f|%-8.3f|%08.3f", 3.14159, 3.14159, -3.14159), "   3.142|3.142   |-003.142"},
        {F(u"%+.1f % .1f", 1.0, 1.0), "+1.0  1.0"},
        {F(u"%e", 1.0), "1.000000e+000"},
        {F(u"%E", 12345.678), "1.234568E+004"},
        {F(u"%.2e", 1e-10), "1.00e-010"},
        {F(u"%e", 1e300), "1.000000e+300"},
        {F(u"%g", 100000.0), "100000"},
        {F(u"%g", 1000000.0), "1e+006"},
        {F(u"%g", 0.0001), "0.0001"},
        {F(u"%g", 0.00001), "1e-005"},
        {F(u"%G", 1.5e-7), "1.5E-007"},
        {F(u"%g", 3.14159265), "3.14159"},
        {F(u"%.3g", 2.0), "2"},
        {F(u"%#.3g", 2.0), "2.00"},
        {F(u"%.0g", 123.0), "1e+002"},
        {F(u"%f", -0.0), "-0.000000"},
        {F(u"%f", 1e20), "100000000000000000000.000000"},
        {F(u"%f", std::numeric_limits<double>::infinity()), "inf"},
        {F(u"%5.1f", -std::numeric_limits<double>::infinity()), " -inf"},
        {F(u"%f", 7), "7.000000"},  // an integer argument is converted, not reinterpreted
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(KVStringFormat, TextsAndCharacters)
{
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    KVString name(u"caf\u00E9");
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {F(u"[%s]", u"wide"), "[wide]"},
        {F(u"[%s]", name), "[caf\xC3\xA9]"},
        {F(u"[%ls]", u"long"), "[long]"},
        // Narrow texts are bytes of the ANSI code page.
        {F(u"[%S]", "caf\xE9 \x80"), "[caf\xC3\xA9 \xE2\x82\xAC]"},
        {F(u"[%hs]", "narrow"), "[narrow]"},
        {F(u"[%s|%S]", nullWide, nullNarrow), "[(null)|(null)]"},
        {F(u"[%.3s]", nullWide), "[(nu]"},
        {F(u"[%8s|%-8s]", u"ab", u"ab"), "[      ab|ab      ]"},
        {F(u"[%.2s]", u"abcdef"), "[ab]"},
        {F(u"[%6.2s]", u"abcdef"), "[    ab]"},
        {F(u"[%.*s]", 3, u"abcdef"), "[abc]"},
        {F(u"[%c%c]", u'x', char16_t(0x263A)), "[x\xE2\x98\xBA]"},
        {F(u"[%C]", 'A'), "[A]"},
        {F(u"[%hc]", static_cast<char>(0x80)), "[\xE2\x82\xAC]"},
        {F(u"[%3c|%-3c]", u'a', u'b'), "[  a|b  ]"},
        {F(u"[%y]"), "[y]"},
        {F(u"[%5"), "[%5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(KVStringFormat, CountAndTerminator)
{
    int count = -1;
    EXPECT_EQ(F(u"abc%nde", &count), "abcde");
    EXPECT_EQ(count, 3);
    // %n never writes through an argument that is not an int pointer.
    EXPECT_EQ(F(u"%n%d", 5, 6), "6");

    // The length runs to the first terminator, as a formatted buffer is measured.
    KVString s;
    s.Format(u"ab%cde", char16_t(0));
    EXPECT_EQ(s.GetLength(), 2);

    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(KVStringFormat, LongOutputGrowsTheString)
{
    KVString s;
    s.Format(u"%0300d|%s", 1, u"end");
    EXPECT_EQ(s.GetLength(), 304);
    EXPECT_EQ(s.Right(5), u"1|end");
    s.Format(u"%.100f", 1e308);
    EXPECT_EQ(s.GetLength(), 309 + 1 + 100);
}

} // namespace
