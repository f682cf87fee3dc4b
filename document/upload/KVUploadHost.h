// What the upload needs of the document that runs it: account texts, QR code, print PDF and the UI.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"

class KVUploadHost {
public:
    virtual ~KVUploadHost() = default;

    // The user-account record's text for a request kind: "1" upload, "2" completed, "3" not completed.
    virtual KVString GetAccountText(int kind) = 0;

    // Renders the QR code of the shared tour's address and puts it into the theme.
    virtual void ImportTourQRCode(const KVString& tourAddress) = 0;

    // The print PDF of the first variation; empty when none could be made.
    virtual std::vector<uint8_t> BuildPrintPdf() = 0;

    // Shows an error message (caption "Error", one OK button).
    virtual void ShowUploadMessage(uint32_t id, const KVString& text) = 0;

    virtual void SetProgressPercent(int percent) = 0;
    virtual void SetProgressText(const KVString& text) = 0;

    // Enables or disables the ribbon bar and refreshes its category buttons; enabling also repaints.
    virtual void EnableRibbon(bool enable) = 0;

    // Dispatches up to 50 queued messages of the UI thread, so that Cancel can be pressed.
    virtual void PumpMessages() = 0;

    // Shows the sharing view's first page (the tour-management page) followed by "?reg=" and the
    // request text, bypassing the cache; nothing when the document has no sharing view.
    virtual void ShowSharingPage(const KVString& requestText) = 0;
};
