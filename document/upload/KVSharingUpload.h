// The upload of a tour to the web sharing service: the service's requests and the file transfers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/string/KVString.h"
#include "document/upload/KVUploadContent.h"
#include "document/upload/KVUploadReply.h"
#include "document/upload/KVUploadSettings.h"

class KVUploadHost;

namespace kvp {
class FtpClient;
struct NetResult;
}

class KVSharingUpload {
public:
    KVSharingUpload(KVUploadHost& host, KVUploadSettings settings);

    // Asks the service for an upload slot, sends the movie, preview and print PDF there, reports
    // the outcome and shows the tour-management page. Every failure ends in one message through
    // the host; the ribbon is enabled again on every way out.
    void UploadForSharing(const KVUploadContent& content);

    // Reports a completed (status "2") or abandoned ("3") upload; true when the service says "true".
    bool SendUploadStatus(bool complete);

    // Progress of the current file; false asks the transfer to stop.
    bool OnTransferProgress(uint64_t bytesSent);

    // The Cancel command while a transfer runs.
    void OnCancelOperation() { uploadCancelled = true; }

    // Whether the last UploadForSharing sent all three files and the service confirmed them.
    bool IsCompleted() const { return m_completed; }
    const KVString& GetRequestText() const { return requestText; }
    const KVString& GetSharingId() const { return sharingId; }
    void SetSharingId(const KVString& id) { sharingId = id; }

    // 0 when no upload runs, 1 while it is prepared, the total bytes while transferring.
    int64_t uploadTotal = 0;
    int64_t uploadBytesDone = 0;  // bytes of the files already sent completely
    int64_t uploadLastPercent = 0;
    bool uploadCancelled = false;

private:
    // Sends one request; the reply's value and error text, or empty ones when it failed. Shows
    // 20053 for a failed request when asked to, 20054 for a reply without lines, 20050 for errors.
    KVUploadReply Request(const KVString& query, bool reportFailure);
    // Transfers with the named slot; false when the upload ends without showing the sharing page.
    bool TransferFiles(const KVUploadContent& content, const KVUploadSlot& slot);

    KVString EndpointAddress() const;
    KVString TourAddress(const KVString& tourKey) const;
    void ShowMessage(uint32_t id, const KVString& text);
    KVString LoadText(uint32_t id) const;

    KVUploadHost& m_host;
    KVUploadSettings m_settings;
    KVString requestText;  // the last encoded request record
    KVString sharingId;
    bool m_completed = false;
};

// The transfer's progress hook: continue when there is no upload, else as OnTransferProgress.
bool UploadProgressCallback(KVSharingUpload* upload, uint64_t bytesSent);
