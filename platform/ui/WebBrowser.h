// The embedded web-browser control: pages shown inside a window of the program, with history,
// clipboard commands, command-state changes and navigation errors reported to the owner. The
// browser engine starts with the first page shown; a page asked for while the control is hidden
// loads when it is shown. Pages that want a new window open in the desktop's browser.
#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QWebEngineView;

namespace kvp {

class WebBrowser : public QWidget {
public:
    // The HTTP status of a finished page; 0 when the engine reported none.
    using ErrorHandler = std::function<void(int status)>;
    using StateHandler = std::function<void()>;

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Loads the address; `bypassCache` reloads it from its source. An empty address does nothing.
    void Navigate(const QUrl& address, bool bypassCache = false);
    // The address last asked for (loaded, or waiting for the control to be shown).
    const QUrl& GetRequestedUrl() const { return m_requested; }
    // Whether the engine runs: a page has been shown.
    bool IsStarted() const { return m_view != nullptr; }

    void GoBack();
    void GoForward();
    bool CanGoBack() const { return m_canGoBack; }
    bool CanGoForward() const { return m_canGoForward; }
    void Copy();
    void Cut();
    void Paste();

    // Called when back or forward becomes available or not.
    void SetStateHandler(StateHandler handler) { m_onState = std::move(handler); }
    // Called for every page that finished with an HTTP status, or with `kServerUnreachable` when
    // no server answered, before anything else is done.
    void SetErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    // A status above 400 is an error page of the server.
    static bool IsNavigationError(int status) { return status > 400; }
    // Above every HTTP status: a page whose server could not be reached (no network, no such host,
    // refused) is a navigation error too, not a blank page.
    static constexpr int kServerUnreachable = 1000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Start();
    void Load();
    void UpdateState();

    QWebEngineView* m_view = nullptr;
    QUrl m_requested;
    bool m_bypassCache = false;
    bool m_pending = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    StateHandler m_onState;
    ErrorHandler m_onError;
};

} // namespace kvp
