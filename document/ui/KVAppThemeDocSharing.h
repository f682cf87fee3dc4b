// The windows a tour's exports and sharing workspace work through: the main frame's progress and
// ribbon, the tab view's sharing view and stage, message boxes; with the workspace's own state.
#pragma once

#include <cstdint>

#include "document/export/KVExportHost.h"
#include "document/export/KVSharingWorkspace.h"
#include "document/export/KVSharingWorkspaceHost.h"

class KVAppSocialMediaView;
class KVAppThemeDoc;

class KVAppThemeDocSharing : public KVExportHost, public KVSharingWorkspaceHost {
public:
    explicit KVAppThemeDocSharing(KVAppThemeDoc& document);

    KVSharingWorkspace& Workspace() { return m_workspace; }
    // How many export errors were shown (the commands' only trace of a failure).
    int GetErrorCount() const { return m_errorCount; }

    // ---- exports ----
    void ShowProgress(bool show, bool marquee) override;
    void SetProgressText(const KVString& text) override;
    void ShowExportError(const KVString& text) override;

    // ---- sharing workspace ----
    bool HasSharingView() override;
    void ShowSharingPage(int page, const KVString& address) override;
    void EnterSharingRibbon(uint32_t contextCategory) override;
    void LeaveSharingRibbon() override;
    void RefreshStage() override;
    void SetStagePlaying(bool playing) override;
    void ActivateTab(int tab) override;
    bool IsUploadRunning() override;
    KVString GetAccountText(int kind) override;
    int AskPrintServiceQuestion() override;

    // The sharing state text; "active" asks before an upload overwrites the shared tour.
    KVString sharingState;

private:
    static KVSharingPages ReadPages();
    KVAppSocialMediaView* SharingView() const;

    KVAppThemeDoc& m_document;
    KVSharingWorkspace m_workspace;
    int m_errorCount = 0;
};
