// The movie window: a player on a window timer, painted from its own surface.
#include "app/KVAppMovieWindow.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <algorithm>

#include "app/KVAppCommandIds.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVTime.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/VirtualKeys.h"
#include "player/core/KVRenderer.h"

KVAppMovieWindow::KVAppMovieWindow(QWidget* parent)
    : kvp::SurfaceWidget(parent),
      m_player(std::make_unique<KVRenderer>(GetCurrentFileTime(true))),
      m_timers(this, [this](uint32_t) { Step(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_player->CreateEmptyMovie();
    SetSurface(&m_player->GetRasterizer().GetOutput());
}

KVAppMovieWindow::~KVAppMovieWindow()
{
    m_timers.KillAll();
    SetSurface(nullptr);
}

bool KVAppMovieWindow::LoadMovie(uint16_t resourceId)
{
    KVRect frame(0, 0, 0, 0);
    m_player->LoadMovieFromResource(frame, resourceId, KVString(KVAppIds::kMovieType), 0, nullptr, true);
    const bool read = frame.Width() > 0 && frame.Height() > 0;
    // A movie that could not be read: the engine's empty movie plays in its place.
    if (!read)
        m_player->CreateEmptyMovie();
    const KVRect& stage = m_player->GetFrameRect();
    m_movieSize = QSize(std::max(stage.Width() / 20, 0), std::max(stage.Height() / 20, 0));
    if (!read) {
        const QSize pixels = DevicePixels(m_movieSize);
        m_player->SetViewRect(KVRect(0, 0, pixels.width(), pixels.height()));
        m_player->InvalidateAll();
    }
    if (m_transparent)
        m_player->SetBackgroundColor(m_transparentColor, true);
    m_player->Tick(GetCurrentFileTime(true), true);
    FollowHandCursor();
    SetSurface(&m_player->GetRasterizer().GetOutput());
    return read;
}

void KVAppMovieWindow::SetTransparent(bool transparent, const QColor& backdrop)
{
    m_transparent = transparent;
    m_transparentColor = static_cast<uint32_t>(backdrop.red()) << 24 | static_cast<uint32_t>(backdrop.green()) << 16 |
                         static_cast<uint32_t>(backdrop.blue()) << 8;
    SetBlend(transparent);
    if (transparent)
        m_player->SetBackgroundColor(m_transparentColor, true);
    m_player->InvalidateAll();
    update();
}

void KVAppMovieWindow::SetViewSize(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // The player draws at the screen's device pixels, so a scaled screen shows it sharp.
    SetPixelRatio(devicePixelRatioF());
    const QSize pixels = DevicePixels(size);
    m_player->SetViewRect(KVRect(0, 0, pixels.width(), pixels.height()));
    m_player->InvalidateAll();
    ShowRect(m_player->Tick(GetCurrentFileTime(true), true));
    FollowHandCursor();
    SetSurface(&m_player->GetRasterizer().GetOutput());
}

QSize KVAppMovieWindow::DevicePixels(const QSize& size) const
{
    return QSizeF(size.width() * GetPixelRatio(), size.height() * GetPixelRatio()).toSize();
}

QPoint KVAppMovieWindow::DevicePoint(const QPointF& position) const
{
    return (position * GetPixelRatio()).toPoint();
}

void KVAppMovieWindow::Start()
{
    // An eighth of a frame, so frames fall due close to their time.
    m_timers.SetTimer(kTimerId, std::max<uint32_t>(m_player->GetTickInterval(), 5));
}

void KVAppMovieWindow::Stop()
{
    m_timers.KillTimer(kTimerId);
}

KVRect KVAppMovieWindow::Step()
{
    const KVRect rect = m_player->Tick(GetCurrentFileTime(true), true);
    ShowRect(rect);
    FollowHandCursor();
    return rect;
}

void KVAppMovieWindow::FollowHandCursor()
{
    const QCursor wanted = kvp::CursorForPointerKind(m_player->GetHandCursor() ? 1 : 0);
    if (cursor().shape() != wanted.shape())
        setCursor(wanted);
}

void KVAppMovieWindow::ShowRect(const KVRect& rect)
{
    if (rect.left == kKVRectUnset || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    ShowDirty(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void KVAppMovieWindow::PointerEvent(const QPointF& position, int kind)
{
    const QPoint point = DevicePoint(position);
    m_player->MouseEvent(point.x(), point.y(), kind);
    ShowRect(m_player->Tick(GetCurrentFileTime(true), true));
    FollowHandCursor();
}

bool KVAppMovieWindow::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !m_toolTips)
        return kvp::SurfaceWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // The view shows the movie's frame scaled to the window.
    const KVRect& frame = m_player->GetFrameRect();
    const KVRect& view = m_player->GetViewRect();
    const QPoint at = DevicePoint(help->pos());
    const int64_t x = view.Width() > 0 ? int64_t{at.x()} * frame.Width() / view.Width() + frame.left : 0;
    const int64_t y = view.Height() > 0 ? int64_t{at.y()} * frame.Height() / view.Height() + frame.top : 0;
    const QString tip = m_toolTips(static_cast<int32_t>(x), static_cast<int32_t>(y));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void KVAppMovieWindow::mouseMoveEvent(QMouseEvent* event)
{
    PointerEvent(event->position(), 3);
}

void KVAppMovieWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PointerEvent(event->position(), 4);
}

void KVAppMovieWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PointerEvent(event->position(), 5);
}

void KVAppMovieWindow::leaveEvent(QEvent* event)
{
    // A pointer that leaves goes off the stage, so the button under it rolls out: a jump straight
    // out of the window sends no move over the stage's empty parts first.
    PointerEvent(QPointF(-100, -100), 3);
    kvp::SurfaceWidget::leaveEvent(event);
}

void KVAppMovieWindow::KeyEvent(QKeyEvent* event, int kind)
{
    const uint16_t code = kvp::VirtualKeyFromQtKey(event->key());
    const QString text = event->text();
    const uint16_t character = text.size() == 1 ? text.at(0).unicode() : 0;
    if (!code && !character) {
        event->ignore();
        return;
    }
    m_player->KeyEvent(code, character, kind);
    ShowRect(m_player->Tick(GetCurrentFileTime(true), true));
    FollowHandCursor();
}

void KVAppMovieWindow::keyPressEvent(QKeyEvent* event)
{
    KeyEvent(event, 6);
}

void KVAppMovieWindow::keyReleaseEvent(QKeyEvent* event)
{
    KeyEvent(event, 7);
}
