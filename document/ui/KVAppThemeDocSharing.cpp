// KVAppThemeDocSharing: progress, messages, the sharing view, ribbon and stage of a tour's exports.
#include "document/ui/KVAppThemeDocSharing.h"

#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "app/web/KVAppSocialMediaView.h"
#include "document/settings/KVAppSettings.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "document/upload/KVUploadSettings.h"
#include "editor/KVAppThemeSampleView.h"
#include "platform/profile/Profile.h"

namespace {

constexpr uint32_t kErrorCaption = 20009;
constexpr uint32_t kInformationCaption = 22004;
constexpr uint32_t kPrintServiceText = 22090;

KVAppMainFrame* Main()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

kvp::Profile* SettingsProfile()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppSettings* settings = app ? app->GetData().GetSettings() : nullptr;
    return settings ? &settings->GetProfile() : nullptr;
}

} // namespace

KVAppThemeDocSharing::KVAppThemeDocSharing(KVAppThemeDoc& document)
    : m_document(document), m_workspace(*this, ReadPages())
{
}

KVSharingPages KVAppThemeDocSharing::ReadPages()
{
    const kvp::Profile* profile = SettingsProfile();
    return profile ? KVSharingPages::FromProfile(*profile) : KVSharingPages();
}

void KVAppThemeDocSharing::ShowProgress(bool show, bool marquee)
{
    m_document.ShowProgress(show, marquee);
}

void KVAppThemeDocSharing::SetProgressText(const KVString& text)
{
    if (KVAppMainFrame* frame = Main())
        frame->SetProgress(frame->GetProgressValue(), text.GetString());
}

void KVAppThemeDocSharing::ShowExportError(const KVString& text)
{
    ++m_errorCount;
    KVAppMessageBox box(KVAppMessageBox::kOk, Main(), text.ToUtf8(), KVString::FromTable(kErrorCaption).ToUtf8(),
                        KVAppMessageBox::kIconExclamation, false);
    box.DoModal();
}

KVAppSocialMediaView* KVAppThemeDocSharing::SharingView() const
{
    KVAppThemeView* tabs = m_document.GetTabView();
    return tabs ? dynamic_cast<KVAppSocialMediaView*>(tabs->GetTabView(KVAppThemeView::kSharingTab)) : nullptr;
}

bool KVAppThemeDocSharing::HasSharingView()
{
    return SharingView() != nullptr;
}

void KVAppThemeDocSharing::ShowSharingPage(int page, const KVString& address)
{
    KVAppSocialMediaView* view = SharingView();
    if (!view)
        return;
    // The view keeps the page current; the workspace hands the whole address.
    view->SetPage(page);
    if (!address.IsEmpty())
        view->Navigate(address.ToUtf8(), true);
}

void KVAppThemeDocSharing::EnterSharingRibbon(uint32_t contextCategory)
{
    KVAppMainFrame* frame = Main();
    if (!frame)
        return;
    frame->ShowContextCategory(contextCategory, true);
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->DisableCategoryButtons();
}

void KVAppThemeDocSharing::LeaveSharingRibbon()
{
    KVAppMainFrame* frame = Main();
    if (!frame)
        return;
    frame->SetRibbonMode(5);
    frame->HideContextCategory(KVSharingWorkspace::kSharingCategory);
    frame->HideContextCategory(KVSharingWorkspace::kPrintServiceCategory);
    if (KVAppRibbonBar* ribbon = frame->GetRibbonBar())
        ribbon->repaint();
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->EnableCategoryButtons();
}

void KVAppThemeDocSharing::RefreshStage()
{
    m_document.RefreshStage();
}

void KVAppThemeDocSharing::SetStagePlaying(bool playing)
{
    KVAppThemeSampleView* stage = m_document.GetStageView();
    if (!stage)
        return;
    if (playing)
        stage->OnResumePlayback();
    else
        stage->PausePlayback();
}

void KVAppThemeDocSharing::ActivateTab(int tab)
{
    if (KVAppThemeView* tabs = m_document.GetTabView())
        tabs->ShowTab(static_cast<KVAppThemeView::Tab>(tab));
}

bool KVAppThemeDocSharing::IsUploadRunning()
{
    return m_document.GetDocument().IsUploadRunning();
}

KVString KVAppThemeDocSharing::GetAccountText(int kind)
{
    const kvp::Profile* profile = SettingsProfile();
    return profile ? KVUploadSettings::FromProfile(*profile).AccountText(kind) : KVString();
}

int KVAppThemeDocSharing::AskPrintServiceQuestion()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    if (!app)
        return KVDocumentHost::kIdYes;
    const int answer = ShowWarningMessageById(kPrintServiceText, app->GetWarningFlags(), KVWarningFlags::kPrintService,
                                              kInformationCaption, KVAppMessageBox::kYesNo,
                                              KVAppMessageBox::kIconQuestion);
    // Nothing shown: the box was ticked away, and the command goes straight on.
    return answer == KVDocumentHost::kIdNo ? KVDocumentHost::kIdNo : KVDocumentHost::kIdYes;
}
