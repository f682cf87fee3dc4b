// The ANSI code page and UTF-8 conversions, including what is not well formed.
#include <gtest/gtest.h>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/codepage/Utf8.h"

namespace {

TEST(CodePage, AnsiIsWindows1252)
{
    EXPECT_EQ(kvp::AnsiToUtf16("A\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF"),
              u"A\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00A0\u00FF");
    // Every byte survives the round trip.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(kvp::Utf16ToAnsi(kvp::AnsiToUtf16(all)), all);
    // Characters the code page lacks become '?', a surrogate pair a single one.
    EXPECT_EQ(kvp::Utf16ToAnsi(u"\u20AC\u0100\U0001F600\xD800x"), "\x80???x");
}

TEST(CodePage, Utf8)
{
    const std::u16string text = u"a\u00E9\u20AC\U0001F600";
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(kvp::Utf16ToUtf8(text), utf8);
    EXPECT_EQ(kvp::Utf8ToUtf16(utf8), text);

    struct Case {
        std::string input;
        std::u16string expected;
    };
    const Case broken[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC3", u"\uFFFD"},                   // cut short at the end
        {"\xE2\x82z", u"\uFFFDz"},             // cut short before a plain byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong lead bytes are never valid
        {"\xE0\x80\xAF", u"\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},       // above U+10FFFF
    };
    for (const Case& c : broken)
        EXPECT_EQ(kvp::Utf8ToUtf16(c.input), c.expected) << c.input;

    // Lone surrogates cannot be encoded.
    EXPECT_EQ(kvp::Utf16ToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

} // namespace
