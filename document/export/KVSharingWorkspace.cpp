// KVSharingWorkspace: the sharing workspace's commands over the document's windows.
#include "document/export/KVSharingWorkspace.h"

#include <utility>

#include "assets/product/KVOPresentation.h"
#include "document/export/KVSharingWorkspaceHost.h"
#include "document/upload/KVUploadRequest.h"

KVSharingWorkspace::KVSharingWorkspace(KVSharingWorkspaceHost& host, KVSharingPages pages)
    : m_host(host), m_pages(std::move(pages))
{
}

KVString KVSharingWorkspace::SharingIdFor(const KVUniqueID& themeId, const KVUniqueID& presentationId)
{
    KVString text;
    themeId.Format(&text);
    if (text == kThemeSharedIdText)
        return text;
    presentationId.Format(&text);
    return text;
}

void KVSharingWorkspace::Navigate(int page, const KVString& suffix)
{
    if (!m_host.HasSharingView())
        return;
    m_page = page;
    const KVString& address = m_pages.Address(page);
    m_host.ShowSharingPage(page, address.IsEmpty() ? address : address + suffix);
}

void KVSharingWorkspace::Enter(const KVOPresentation& presentation, const KVUniqueID& themeId)
{
    if (presentation.PlaybackShowsLayoutPoint())
        m_host.SetStagePlaying(false);
    m_host.EnterSharingRibbon(kSharingCategory);
    m_sharingId = SharingIdFor(themeId, presentation.GetID());
    m_requestText = KVUploadRequest::ForStatus(m_host.GetAccountText(1), m_sharingId).Encode();
    Navigate(kSharingPageTours, u"?reg=" + m_requestText);
    m_host.ActivateTab(kSharingTab);
}

void KVSharingWorkspace::ShowPage(int page)
{
    Navigate(page, u"?reg=" + m_requestText);
}

void KVSharingWorkspace::Done(const KVOPresentation& presentation)
{
    Navigate(kSharingPageTours, KVString());
    m_host.RefreshStage();
    m_host.LeaveSharingRibbon();
    m_sharingId.Empty();
    if (presentation.PlaybackShowsLayoutPoint())
        m_host.SetStagePlaying(true);
    m_host.ActivateTab(kStageTab);
}

bool KVSharingWorkspace::EnterPrintService()
{
    if (m_host.AskPrintServiceQuestion() == kAnswerNo)
        return false;
    m_host.EnterSharingRibbon(kPrintServiceCategory);
    Navigate(kSharingPagePrintService, KVString());
    m_host.ActivateTab(kSharingTab);
    return true;
}

bool KVSharingWorkspace::IsPageChecked(int page)
{
    return m_host.HasSharingView() && m_page == page;
}

bool KVSharingWorkspace::IsSharingCommandEnabled()
{
    return !m_host.IsUploadRunning();
}

bool KVSharingWorkspace::CanManageOnlineTours(const KVOPresentation& presentation)
{
    return presentation.PlaybackShowsLayoutPoint();
}

bool KVSharingWorkspace::CanGenerateQRCode(const KVString& title, const KVString& text)
{
    return !title.IsEmpty() && !text.IsEmpty();
}

bool KVSharingWorkspace::SetSharingTitle(KVOPresentation* presentation, const KVString& text)
{
    if (!presentation)
        return false;
    presentation->SetSharingTitle(text);
    return true;
}

bool KVSharingWorkspace::SetSharingDescription(KVOPresentation* presentation, const KVString& text)
{
    if (!presentation)
        return false;
    presentation->SetSharingDescription(text);
    return true;
}
