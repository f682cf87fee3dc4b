// The HTTPS and FTPS clients against the sharing service stand-in on 127.0.0.1.
#include <gtest/gtest.h>

#include <numeric>

#include "core/util/KVRequestText.h"
#include "platform/net/FtpClient.h"
#include "platform/net/HttpsClient.h"
#include "tests/document/SharingServiceProcess.h"

namespace {

using kvp::NetResult;
using kvtest::SharingServiceProcess;

kvp::NetOptions TestOptions(const std::string& caFile)
{
    kvp::NetOptions options;
    options.caFile = caFile;
    options.connectTimeoutMs = 5000;
    options.stallTimeoutMs = 5000;
    return options;
}

std::string UploadQuery(const SharingServiceProcess& service, const std::string& record)
{
    return "https://" + service.WebHost() + "/Customer/ProcessUpload.aspx?req=" +
           EncodeRequestText(KVString::FromUtf8(record)).ToUtf8();
}

TEST(HttpsClient, SplitsLinesAndEscapesAddresses)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(kvp::SplitReplyLines(""), Lines{});
    EXPECT_EQ(kvp::SplitReplyLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(kvp::SplitReplyLines("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(kvp::SplitReplyLines("\n"), Lines{""});
    EXPECT_EQ(kvp::EscapeUrlBytes("https://h/p?req=Ab-_=&T1=a b\xe9\"<>|%41"),
              "https://h/p?req=Ab-_=&T1=a%20b%E9%22%3C%3E%7C%41");
}

TEST(HttpsClient, ReadsTheReplyLines)
{
    SharingServiceProcess service("errors");
    kvp::HttpsClient client(TestOptions(service.CaFile()));
    std::vector<std::string> lines;
    const NetResult result = client.Get(UploadQuery(service, "user1:x") + "&T1=a b", lines);
    ASSERT_TRUE(result.Ok()) << result.text;
    EXPECT_EQ(lines, (std::vector<std::string>{"KVServerResponse:", "KVErrorsResponse:", "The account is closed.",
                                               "No quota left."}));
    // The same client asks again over its kept connection.
    ASSERT_TRUE(client.Get(UploadQuery(service, "user2:x"), lines).Ok());
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].record, "user1:x");
    EXPECT_EQ(requests[0].rest, "T1=a b");
}

TEST(HttpsClient, ReportsEachFailure)
{
    SharingServiceProcess service("ok");
    const std::string base = "https://" + service.WebHost();
    struct Case {
        std::string url;
        std::string caFile;
        int code;
    };
    const Case cases[] = {
        // The test CA is in no system store: its certificate is refused.
        {base + "/Customer/ProcessUpload.aspx?req=", "", NetResult::kCertificateRefused},
        // A trusted chain for another name is refused as well.
        {"https://localhost:" + std::to_string(service.HttpsPort()) + "/Customer/ProcessUpload.aspx?req=",
         service.CaFile(), NetResult::kCertificateRefused},
        {base + "/Other.aspx", service.CaFile(), 404},
        {"https://127.0.0.1:" + std::to_string(kvtest::UnusedLoopbackPort()) + "/", service.CaFile(),
         NetResult::kCouldNotConnect},
        {"http://" + service.WebHost() + "/", service.CaFile(), NetResult::kUnsupportedAddress},
    };
    for (const Case& c : cases) {
        kvp::HttpsClient client(TestOptions(c.caFile));
        std::vector<std::string> lines{"stale"};
        const NetResult result = client.Get(c.url, lines);
        EXPECT_EQ(result.code, c.code) << c.url;
        EXPECT_FALSE(result.text.empty());
        EXPECT_TRUE(lines.empty());
    }
}

std::vector<uint8_t> Pattern(std::size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(FtpClient, UploadsDeletesAndCancels)
{
    SharingServiceProcess service("ok");
    kvp::FtpClient ftp(TestOptions(service.CaFile()));
    ASSERT_TRUE(ftp.Connect("127.0.0.1", service.FtpPort(), SharingServiceProcess::kFtpUser,
                            SharingServiceProcess::kFtpPassword, kvp::FtpClient::Security::Explicit)
                    .Ok());

    const std::vector<uint8_t> bytes = Pattern(300000);
    uint64_t lastReported = 0;
    const NetResult stored = ftp.Upload("a:b c.swf", bytes, [&](uint64_t sent) {
        EXPECT_GE(sent, lastReported);
        lastReported = sent;
        return true;
    });
    ASSERT_TRUE(stored.Ok()) << stored.text;
    EXPECT_EQ(lastReported, bytes.size());
    EXPECT_EQ(ftp.Upload("empty.pdf", {}, {}).code, NetResult::kOk);
    EXPECT_EQ(service.FtpFile("a:b c.swf"), bytes);
    EXPECT_EQ(service.FtpFiles(), (std::vector<std::string>{"a:b c.swf", "empty.pdf"}));

    // A progress hook that says stop ends the transfer; the session carries on afterwards.
    const std::vector<uint8_t> large = Pattern(4 * 1024 * 1024);
    const NetResult cancelled = ftp.Upload("big.png", large, [](uint64_t sent) { return sent == 0; });
    EXPECT_TRUE(cancelled.Cancelled()) << cancelled.text;

    for (const char* name : {"a:b c.swf", "empty.pdf", "big.png"})
        ftp.Delete(name);
    EXPECT_EQ(service.FtpFiles(), std::vector<std::string>{});
    EXPECT_EQ(ftp.Delete("missing.swf").code, 21);  // the server refused the command

    // Names that would leave the login folder or smuggle a command are refused unsent.
    for (const char* name : {"", ".", "..", "a/b", "..\\up", "x\r\nDELE y"}) {
        EXPECT_EQ(ftp.Upload(name, bytes, {}).code, NetResult::kBadAddress) << name;
        EXPECT_EQ(ftp.Delete(name).code, NetResult::kBadAddress) << name;
    }
    ftp.Quit();
    EXPECT_FALSE(ftp.IsConnected());
    EXPECT_EQ(ftp.Upload("late.swf", bytes, {}).code, NetResult::kCouldNotConnect);
}

TEST(FtpClient, SpeaksImplicitTls)
{
    SharingServiceProcess service("ok", {.implicitTls = true});
    const std::vector<uint8_t> bytes = Pattern(70000);
    {
        kvp::FtpClient ftp(TestOptions(service.CaFile()));
        const NetResult connected = ftp.Connect("127.0.0.1", service.FtpPort(), SharingServiceProcess::kFtpUser,
                                                SharingServiceProcess::kFtpPassword, kvp::FtpClient::Security::Implicit);
        ASSERT_TRUE(connected.Ok()) << connected.text;
        ASSERT_TRUE(ftp.Upload("tour.swf", bytes, {}).Ok());
    }
    EXPECT_EQ(service.FtpFile("tour.swf"), bytes);

    // The explicit form waits for a plain greeting that never comes.
    kvp::NetOptions quick = TestOptions(service.CaFile());
    quick.stallTimeoutMs = 1000;
    kvp::FtpClient ftp(quick);
    EXPECT_FALSE(ftp.Connect("127.0.0.1", service.FtpPort(), SharingServiceProcess::kFtpUser,
                             SharingServiceProcess::kFtpPassword, kvp::FtpClient::Security::Explicit)
                     .Ok());
}

TEST(FtpClient, RefusesBadLoginsUntrustedServersAndBadHosts)
{
    SharingServiceProcess service("ok");
    struct Case {
        std::string host;
        int port;
        std::string password;
        std::string caFile;
        int code;
    };
    const Case cases[] = {
        {"127.0.0.1", service.FtpPort(), "wrong", service.CaFile(), NetResult::kLoginDenied},
        {"127.0.0.1", service.FtpPort(), SharingServiceProcess::kFtpPassword, "", NetResult::kCertificateRefused},
        {"127.0.0.1", kvtest::UnusedLoopbackPort(), SharingServiceProcess::kFtpPassword, service.CaFile(),
         NetResult::kCouldNotConnect},
        {"127.0.0.1/x", service.FtpPort(), SharingServiceProcess::kFtpPassword, service.CaFile(),
         NetResult::kBadAddress},
        {"user@127.0.0.1", service.FtpPort(), SharingServiceProcess::kFtpPassword, service.CaFile(),
         NetResult::kBadAddress},
        {"", service.FtpPort(), SharingServiceProcess::kFtpPassword, service.CaFile(), NetResult::kBadAddress},
        {"127.0.0.1", 0, SharingServiceProcess::kFtpPassword, service.CaFile(), NetResult::kBadAddress},
    };
    for (const Case& c : cases) {
        kvp::FtpClient ftp(TestOptions(c.caFile));
        const NetResult result =
            ftp.Connect(c.host, c.port, SharingServiceProcess::kFtpUser, c.password, kvp::FtpClient::Security::Explicit);
        EXPECT_EQ(result.code, c.code) << c.host << ":" << c.port;
        EXPECT_EQ(result.text.find(c.password), std::string::npos);
        EXPECT_FALSE(ftp.IsConnected());
    }
}

} // namespace
