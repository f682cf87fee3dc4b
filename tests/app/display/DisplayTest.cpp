// The program on a real X server: start-up with the splash, the main frame on the screen, the
// screen's picture, and closing the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "app/CKVAppMenuBar.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppGradients.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMovieWindow.h"
#include "app/KVAppSplash.h"
#include "app/KVAppStatusBar.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "core/pixels/KVMemoryDIB.h"
#include "platform/ui/SurfaceImage.h"
#include "player/core/KVRenderer.h"
#include "tests/app/display/VirtualDisplay.h"

namespace {

template <typename F>
bool PumpUntil(F condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The toolkit started on a virtual X server of that size, at a scale factor when one is given;
// IsRunning tells whether the server came up.
class ToolkitOnDisplay {
public:
    ToolkitOnDisplay(int width, int height, const char* scaleFactor = nullptr) : m_display(width, height)
    {
        if (!m_display.IsRunning())
            return;
        setenv("DISPLAY", m_display.GetName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (scaleFactor)
            setenv("QT_SCALE_FACTOR", scaleFactor, 1);
        m_toolkit = std::make_unique<QApplication>(m_argc, m_argv);
        unsetenv("QT_SCALE_FACTOR");
    }
    bool IsRunning() const { return m_toolkit != nullptr; }

private:
    kvtest::VirtualDisplay m_display;
    int m_argc = 1;
    char m_name[18] = "app_display_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_toolkit;  // goes before the server
};

TEST(DisplayTest, TheMainFrameComesUpOnTheScreenAndClosesFromTheCloseButtonAndTheMenu)
{
    if (kvtest::VirtualDisplay::FindServer().empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ToolkitOnDisplay toolkit(1280, 1024);
    ASSERT_TRUE(toolkit.IsRunning());

    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(KVAppSplash::GetSplash(), nullptr);  // shown during start-up, closed at its end
    KVAppMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(frame);
    frame->move(0, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->windowHandle() && frame->windowHandle()->isExposed(); }));
    // Let the title movie tick a few times on its window timer.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(frame->GetTitleMovie()->IsPlaying());

    // The X server's own picture of the screen.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_EQ(screen.size(), QSize(1280, 1024));
    const QRect frameRect = frame->frameGeometry();
    EXPECT_EQ(screen.pixel(1279, 1023), qRgb(0, 0, 0));  // the bare root window beside the frame

    // The caption movie plays in the ribbon bar at its design size, the bar as high as it.
    auto* manager = dynamic_cast<const KVAppVisualManager*>(&app.GetLooks().Get());
    ASSERT_TRUE(manager);
    KVAppMovieWindow* caption = frame->GetCaptionMovie();
    EXPECT_EQ(caption->size(), caption->GetMovieSize());
    EXPECT_GE(caption->parentWidget()->height(), caption->height());
    EXPECT_TRUE(frameRect.contains(caption->mapToGlobal(QPoint(caption->width() - 1, caption->height() - 1))));
    // The title movie shows on the screen as it draws itself (on its own plate).
    KVAppMovieWindow* title = frame->GetTitleMovie();
    const QPoint titleCentre = title->mapToGlobal(title->rect().center());
    EXPECT_TRUE(Near(screen.pixel(titleCentre), title->grab().toImage().pixel(title->rect().center()), 3));
    // The status bar lies along the frame's bottom.
    const QPoint status = frame->GetStatusBar().mapToGlobal(QPoint(frame->GetStatusBar().width() / 2, 2));
    EXPECT_TRUE(frameRect.contains(status));
    EXPECT_TRUE(Near(screen.pixel(status), frame->GetStatusBar().grab().toImage().pixel(frame->GetStatusBar().width() / 2, 2), 2));

    // The window's close request, as the window manager delivers the close button's.
    QCloseEvent closeRequest;
    QApplication::sendEvent(frame->windowHandle(), &closeRequest);
    EXPECT_TRUE(PumpUntil([&] { return !frame->isVisible(); }));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.GetMainFrame(), nullptr);

    // Started again, the program ends from its File menu.
    KVOstrandApp again;
    ASSERT_TRUE(again.InitInstance({"--no-splash"}));
    KVAppMainFrame* second = again.GetMainFrame();
    ASSERT_TRUE(PumpUntil([&] { return second->windowHandle() && second->windowHandle()->isExposed(); }));
    QAction* exitAction = nullptr;
    for (QAction* menu : second->GetMenuBar()->actions())
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->data().toUInt() == KVAppIds::kAppExit)
                    exitAction = item;
    ASSERT_TRUE(exitAction);
    exitAction->trigger();
    EXPECT_TRUE(PumpUntil([&] { return !second->isVisible(); }));
    EXPECT_EQ(again.ExitInstance(), 0);
}


// On a screen at twice the scale the movie-drawn caption shows the player's own device pixels,
// not pixels stretched from half the size.
TEST(DisplayTest, OnAScaledScreenTheCaptionShowsTheMoviesDevicePixels)
{
    if (kvtest::VirtualDisplay::FindServer().empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ToolkitOnDisplay toolkit(1600, 1000, "2");
    ASSERT_TRUE(toolkit.IsRunning());
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);

    KVOstrandApp app;
    ASSERT_TRUE(app.InitInstance({"--no-splash"}));
    KVAppMainFrame* frame = app.GetMainFrame();
    frame->move(0, 0);
    ASSERT_TRUE(PumpUntil([&] { return frame->windowHandle() && frame->windowHandle()->isExposed(); }));
    KVAppMovieWindow* caption = frame->GetCaptionMovie();
    caption->Stop();  // a still picture to compare with the screen
    caption->Step();
    caption->repaint();
    QApplication::processEvents();

    const KVRect& view = caption->GetPlayer().GetViewRect();
    EXPECT_EQ(QSize(view.Width(), view.Height()), caption->size() * 2);
    const QImage movie = kvp::CopySurface(caption->GetPlayer().GetRasterizer().GetOutput());
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_EQ(screen.size(), QSize(1600, 1000));
    const QPoint origin = caption->mapToGlobal(QPoint(0, 0)) * 2;
    int compared = 0;
    int same = 0;
    for (int y = 0; y < movie.height(); y += 3)
        for (int x = 0; x < movie.width(); x += 3) {
            const QRgb pixel = movie.pixel(x, y);  // opaque ones only: the others blend with the bar
            if (qAlpha(pixel) != 255 || !QRect(QPoint(0, 0), screen.size()).contains(origin + QPoint(x, y)))
                continue;
            ++compared;
            same += Near(screen.pixel(origin + QPoint(x, y)), pixel, 3) ? 1 : 0;
        }
    ASSERT_GT(compared, 1000);
    EXPECT_GT(same, compared * 95 / 100) << same << " of " << compared;
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
