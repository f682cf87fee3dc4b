// The embedded web-browser control on the toolkit's web engine.
#include "platform/ui/WebBrowser.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

#include "platform/ui/ShellOpen.h"

namespace kvp {
namespace {

// A page asked for as a new window: its first address goes to the desktop's browser, and the
// page goes away.
class OutsidePage : public QWebEnginePage {
public:
    explicit OutsidePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        const std::string address = url.toString().toStdString();
        if (IsWebAddress(address))
            OpenWebAddress(address);
        deleteLater();
        return false;
    }
};

class Page : public QWebEnginePage {
public:
    explicit Page(QObject* parent) : QWebEnginePage(parent) {}

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return new OutsidePage(profile(), this); }
};

// Whether an OpenGL context can be made and used on this display.
bool CanDrawWithOpenGL()
{
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current)
        context.doneCurrent();
    return current;
}

// Settings the engine reads once, when it starts with the first page shown.
void PrepareEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The engine's page sandbox cannot start for the superuser, and the engine then refuses to
    // run; only then it goes without it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The view shows its pages through the toolkit's scene graph, which draws with OpenGL where
    // the display claims it. Where no context can be made there (no GPU driver, no OpenGL for
    // the display, some remote desktops) it draws nothing at all, not even a local page: the
    // scene graph then draws in software, and the engine follows it. A backend the user chose
    // is kept.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QSG_RHI_BACKEND") &&
        !CanDrawWithOpenGL()) {
        qInfo("Web pages are drawn in software: this display gives no OpenGL context.");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Start()
{
    if (m_view)
        return;
    PrepareEngine();
    m_view = new QWebEngineView(this);
    m_view->setPage(new Page(m_view));
    layout()->addWidget(m_view);
    QWebEnginePage* page = m_view->page();
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        UpdateState();
        if (!m_onError)
            return;
        switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            m_onError(info.errorCode());
            break;
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
        case QWebEngineLoadingInfo::CertificateErrorDomain:
        case QWebEngineLoadingInfo::HttpErrorDomain:
        case QWebEngineLoadingInfo::FtpErrorDomain:
        case QWebEngineLoadingInfo::DnsErrorDomain:
            m_onError(kServerUnreachable);
            break;
        default:  // finished, stopped, or a local file's own failure
            break;
        }
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this] { UpdateState(); });
}

void WebBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The engine starts with the first page there is to show.
    if (m_pending) {
        Start();
        Load();
    }
}

void WebBrowser::Navigate(const QUrl& address, bool bypassCache)
{
    if (address.isEmpty())
        return;
    m_requested = address;
    m_bypassCache = bypassCache;
    m_pending = true;
    if (m_view || isVisible()) {
        Start();
        Load();
    }
}

void WebBrowser::Load()
{
    m_pending = false;
    if (!m_bypassCache) {
        m_view->load(m_requested);
        return;
    }
    QWebEngineHttpRequest request(m_requested);
    {
        // Not read from the cache: the server is asked again.
        request.setHeader("Cache-Control", "no-cache");
        request.setHeader("Pragma", "no-cache");
    }
    m_view->load(request);
}

void WebBrowser::UpdateState()
{
    if (!m_view)
        return;
    const bool back = m_view->history()->canGoBack();
    const bool forward = m_view->history()->canGoForward();
    if (back == m_canGoBack && forward == m_canGoForward)
        return;
    m_canGoBack = back;
    m_canGoForward = forward;
    if (m_onState)
        m_onState();
}

void WebBrowser::GoBack()
{
    if (m_view)
        m_view->back();
}

void WebBrowser::GoForward()
{
    if (m_view)
        m_view->forward();
}

void WebBrowser::Copy()
{
    if (m_view)
        m_view->triggerPageAction(QWebEnginePage::Copy);
}

void WebBrowser::Cut()
{
    if (m_view)
        m_view->triggerPageAction(QWebEnginePage::Cut);
}

void WebBrowser::Paste()
{
    if (m_view)
        m_view->triggerPageAction(QWebEnginePage::Paste);
}

} // namespace kvp
