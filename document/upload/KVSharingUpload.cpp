// The upload of a tour to the web sharing service.
#include "document/upload/KVSharingUpload.h"

#include <algorithm>
#include <utility>

#include "core/util/KVRequestText.h"
#include "document/upload/KVUploadHost.h"
#include "document/upload/KVUploadRequest.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/net/FtpClient.h"
#include "platform/net/HttpsClient.h"

namespace {

constexpr int kAccountUpload = 1;
constexpr int kAccountCompleted = 2;
constexpr int kAccountAbandoned = 3;
constexpr int kImplicitTlsPort = 990;

kvp::NetOptions NetOptionsOf(const KVUploadSettings& settings)
{
    kvp::NetOptions options;
    options.caFile = settings.caFile;
    options.connectTimeoutMs = settings.connectTimeoutMs;
    options.stallTimeoutMs = settings.stallTimeoutMs;
    return options;
}

std::span<const uint8_t> Bytes(const std::vector<uint8_t>& bytes)
{
    return {bytes.data(), bytes.size()};
}

} // namespace

KVSharingUpload::KVSharingUpload(KVUploadHost& host, KVUploadSettings settings)
    : m_host(host), m_settings(std::move(settings))
{
}

KVString KVSharingUpload::LoadText(uint32_t id) const
{
    KVString text;
    text.LoadString(id);
    return text;
}

void KVSharingUpload::ShowMessage(uint32_t id, const KVString& text)
{
    m_host.ShowUploadMessage(id, text);
}

KVString KVSharingUpload::EndpointAddress() const
{
    return u"https://" + m_settings.webHost + u"/Customer/ProcessUpload.aspx?req=";
}

KVString KVSharingUpload::TourAddress(const KVString& tourKey) const
{
    return u"http://" + m_settings.tourHost + u"/Tour.aspx?tour=" + tourKey;
}

KVUploadReply KVSharingUpload::Request(const KVString& query, bool reportFailure)
{
    const KVString address = EndpointAddress() + query;
    kvp::HttpsClient client(NetOptionsOf(m_settings));
    std::vector<std::string> lines;
    const kvp::NetResult result = client.Get(kvp::Utf16ToAnsi(address.View()), lines);
    if (!result.Ok()) {
        if (reportFailure) {
            KVString text;
            text.Format(LoadText(20053), result.code, m_settings.webDomain, m_settings.supportAddress);
            ShowMessage(20053, text);
        }
        return {};
    }
    if (lines.empty()) {
        KVString text;
        text.Format(LoadText(20054), m_settings.webDomain, m_settings.supportAddress);
        ShowMessage(20054, text);
        return {};
    }
    KVUploadReply reply = KVUploadReply::Parse(lines);
    if (!reply.errorText.IsEmpty()) {
        KVString text;
        text.Format(LoadText(20050), reply.errorText, m_settings.supportAddress);
        ShowMessage(20050, text);
    }
    return reply;
}

bool KVSharingUpload::SendUploadStatus(bool complete)
{
    const KVUploadRequest request =
        KVUploadRequest::ForStatus(m_host.GetAccountText(complete ? kAccountCompleted : kAccountAbandoned), sharingId);
    requestText = request.Encode();
    const KVUploadReply reply = Request(requestText, false);
    if (reply.value.IsEmpty() || !reply.errorText.IsEmpty())
        return false;
    return DecodeRequestText(reply.value) == u"true";
}

void KVSharingUpload::UploadForSharing(const KVUploadContent& content)
{
    m_completed = false;
    const KVUploadRequest request = KVUploadRequest::ForUpload(
        m_host.GetAccountText(kAccountUpload), sharingId, content.listingTitle, content.listingDescription,
        content.stageWidthTwips, content.stageHeightTwips, content.backgroundColour,
        static_cast<uint32_t>(content.swf.size()), static_cast<uint32_t>(content.png.size()));
    requestText = request.Encode();
    const KVUploadReply reply = Request(requestText + content.pointTexts, true);

    KVUploadSlot slot;
    if (reply.value.IsEmpty() || !reply.errorText.IsEmpty() ||
        !KVUploadSlot::Parse(DecodeRequestText(reply.value), slot)) {
        m_host.EnableRibbon(true);
        return;
    }
    if (slot.IsComplete()) {
        if (!TransferFiles(content, slot))
            return;
    } else {
        m_host.EnableRibbon(true);
    }
    m_host.ShowSharingPage(requestText);
}

bool KVSharingUpload::TransferFiles(const KVUploadContent& content, const KVUploadSlot& slot)
{
    m_host.ImportTourQRCode(TourAddress(slot.tourKey));
    const std::vector<uint8_t> pdf = m_host.BuildPrintPdf();

    // Implicit TLS on the port that means it; explicit TLS (required) on any other.
    kvp::FtpClient ftp(NetOptionsOf(m_settings));
    const auto security =
        slot.port == kImplicitTlsPort ? kvp::FtpClient::Security::Implicit : kvp::FtpClient::Security::Explicit;
    if (!ftp.Connect(slot.host.ToUtf8(), slot.port, slot.user.ToUtf8(), slot.password.ToUtf8(), security).Ok()) {
        KVString text;
        text.Format(LoadText(20056), m_settings.supportAddress);
        ShowMessage(20056, text);
        m_host.EnableRibbon(true);
        return false;
    }
    uploadBytesDone = 0;
    uploadTotal = static_cast<int64_t>(content.png.size() + content.swf.size() + pdf.size());
    m_host.EnableRibbon(false);

    if (!SendUploadStatus(false)) {
        m_host.EnableRibbon(true);
        return false;
    }
    m_host.SetProgressText(u"Uploading Tour - Press \"Cancel\" to Stop...");
    uploadLastPercent = 0;
    uploadCancelled = false;

    const std::string key = slot.tourKey.ToUtf8();
    const kvp::FtpClient::Progress progress = [this](uint64_t sent) { return UploadProgressCallback(this, sent); };
    kvp::NetResult last = ftp.Upload(key + ".swf", content.swf, progress);
    if (last.Ok() && !uploadCancelled) {
        uploadBytesDone = static_cast<int64_t>(content.swf.size());
        last = ftp.Upload(key + ".png", content.png, progress);
        if (last.Ok() && !uploadCancelled) {
            uploadBytesDone += static_cast<int64_t>(content.png.size());
            last = ftp.Upload(key + ".pdf", Bytes(pdf), progress);
        }
    }
    // A failed transfer of any of the three files is reported, the print PDF's included.
    if (!last.Ok() && !uploadCancelled) {
        KVString text;
        text.Format(LoadText(20051), KVString::FromUtf8(last.text), last.code, m_settings.supportAddress);
        ShowMessage(20051, text);
    }
    uploadTotal = 0;
    m_host.EnableRibbon(true);

    // Only a transfer that ended well counts as done; a time-out is a failure like any other.
    if (last.Ok() && !uploadCancelled) {
        m_completed = SendUploadStatus(true);
    } else {
        for (const char* extension : {".swf", ".png", ".pdf"})
            ftp.Delete(key + extension);
        SendUploadStatus(false);
    }
    ftp.Quit();
    return true;
}

bool KVSharingUpload::OnTransferProgress(uint64_t bytesSent)
{
    if (uploadTotal > 0) {
        // 64-bit: bytes x 100 passes 2^31 from about 21 MB on.
        const int64_t sent = uploadBytesDone + static_cast<int64_t>(std::min<uint64_t>(bytesSent, INT64_MAX / 200));
        const int64_t percent = std::min<int64_t>(sent * 100 / uploadTotal, 100);
        if (percent > uploadLastPercent) {
            uploadLastPercent = percent;
            m_host.SetProgressPercent(static_cast<int>(percent));
            m_host.PumpMessages();
        }
    }
    return !uploadCancelled;
}

bool UploadProgressCallback(KVSharingUpload* upload, uint64_t bytesSent)
{
    return upload ? upload->OnTransferProgress(bytesSent) : true;
}
