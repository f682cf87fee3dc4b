// Time, time spans, code-page conversions into buffers and the request-text encoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/util/KVBase64Url.h"
#include "core/util/KVRequestText.h"
#include "core/util/KVTextConversion.h"
#include "core/util/KVTime.h"

namespace {

TEST(KVTime, FileTimeClock)
{
    const uint64_t units = GetCurrentFileTime(false);
    const uint64_t ms = GetCurrentFileTime(true);
    EXPECT_LE(units / 10000, ms);
    EXPECT_LT(ms - units / 10000, 1000u);
    // Some time after 2020 in 100 ns units since 1601.
    EXPECT_GT(units, 132223104000000000u);
    const int64_t now = KVTime::GetCurrentTime().GetTime();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>((units - 116444736000000000u) / 10000000), 2.0);
}

TEST(KVTime, FormatIsLocalTime)
{
    const char* saved = std::getenv("TZ");
    const std::string savedValue = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const KVTime time(795139200 + 3600 * 13 + 60 * 5 + 9);  // 14 March 1995, 13:05:09 UTC
    EXPECT_EQ(time.Format(u"%Y-%m-%d %H:%M:%S %A"), u"1995-03-14 13:05:09 Tuesday");
    EXPECT_EQ(time.Format(u"%Q"), u"");
    EXPECT_EQ(time.Format(nullptr), u"");
    EXPECT_EQ(KVTime(-1).Format(u"%Y"), u"");
    // At most 127 characters fit.
    EXPECT_EQ(time.Format(KVString(u'x', 127)).GetLength(), 127);
    EXPECT_EQ(time.Format(KVString(u'x', 128)), u"");
    if (saved)
        setenv("TZ", savedValue.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(KVTimeSpan, Format)
{
    const KVTimeSpan span(90061);
    EXPECT_EQ(span.Format(u"%D %H:%M:%S"), u"1 01:01:01");
    EXPECT_EQ(span.Format(u"100%% %X%"), u"100% X");
    EXPECT_EQ(KVTimeSpan(3, 4, 5, 6).Format(u"%D|%H|%M|%S"), u"3|04|05|06");
    EXPECT_EQ((KVTime(100) - KVTime(40)).GetTotalSeconds(), 60);
}

TEST(KVTextConversion, IntoBuffers)
{
    char16_t wide[8];
    EXPECT_EQ(AnsiToWide(wide, "\x80uro", 8), wide);
    EXPECT_EQ(std::u16string(wide), u"\u20ACuro");
    char narrow[8];
    EXPECT_EQ(WideToAnsi(narrow, u"\u20AC\u0100", 8), narrow);
    EXPECT_STREQ(narrow, "\x80?");
    EXPECT_EQ(WideToUtf8(narrow, u"\u00E9t\u00E9", 8), narrow);
    EXPECT_STREQ(narrow, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(std::u16string(Utf8ToWide(wide, "\xC3\xA9t\xC3\xA9", 8)), u"\u00E9t\u00E9");

    // A null source gives null and leaves the buffer alone.
    wide[0] = u'k';
    EXPECT_EQ(AnsiToWide(wide, nullptr, 8), nullptr);
    EXPECT_EQ(Utf8ToWide(wide, nullptr, 8), nullptr);
    EXPECT_EQ(wide[0], u'k');
    // What does not fit leaves the buffer empty and terminated, never cut.
    EXPECT_STREQ(WideToUtf8(narrow, u"\u00E9\u00E9\u00E9\u00E9", 8), "");
    EXPECT_EQ(std::u16string(AnsiToWide(wide, "12345678", 8)), u"");
    EXPECT_STREQ(WideToAnsi(narrow, u"1234567", 8), "1234567");
}

TEST(KVRequestText, EncodeAndDecode)
{
    EXPECT_EQ(EncodeRequestText(KVString()), u"");
    // "a" is 0x61, inverted 0x9E: "ng==" in base64url.
    EXPECT_EQ(EncodeRequestText(u"a"), u"ng==");
    EXPECT_EQ(EncodeRequestText(u"ab"), u"np0=");
    EXPECT_EQ(EncodeRequestText(u"abc"), u"np2c");
    // Inverted bytes reach 62 and 63: the URL-safe digits appear.
    EXPECT_EQ(EncodeRequestText(u"\x04\x10\x40"), u"---_");

    const char16_t* texts[] = {u"a", u"ab", u"abc", u"user:pass:1:2:3", u"caf\u00E9 \u20AC\uFFFD\u4E2D\u6587"};
    for (const char16_t* text : texts)
        EXPECT_EQ(DecodeRequestText(EncodeRequestText(text)), text);

    // Malformed text decodes to the empty text.
    const char16_t* broken[] = {u"", u"n", u"ng=", u"n===", u"=g==", u"ng=a", u"ng==np0=", u"n+g=", u"ng.="};
    for (const char16_t* text : broken)
        EXPECT_EQ(DecodeRequestText(text), u"") << KVString(text).ToUtf8();
}

TEST(KVBase64Url, ExactDecodingRefusesBitsThatBelongToNoByte)
{
    struct Case {
        const char16_t* text;
        bool lenient, exact;
    };
    // "ng==" is the one text of the byte 0x9E; "nh==" and "np1=" carry stray low bits.
    const Case cases[] = {{u"ng==", true, true}, {u"nh==", true, false}, {u"np0=", true, true},
                          {u"np1=", true, false}, {u"np2c", true, true}, {u"", true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeBase64Url(c.text).has_value(), c.lenient) << KVString(c.text).ToUtf8();
        EXPECT_EQ(DecodeBase64Url(c.text, true).has_value(), c.exact) << KVString(c.text).ToUtf8();
    }
    const std::vector<uint8_t> bytes = {0x00, 0xFB, 0xFF, 0x10};
    EXPECT_EQ(EncodeBase64Url(bytes.data(), bytes.size()), u"APv_EA==");
    EXPECT_EQ(DecodeBase64Url(u"APv_EA==", true), bytes);
}

} // namespace
