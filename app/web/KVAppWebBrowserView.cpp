// The web view: the browser, its commands and the local error page.
#include "app/web/KVAppWebBrowserView.h"

#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/WebBrowser.h"

KVAppWebBrowserView::KVAppWebBrowserView(std::filesystem::path documentsFolder, QWidget* parent)
    : QWidget(parent), m_documents(std::move(documentsFolder)), m_browser(new kvp::WebBrowser(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->SetErrorHandler([this](int status) {
        const std::string page = ErrorPageFor(m_documents, status);
        if (!page.empty())
            Navigate(page);
    });

    OnCommand(kNavigateBack, [this](uint32_t) { m_browser->GoBack(); });
    OnUpdate(kNavigateBack, [this](kvp::CommandUI& state) { state.Enable(IsBackAvailable()); });
    OnCommand(kNavigateForward, [this](uint32_t) { m_browser->GoForward(); });
    OnUpdate(kNavigateForward, [this](kvp::CommandUI& state) { state.Enable(IsForwardAvailable()); });
    // Copy, cut and paste, each under the program's id and the view's own.
    for (uint32_t id : {57634u, 33629u})
        OnCommand(id, [this](uint32_t) { m_browser->Copy(); });
    for (uint32_t id : {57635u, 33628u})
        OnCommand(id, [this](uint32_t) { m_browser->Cut(); });
    for (uint32_t id : {57637u, 33630u})
        OnCommand(id, [this](uint32_t) { m_browser->Paste(); });
}

KVAppWebBrowserView::~KVAppWebBrowserView() = default;

void KVAppWebBrowserView::Navigate(const std::string& address, bool bypassCache)
{
    if (!address.empty())
        m_browser->Navigate(QUrl(QString::fromStdString(address)), bypassCache);
}

std::string KVAppWebBrowserView::GetRequestedAddress() const
{
    return m_browser->GetRequestedUrl().toString().toStdString();
}

bool KVAppWebBrowserView::IsBackAvailable() const
{
    return m_browser->CanGoBack();
}

bool KVAppWebBrowserView::IsForwardAvailable() const
{
    return m_browser->CanGoForward();
}

std::string KVAppWebBrowserView::LocalPage(const std::filesystem::path& documentsFolder, const char* name)
{
    const std::filesystem::path page = documentsFolder / "HTML" / name;
    return QUrl::fromLocalFile(QString::fromStdString(page.generic_string())).toString().toStdString();
}

std::string KVAppWebBrowserView::ErrorPageFor(const std::filesystem::path& documentsFolder, int status)
{
    return kvp::WebBrowser::IsNavigationError(status) ? LocalPage(documentsFolder, "NavigationError.html") : std::string();
}
