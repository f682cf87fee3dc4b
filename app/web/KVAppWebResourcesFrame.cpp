// The resources frame: its page commands and what it shows as it comes and goes.
#include "app/web/KVAppWebResourcesFrame.h"

#include "app/KVAppCommandIds.h"
#include "app/web/KVAppWebBrowserView.h"

KVAppWebResourcesFrame::KVAppWebResourcesFrame(KVAppWebSettings settings, QWidget* parent)
    : KVAppWebBrowserFrame(std::move(settings), parent)
{
    auto page = [this](uint32_t id, std::string (KVAppWebLinks::*address)() const) {
        OnCommand(id, [this, address](uint32_t command) {
            m_currentPage = command;
            GetView().Navigate((m_settings.links.*address)());
        });
    };
    page(kFindThemes, &KVAppWebLinks::GetThemesUrl);
    page(kSupport, &KVAppWebLinks::GetTechSupportUrl);
    page(kTutorials, &KVAppWebLinks::GetTutorialsUrl);
    OnCommand(kCustomerSite, [this](uint32_t) { OnCustomerSite(); });
    // The command of the current page shows a check mark.
    for (uint32_t id : {kFindThemes, kCustomerSite, kSupport, kTutorials})
        OnUpdate(id, [this](kvp::CommandUI& state) {
            state.Enable(true);
            state.SetCheck(state.id == m_currentPage);
        });
}

void KVAppWebResourcesFrame::OnCustomerSite()
{
    // The customer site only after the terms of use are accepted.
    const int answer = m_settings.askTermsOfUse ? m_settings.askTermsOfUse() : -1;
    if (answer == 7) {
        GetView().Navigate(m_settings.links.GetHomePageUrl());
        return;
    }
    m_currentPage = kCustomerSite;
    GetView().Navigate(m_settings.links.GetCustomersOnlyUrl());
}

void KVAppWebResourcesFrame::OnActivate(bool active)
{
    if (!active) {
        GetView().Navigate(KVAppWebBrowserView::LocalPage(m_settings.documentsFolder, "Blank.html"));
        return;
    }
    if (m_settings.switchWorkspace)
        m_settings.switchWorkspace(KVAppIds::kWorkspaceResources);
    if (m_currentPage == kFindThemes || m_currentPage == kCustomerSite || m_currentPage == kSupport)
        RouteCommand(m_currentPage);
    else
        GetView().Navigate(m_settings.links.GetHomePageUrl());
}
