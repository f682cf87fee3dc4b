// The sharing workspace: entering and leaving it, its pages with the user's request text, the
// print-service page, the sharing texts and the rules that enable and check its commands.
#pragma once

#include <cstdint>

#include "core/object/KVUniqueID.h"
#include "core/string/KVString.h"
#include "document/export/KVSharingPages.h"

class KVOPresentation;
class KVSharingWorkspaceHost;

class KVSharingWorkspace {
public:
    static constexpr uint32_t kSharingCategory = 201;
    static constexpr uint32_t kPrintServiceCategory = 204;
    static constexpr int kStageTab = 0;
    static constexpr int kSharingTab = 3;
    // Tours of the theme with this id text are shared under the theme's id.
    static constexpr const char16_t* kThemeSharedIdText = u"10101010-1010-1010";
    static constexpr int kAnswerNo = 7;

    KVSharingWorkspace(KVSharingWorkspaceHost& host, KVSharingPages pages);

    // The id a tour is shared under.
    static KVString SharingIdFor(const KVUniqueID& themeId, const KVUniqueID& presentationId);

    // Publish For Sharing: pauses a playing layout stop, shows the sharing category, works out
    // the sharing id and request text, shows the tour-management page with it and the sharing tab.
    void Enter(const KVOPresentation& presentation, const KVUniqueID& themeId);
    // A page command (tours, social-network application, page-tab application) with "?reg=" and
    // the request text.
    void ShowPage(int page);
    // Done: the tour-management page without request text, the stage and ribbon back, the id gone.
    void Done(const KVOPresentation& presentation);
    // The print-service order: false when the user answers No; else the print-service category,
    // its page and the sharing tab.
    bool EnterPrintService();

    // Update rules.
    bool IsPageChecked(int page);
    bool IsSharingCommandEnabled();
    static bool CanManageOnlineTours(const KVOPresentation& presentation);
    // Generate QR Code: both texts given.
    static bool CanGenerateQRCode(const KVString& title, const KVString& text);

    // The ribbon edits' texts become the tour's sharing title or description (not undoable);
    // false when there is no presentation to take them.
    static bool SetSharingTitle(KVOPresentation* presentation, const KVString& text);
    static bool SetSharingDescription(KVOPresentation* presentation, const KVString& text);

    const KVString& GetSharingId() const { return m_sharingId; }
    const KVString& GetRequestText() const { return m_requestText; }
    // The upload's last request record becomes the one the page commands send.
    void SetRequestText(const KVString& text) { m_requestText = text; }
    // The page the sharing view shows.
    int GetPage() const { return m_page; }

private:
    void Navigate(int page, const KVString& suffix);

    KVSharingWorkspaceHost& m_host;
    KVSharingPages m_pages;
    KVString m_sharingId;
    KVString m_requestText;
    int m_page = kSharingPageTours;
};
