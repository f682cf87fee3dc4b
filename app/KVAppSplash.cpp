// The splash: rendering its movie, showing and closing it.
#include "app/KVAppSplash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <memory>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMovieText.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVTime.h"
#include "platform/ui/SurfaceImage.h"
#include "player/core/KVRenderer.h"

namespace {
// The splash shown now and whether the command line lets it show: the one splash of the process.
std::unique_ptr<KVAppSplash> g_splash;
bool g_showSplash = true;
} // namespace

QSize KVAppSplash::PictureSize(int screenWidth, int movieWidth, int movieHeight)
{
    if (movieHeight == 0 || movieWidth <= 0 || movieHeight < 0)
        return QSize(std::max(movieWidth, 0), std::max(movieHeight, 0));
    const double width = screenWidth / kScreenFraction;
    const double aspect = static_cast<double>(movieWidth) / movieHeight;
    return QSize(static_cast<int>(width), static_cast<int>(width / aspect));
}

bool KVAppSplash::RenderPicture(const KVAppVersion& version, const QSize& screen, qreal pixelRatio, QImage& picture,
                                bool& transparent)
{
    KVRenderer player(GetCurrentFileTime(true));
    KVRect frame(0, 0, 0, 0);
    player.LoadMovieFromResource(frame, KVAppIds::kMovieSplash, KVString(KVAppIds::kMovieType), 0, nullptr, true);
    if (frame.Width() <= 0 || frame.Height() <= 0)
        player.CreateEmptyMovie();
    player.Tick(GetCurrentFileTime(true), true);
    // A missing movie leaves the player's empty stage in its place.
    const KVRect& stage = player.GetFrameRect();
    const int movieWidth = static_cast<int>(stage.Width() / 20.0);
    const int movieHeight = static_cast<int>(stage.Height() / 20.0);
    const QSize size = PictureSize(screen.width(), movieWidth, movieHeight);
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    // Drawn at the screen's device pixels: a picture stretched from its logical size is blurred.
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1;
    const QSize pixels = QSizeF(size.width() * ratio, size.height() * ratio).toSize();
    player.SetViewRect(KVRect(0, 0, pixels.width(), pixels.height()));
    player.InvalidateAll();
    player.Tick(GetCurrentFileTime(true), true);
    KVString major;
    major.LoadString(101);
    SetRootText(player, KVString(u"mMajorVersion"), major + KVString::FromUtf8(version.majorText));
    KVString build;
    build.LoadString(102);
    SetRootText(player, KVString(u"mBuild"), build + KVString::FromUtf8(version.buildText));
    player.Tick(GetCurrentFileTime(true), true);
    player.RedrawAll();
    KVMemoryDIB& surface = player.GetRasterizer().GetOutput();
    surface.UpdateTransparency();
    transparent = surface.HasTransparency();
    picture = kvp::CopySurface(surface);
    picture.setDevicePixelRatio(ratio);
    return !picture.isNull();
}

KVAppSplash::KVAppSplash(QImage picture, bool transparent)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      m_picture(std::move(picture)),
      m_transparent(transparent)
{
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    setCursor(Qt::ArrowCursor);
    // The splash takes no input while start-up goes on.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void KVAppSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_picture);
}

void KVAppSplash::SetShowSplash(bool show)
{
    g_showSplash = show;
}

void KVAppSplash::ShowSplash(const KVAppVersion& version)
{
    if (!g_showSplash || g_splash)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    QImage picture;
    bool transparent = false;
    if (!RenderPicture(version, screenSize, screen ? screen->devicePixelRatio() : 1, picture, transparent))
        return;
    g_splash.reset(new KVAppSplash(std::move(picture), transparent));
    g_splash->show();
    g_splash->repaint();
    QGuiApplication::processEvents();
}

void KVAppSplash::CloseSplash(QWidget* mainWindow)
{
    if (!g_splash)
        return;
    g_splash.reset();
    if (mainWindow)
        mainWindow->update();
}

KVAppSplash* KVAppSplash::GetSplash()
{
    return g_splash.get();
}
