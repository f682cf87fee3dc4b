// The help frame.
#include "app/web/KVAppWebHelpFrame.h"

#include <QUrl>

#include "app/KVAppCommandIds.h"
#include "app/web/KVAppWebBrowserView.h"

KVAppWebHelpFrame::KVAppWebHelpFrame(KVAppWebSettings settings, QWidget* parent)
    : KVAppWebBrowserFrame(std::move(settings), parent)
{
    // The integrated help view is where the user is already.
    OnCommand(kHelpView, [](uint32_t) {});
    GetView().Navigate(StartPage(m_settings.helpFolder));
}

std::string KVAppWebHelpFrame::StartPage(const std::filesystem::path& helpFolder)
{
    const std::filesystem::path page = helpFolder / "default.htm";
    return QUrl::fromLocalFile(QString::fromStdString(page.generic_string())).toString().toStdString();
}

void KVAppWebHelpFrame::OnActivate(bool active)
{
    if (active && m_settings.switchWorkspace)
        m_settings.switchWorkspace(KVAppIds::kWorkspaceHelp);
}
