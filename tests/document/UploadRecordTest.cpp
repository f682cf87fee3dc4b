// The sharing service's request record, reply reading, upload slot and settings.
#include <gtest/gtest.h>

#include "core/util/KVRequestText.h"
#include "document/upload/KVUploadReply.h"
#include "document/upload/KVUploadRequest.h"
#include "document/upload/KVUploadSettings.h"
#include "platform/profile/Profile.h"
#include "tests/support/TempDir.h"

namespace {

TEST(KVUploadRequest, FormatsAndEncodesTheRecord)
{
    struct Case {
        int32_t widthTwips, heightTwips;
        uint32_t colour;
        const char16_t* expected;
    };
    const Case cases[] = {
        {16000, 12000, 0x336699FF, u"acct:share-7:My Tour:Nice:800:600:10053171:1234:56"},
        // Twips to pixels truncate; the colour's alpha is dropped and red goes to the low byte.
        {16019, 12039, 0xFF000080, u"acct:share-7:My Tour:Nice:800:601:255:1234:56"},
        {-30, 0, 0x0000FF00, u"acct:share-7:My Tour:Nice:4294967295:0:16711680:1234:56"},
    };
    for (const Case& c : cases) {
        const KVUploadRequest request =
            KVUploadRequest::ForUpload(u"acct", u"share-7", u"My Tour", u"Nice", c.widthTwips, c.heightTwips, c.colour, 1234, 56);
        EXPECT_EQ(request.Format(), c.expected) << c.widthTwips;
        EXPECT_EQ(DecodeRequestText(request.Encode()), c.expected);
    }
    EXPECT_EQ(KVUploadRequest::ForStatus(u"acct", u"id").Format(), u"acct:id:::0:0:0:0:0");
    EXPECT_EQ(KVUploadRequest::ForStatus(u"", u"").Format(), u"::::0:0:0:0:0");
}

TEST(KVUploadReply, TakesTheValueAndTheErrorLines)
{
    struct Case {
        std::vector<std::string> lines;
        const char16_t* value;
        const char16_t* errors;
    };
    const Case cases[] = {
        {{}, u"", u""},
        {{"no marker here"}, u"", u""},
        {{"KVServerResponse:abc"}, u"abc", u""},
        // The value starts after the line's first ':', and only the first marked line counts.
        {{"junk", "x:KVServerResponse:v1", "KVServerResponse:v2"}, u"KVServerResponse:v1", u""},
        {{"KVServerResponse:v", "KVErrorsResponse:", "first", "", "second"}, u"v", u"first\n\nsecond\n"},
        {{"KVErrorsResponse: ignored", "KVServerResponse:late"}, u"late", u"KVServerResponse:late\n"},
        {{"KVErrorsResponse:"}, u"", u""},
        // Reply lines are 8-bit text in the ANSI code page.
        {{"KVServerResponse:caf\xe9"}, u"caf\u00e9", u""},
    };
    for (const Case& c : cases) {
        const KVUploadReply reply = KVUploadReply::Parse(c.lines);
        EXPECT_EQ(reply.value, c.value) << c.lines.size();
        EXPECT_EQ(reply.errorText, c.errors) << c.lines.size();
    }
}

TEST(KVUploadSlot, SplitsTheDecodedReply)
{
    struct Case {
        const char16_t* text;
        bool parsed;
        const char16_t* host;
        int port;
        const char16_t* user;
        const char16_t* password;
        const char16_t* key;
        bool complete;
    };
    const Case cases[] = {
        {u"ftp.example:21:ann:pw:K1", true, u"ftp.example", 21, u"ann", u"pw", u"K1", true},
        {u"h::u:p:key:with:colons", true, u"h", 990, u"u", u"p", u"key:with:colons", true},
        {u"h:port:u:p:k", true, u"h", 0, u"u", u"p", u"k", true},
        {u"h:70000:u:p:k", true, u"h", 0, u"u", u"p", u"k", true},
        {u"::::", true, u"", 990, u"", u"", u"", false},
        {u"h:21:u::k", true, u"h", 21, u"u", u"", u"k", false},
        {u"h:21:u:p:", true, u"h", 21, u"u", u"p", u"", false},
        {u"h:21:u:p", false, u"", 990, u"", u"", u"", false},
        {u"", false, u"", 990, u"", u"", u"", false},
    };
    for (const Case& c : cases) {
        KVUploadSlot slot;
        ASSERT_EQ(KVUploadSlot::Parse(c.text, slot), c.parsed) << KVString(c.text).ToUtf8();
        EXPECT_EQ(slot.host, c.host);
        EXPECT_EQ(slot.port, c.port);
        EXPECT_EQ(slot.user, c.user);
        EXPECT_EQ(slot.password, c.password);
        EXPECT_EQ(slot.tourKey, c.key);
        EXPECT_EQ(slot.IsComplete(), c.complete);
    }
}

TEST(KVUploadSettings, ReadsTheSharingSection)
{
    kvtest::TempDir folder;
    kvp::Profile profile(folder / "settings.conf");
    const KVUploadSettings defaults = KVUploadSettings::FromProfile(profile);
    EXPECT_TRUE(defaults.webHost.IsEmpty());
    EXPECT_TRUE(defaults.caFile.empty());
    EXPECT_EQ(defaults.stallTimeoutMs, 30000);

    profile.WriteString("Sharing", "WebHost", "upload.example:8443");
    profile.WriteString("Sharing", "TourHost", "tours.example");
    profile.WriteString("Sharing", "SupportAddress", "help@example.org");
    profile.WriteString("Sharing", "WebDomain", "example.org");
    profile.WriteString("Sharing", "CAFile", "/etc/test-ca.pem");
    profile.WriteInt("Sharing", "TimeoutSeconds", 0);
    const KVUploadSettings settings = KVUploadSettings::FromProfile(profile);
    EXPECT_EQ(settings.webHost, u"upload.example:8443");
    EXPECT_EQ(settings.tourHost, u"tours.example");
    EXPECT_EQ(settings.supportAddress, u"help@example.org");
    EXPECT_EQ(settings.webDomain, u"example.org");
    EXPECT_EQ(settings.caFile, "/etc/test-ca.pem");
    EXPECT_EQ(settings.connectTimeoutMs, 1000);  // at least a second
}

} // namespace
