// The upload to the web sharing service end to end, against the service stand-in on 127.0.0.1.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <utility>

#include "core/util/KVRequestText.h"
#include "document/upload/KVSharingUpload.h"
#include "document/upload/KVUploadHost.h"
#include "tests/document/SharingServiceProcess.h"

namespace {

using kvtest::SharingServiceProcess;

// A document stand-in that records what the upload asks of it.
class RecordingHost : public KVUploadHost {
public:
    KVString GetAccountText(int kind) override
    {
        KVString text;
        text.Format(u"user%d", kind);
        return text;
    }
    void ImportTourQRCode(const KVString& tourAddress) override { qrAddresses.push_back(tourAddress); }
    std::vector<uint8_t> BuildPrintPdf() override { return pdf; }
    void ShowUploadMessage(uint32_t id, const KVString& text) override { messages.emplace_back(id, text); }
    void SetProgressPercent(int percent) override { percents.push_back(percent); }
    void SetProgressText(const KVString& text) override { progressText = text; }
    void EnableRibbon(bool enable) override { ribbonEnabled = enable; }
    void PumpMessages() override
    {
        if (onPump)
            onPump();
    }
    void ShowSharingPage(const KVString& requestText) override { sharingPages.push_back(requestText); }

    std::vector<uint8_t> pdf;
    std::vector<std::pair<uint32_t, KVString>> messages;
    std::vector<int> percents;
    std::vector<KVString> qrAddresses;
    std::vector<KVString> sharingPages;
    KVString progressText;
    bool ribbonEnabled = false;
    std::function<void()> onPump;
};

std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 13 + i / 509);
    return bytes;
}

KVUploadSettings TestSettings(const SharingServiceProcess& service)
{
    KVUploadSettings settings;
    settings.webHost = KVString::FromUtf8(service.WebHost());
    settings.tourHost = u"tours.test";
    settings.supportAddress = u"help@support.test";
    settings.webDomain = u"www.site.test";
    settings.caFile = service.CaFile();
    settings.connectTimeoutMs = 5000;
    settings.stallTimeoutMs = 5000;
    return settings;
}

struct Upload {
    explicit Upload(const SharingServiceProcess& service, std::size_t pngSize = 20000)
        : swf(Pattern(150000, 1)), png(Pattern(pngSize, 2)), upload(host, TestSettings(service))
    {
        host.pdf = Pattern(40000, 3);
        upload.SetSharingId(u"share-7");
    }

    void Run()
    {
        KVUploadContent content;
        content.swf = swf;
        content.png = png;
        content.pointTexts = u"&T1=VGl0bGU&D1=";
        content.listingTitle = u"Harbour House";
        content.listingDescription = u"Three rooms";
        content.stageWidthTwips = 16000;
        content.stageHeightTwips = 12000;
        content.backgroundColour = 0x336699FF;
        upload.uploadTotal = 1;  // the document marks the upload as being prepared
        upload.UploadForSharing(content);
        upload.uploadTotal = 0;
    }

    std::vector<uint8_t> swf;
    std::vector<uint8_t> png;
    RecordingHost host;
    KVSharingUpload upload;
};

// The account kinds of the requests the service saw: "1" upload, "2" done, "3" not done.
std::string RequestKinds(const SharingServiceProcess& service)
{
    std::string kinds;
    for (const auto& request : service.Requests())
        kinds += request.record.substr(4, 1);
    return kinds;
}

const std::string kKey = SharingServiceProcess::kTourKey;

TEST(SharingUpload, SendsTheThreeFilesAndReportsCompletion)
{
    SharingServiceProcess service("ok");
    Upload run(service);
    run.Run();

    EXPECT_TRUE(run.host.messages.empty()) << run.host.messages[0].second.ToUtf8();
    EXPECT_EQ(service.FtpFiles(), (std::vector<std::string>{kKey + ".pdf", kKey + ".png", kKey + ".swf"}));
    EXPECT_EQ(service.FtpFile(kKey + ".swf"), run.swf);
    EXPECT_EQ(service.FtpFile(kKey + ".png"), run.png);
    EXPECT_EQ(service.FtpFile(kKey + ".pdf"), run.host.pdf);

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].record, "user1:share-7:Harbour House:Three rooms:800:600:10053171:150000:20000");
    EXPECT_EQ(requests[0].rest, "T1=VGl0bGU&D1=");
    EXPECT_EQ(requests[1].record, "user3:share-7:::0:0:0:0:0");
    EXPECT_EQ(requests[2].record, "user2:share-7:::0:0:0:0:0");
    EXPECT_EQ(requests[2].rest, "");

    EXPECT_EQ(run.host.qrAddresses, std::vector<KVString>{KVString::FromUtf8("http://tours.test/Tour.aspx?tour=" + kKey)});
    EXPECT_EQ(run.host.sharingPages, std::vector<KVString>{EncodeRequestText(u"user2:share-7:::0:0:0:0:0")});
    EXPECT_EQ(run.upload.GetRequestText(), run.host.sharingPages[0]);
    EXPECT_EQ(run.host.progressText, u"Uploading Tour - Press \"Cancel\" to Stop...");
    ASSERT_FALSE(run.host.percents.empty());
    EXPECT_TRUE(std::is_sorted(run.host.percents.begin(), run.host.percents.end()));
    EXPECT_EQ(run.host.percents.back(), 100);
    EXPECT_TRUE(run.host.ribbonEnabled);
    EXPECT_TRUE(run.upload.IsCompleted());
}

struct RefusalCase {
    const char* scenario;
    uint32_t message;         // 0: none
    const char* messageText;  // a piece the message must hold
    const char* kinds;        // the requests the service saw
    bool sharingPage;
};

void ExpectRefusals(std::span<const RefusalCase> cases)
{
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        SharingServiceProcess service(c.scenario);
        Upload run(service);
        run.Run();
        if (c.message == 0) {
            EXPECT_TRUE(run.host.messages.empty());
        } else {
            ASSERT_EQ(run.host.messages.size(), 1u);
            EXPECT_EQ(run.host.messages[0].first, c.message);
            EXPECT_NE(run.host.messages[0].second.ToUtf8().find(c.messageText), std::string::npos)
                << run.host.messages[0].second.ToUtf8();
        }
        EXPECT_EQ(RequestKinds(service), c.kinds);
        EXPECT_EQ(service.FtpFiles(), std::vector<std::string>{});
        EXPECT_EQ(run.host.sharingPages.size(), c.sharingPage ? 1u : 0u);
        EXPECT_TRUE(run.host.ribbonEnabled);
        EXPECT_FALSE(run.upload.IsCompleted());
    }
}

TEST(SharingUpload, EndsOnEachServiceRefusalWithItsMessage)
{
    const RefusalCase cases[] = {
        {"errors", 20050, "reported:\r\n\r\nThe account is closed.\nNo quota left.\n\r\n\r\nIf you have difficulty "
                          "resolving these errors please contact us at help@support.test.", "1", false},
        {"nolines", 20054, "web site at \"www.site.test\" in your browser", "1", false},
        {"novalue", 0, "", "1", false},
        {"badvalue", 0, "", "1", false},
        {"fewfields", 0, "", "1", false},
        {"refuse", 0, "", "13", false},
        {"statuserrors", 20050, "No quota left.", "13", false},
    };
    ExpectRefusals(cases);
}

TEST(SharingUpload, FilesTheServiceDoesNotConfirmAreNoCompletedUpload)
{
    SharingServiceProcess service("unconfirmed");
    Upload run(service);
    run.Run();
    EXPECT_EQ(service.FtpFiles().size(), 3u);
    EXPECT_EQ(RequestKinds(service), "132");
    EXPECT_FALSE(run.upload.IsCompleted());
}

TEST(SharingUpload, EndsWhenTheFileServerCannotBeUsed)
{
    const RefusalCase cases[] = {
        {"noftp", 20056, "contact us at help@support.test.", "1", false},
        {"badlogin", 20056, "sharing servers", "1", false},
        // A slot without a host sends nothing but still shows the management page.
        {"nohost", 0, "", "1", true},
    };
    ExpectRefusals(cases);
}

TEST(SharingUpload, ReportsAnUnreachableOrUntrustedService)
{
    SharingServiceProcess service("ok");
    struct Case {
        std::string webHost;
        std::string caFile;
        const char* number;
    };
    const Case cases[] = {
        {"127.0.0.1:" + std::to_string(kvtest::UnusedLoopbackPort()), service.CaFile(), "\"Error Number: 7\""},
        // A certificate from a CA the system does not know is refused.
        {service.WebHost(), "", "\"Error Number: 60\""},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        KVUploadSettings settings = TestSettings(service);
        settings.webHost = KVString::FromUtf8(c.webHost);
        settings.caFile = c.caFile;
        KVSharingUpload upload(host, settings);
        upload.UploadForSharing({});
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].first, 20053u);
        const std::string text = host.messages[0].second.ToUtf8();
        EXPECT_NE(text.find(c.number), std::string::npos) << text;
        EXPECT_NE(text.find("at \"www.site.test\" in your browser"), std::string::npos);
        EXPECT_TRUE(host.sharingPages.empty());
        EXPECT_TRUE(host.ribbonEnabled);
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST(SharingUpload, CancelDeletesThePartialFilesAndReportsNotDone)
{
    SharingServiceProcess service("ok");
    Upload run(service, 3 * 1024 * 1024);
    // Cancel is pressed while the preview picture is on its way.
    run.host.onPump = [&] {
        if (run.upload.uploadBytesDone > 0)
            run.upload.OnCancelOperation();
    };
    run.Run();

    EXPECT_TRUE(run.host.messages.empty());
    EXPECT_EQ(service.FtpFiles(), std::vector<std::string>{});
    EXPECT_EQ(RequestKinds(service), "133");
    EXPECT_LT(run.host.percents.back(), 100);
    EXPECT_EQ(run.host.sharingPages.size(), 1u);
    EXPECT_EQ(run.upload.uploadTotal, 0);
    EXPECT_TRUE(run.host.ribbonEnabled);
    EXPECT_FALSE(run.upload.IsCompleted());
}

TEST(SharingUpload, ATimedOutTransferIsAFailure)
{
    SharingServiceProcess service("ok", {.stallPdf = true});
    Upload run(service);
    KVUploadSettings settings = TestSettings(service);
    settings.stallTimeoutMs = 1000;
    KVSharingUpload upload(run.host, settings);
    upload.SetSharingId(u"share-7");
    KVUploadContent content;
    content.swf = run.swf;
    content.png = run.png;
    upload.UploadForSharing(content);

    ASSERT_EQ(run.host.messages.size(), 1u);
    EXPECT_EQ(run.host.messages[0].first, 20051u);
    EXPECT_NE(run.host.messages[0].second.ToUtf8().find("(Error Number: 28)"), std::string::npos);
    EXPECT_EQ(RequestKinds(service), "133");
    EXPECT_EQ(service.FtpFiles(), std::vector<std::string>{});
    EXPECT_FALSE(upload.IsCompleted());
}

TEST(SharingUpload, ProgressPercentUsesSixtyFourBits)
{
    RecordingHost host;
    KVSharingUpload upload(host, KVUploadSettings());
    EXPECT_TRUE(UploadProgressCallback(nullptr, 5));

    struct Case {
        int64_t total, done;
        uint64_t sent;
        int percent;  // -1: nothing shown
    };
    const Case cases[] = {
        {3000000000, 2000000000, 500000000, 83},
        {100000000, 0, 50000000, 50},
        {200, 100, 1, -1},  // 50 % again: not shown twice
        {200, 100, 100, 100},
        {0, 0, 0, -1},      // nothing to send
    };
    for (const Case& c : cases) {
        upload.uploadTotal = c.total;
        upload.uploadBytesDone = c.done;
        if (c.total == 200 && c.sent == 1)
            upload.uploadLastPercent = 50;
        host.percents.clear();
        EXPECT_TRUE(UploadProgressCallback(&upload, c.sent));
        if (c.percent < 0)
            EXPECT_TRUE(host.percents.empty()) << c.total;
        else
            EXPECT_EQ(host.percents, std::vector<int>{c.percent}) << c.total;
        upload.uploadLastPercent = 0;
    }
    upload.uploadTotal = 10;
    upload.OnCancelOperation();
    EXPECT_FALSE(UploadProgressCallback(&upload, 1));
}

} // namespace
