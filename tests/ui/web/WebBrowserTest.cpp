// The embedded web browser: pages load once the control is shown and are drawn on a display
// without OpenGL, history and its command states, and the HTTP statuses that count as
// navigation errors, from a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/ui/WebBrowser.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWaitMs = 20000;

// Runs the event loop until the condition holds or the time is up. The engine's work runs on
// the toolkit's event loop, which a loop of short sleeps starves.
bool WaitUntil(const std::function<bool()>& done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > kWaitMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

// Answers every request with the status its path names: "/404" gets 404, and so on.
class StatusServer {
public:
    StatusServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    const QByteArray status = path.mid(1, 3);
                    const QByteArray body = "<html><body>status " + status + "</body></html>";
                    socket->write("HTTP/1.1 " + status + " Status\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl Url(int status) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(status));
    }

private:
    QTcpServer m_server;
};

struct Browser : ::testing::Test {
    kvp::WebBrowser browser;
    std::vector<int> statuses;
    int stateChanges = 0;
    kvtest::TempDir folder;

    void SetUp() override
    {
        browser.resize(400, 300);
        browser.SetErrorHandler([this](int status) { statuses.push_back(status); });
        browser.SetStateHandler([this] { ++stateChanges; });
    }
    QUrl Page(const char* name, const char* text, const char* bodyStyle = "")
    {
        const std::filesystem::path path = folder.Path() / name;
        std::ofstream(path) << "<html><body style='" << bodyStyle << "'>" << text << "</body></html>";
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    // The share of the control's pixels in that colour, as it shows on screen.
    double ShareOfColour(QRgb colour)
    {
        const QImage shot = browser.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shot.isNull())
            return 0;
        qsizetype matching = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                matching += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return static_cast<double>(matching) / static_cast<double>(shot.width() * shot.height());
    }
    // Waits for the next finished page.
    bool Loaded()
    {
        const size_t before = statuses.size();
        return WaitUntil([&] { return statuses.size() > before; });
    }
};

TEST_F(Browser, PagesWaitForTheControlToShowThenKeepTheirHistory)
{
    const QUrl first = Page("a.html", "first");
    browser.Navigate(first);
    EXPECT_FALSE(browser.IsStarted());
    EXPECT_EQ(browser.GetRequestedUrl(), first);
    browser.Navigate(QUrl());  // nothing
    EXPECT_EQ(browser.GetRequestedUrl(), first);

    browser.show();
    ASSERT_TRUE(browser.IsStarted());
    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(browser.CanGoBack());
    browser.Navigate(Page("b.html", "second"), true);
    ASSERT_TRUE(Loaded());
    ASSERT_TRUE(WaitUntil([&] { return browser.CanGoBack(); }));
    EXPECT_FALSE(browser.CanGoForward());
    browser.GoBack();
    ASSERT_TRUE(WaitUntil([&] { return browser.CanGoForward(); }));
    EXPECT_FALSE(browser.CanGoBack());
    EXPECT_GE(stateChanges, 2);
}

TEST_F(Browser, ALocalPageIsDrawnWhereTheDisplayHasNoOpenGL)
{
    constexpr QRgb kPageColour = 0x2BB3A0;
    browser.show();
    browser.Navigate(Page("colour.html", "", "margin:0;background:#2bb3a0"));
    // Most of the control shows the page's own background; a blank engine shows none of it.
    EXPECT_TRUE(WaitUntil([&] { return ShareOfColour(kPageColour) > 0.9; }))
        << "share of the page's colour: " << ShareOfColour(kPageColour);
}

TEST_F(Browser, StatusesAboveFourHundredAreNavigationErrors)
{
    StatusServer server;
    browser.show();
    for (int status : {404, 400, 500}) {
        browser.Navigate(server.Url(status));
        ASSERT_TRUE(Loaded()) << status;
        EXPECT_EQ(statuses.back(), status);
    }
    EXPECT_TRUE(kvp::WebBrowser::IsNavigationError(404));
    EXPECT_TRUE(kvp::WebBrowser::IsNavigationError(500));
    EXPECT_FALSE(kvp::WebBrowser::IsNavigationError(400));
    EXPECT_FALSE(kvp::WebBrowser::IsNavigationError(200));
}

TEST_F(Browser, AServerThatCannotBeReachedIsANavigationError)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    browser.show();
    browser.Navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(statuses.back(), kvp::WebBrowser::kServerUnreachable);
    EXPECT_TRUE(kvp::WebBrowser::IsNavigationError(statuses.back()));
}

} // namespace
