// The renderer window.
#include "panes/KVAppRendererWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/KVAppCommandIds.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVPreviewHostCallbacks.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/VirtualKeys.h"
#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "script/value/KVRenderActionType.h"

namespace {

} // namespace

KVAppRendererWindow::KVAppRendererWindow(QWidget* parent)
    : kvp::SurfaceWidget(parent), m_timers(this, [this](uint32_t) { OnTimer(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetBackground(QColor(192, 192, 192));
    CreateEmptyMovie();
}

KVAppRendererWindow::~KVAppRendererWindow()
{
    m_timers.KillAll();
    DropRenderer();
}

void KVAppRendererWindow::DropRenderer()
{
    SetSurface(nullptr);
    m_rootClip = nullptr;
    m_rootSprite = nullptr;
    m_renderer.reset();
    m_dictionary = nullptr;
}

void KVAppRendererWindow::CreateRenderer()
{
    m_renderer = std::make_unique<KVRenderer>(PreviewHostTime());
}

void KVAppRendererWindow::CreateEmptyMovie()
{
    KVUndoSuppressor quiet;
    DropRenderer();
    CreateRenderer();
    m_renderer->SetBackgroundColor(0xFFFFFFFF, true);
    KVRendererHostCallbacks& host = m_renderer->GetHostCallbacks();
    host.context = this;
    host.time = &PreviewHostTime;
    host.keyState = &PreviewKeyState;
    host.cursorVisibility = &KVAppRendererWindow::ShowCursorCallback;
    host.levelLoaded = &KVAppRendererWindow::LevelLoadedCallback;
    m_renderer->Pause(true);
    m_renderer->SetFrameRect(KVRect(0, 0, m_movieWidth * 20, m_movieHeight * 20));
    m_renderer->SetViewRect(KVRect(0, 0, m_movieWidth, m_movieHeight));
    KVRenderDictionary* dictionary = nullptr;
    m_renderer->LoadMovieIntoLevel(0, 0x1E00, &dictionary, &m_rootSprite, &m_rootClip);
    if (m_rootSprite)
        m_rootSprite->SetFrameCount(1);
    m_dictionary.reset(dictionary);
    m_renderer->Tick(PreviewHostTime(), true);
    SetSurface(&m_renderer->GetRasterizer().GetOutput());
    RestartTimer();
    Pause();
}

void KVAppRendererWindow::ReloadMovie()
{
    {
        KVUndoSuppressor quiet;
        DropRenderer();
        CreateRenderer();
        KVRendererHostCallbacks& host = m_renderer->GetHostCallbacks();
        host.context = this;
        host.time = &PreviewHostTime;
        host.keyState = &PreviewKeyState;
        host.cursorVisibility = &KVAppRendererWindow::ShowCursorCallback;
        host.levelLoaded = &KVAppRendererWindow::LevelLoadedCallback;
        KVRect frame(0, 0, 0, 0);
        m_renderer->LoadMovieFromResource(frame, kMovieResource, KVString(KVAppIds::kMovieType), 0, &m_rootClip,
                                          false);
        m_renderer->Tick(PreviewHostTime(), true);
        const KVRect& stage = m_renderer->GetFrameRect();
        m_movieWidth = static_cast<int>(stage.Width() / 20.0);
        m_movieHeight = static_cast<int>(stage.Height() / 20.0);
        if (m_rootClip)
            m_dictionary.reset(m_renderer->GetMovie(0));
        SetSurface(&m_renderer->GetRasterizer().GetOutput());
    }
    m_playing = true;
    RestartTimer();
    Play();
    Repaint(m_renderer->Tick(0, true), false);
}

void KVAppRendererWindow::Play()
{
    if (!m_renderer)
        return;
    m_timers.SetTimer(kTimerId, std::max<uint32_t>(m_renderer->GetTickInterval(), 1));
    m_renderer->Play();
    m_playing = true;
}

void KVAppRendererWindow::Pause()
{
    if (!m_renderer)
        return;
    m_timers.KillTimer(kTimerId);
    m_renderer->Pause(true);
    m_playing = false;
}

void KVAppRendererWindow::RestartTimer()
{
    if (m_renderer) {
        m_timers.SetTimer(kTimerId, std::max<uint32_t>(m_renderer->GetTickInterval(), 1));
        if (m_playing)
            m_renderer->Play();
        else
            m_renderer->Pause(true);
    }
    FitViewToClient();
}

void KVAppRendererWindow::FitViewToClient()
{
    if (m_renderer && width() > 0 && height() > 0) {
        m_renderer->SetViewRect(KVRect(0, 0, width(), height()));
        m_renderer->RedrawAll();
        SetSurface(&m_renderer->GetRasterizer().GetOutput());
    }
    update();
}

void KVAppRendererWindow::OnTimer()
{
    if (!m_renderer)
        return;
    Repaint(m_renderer->Tick(PreviewHostTime(), true), true);
    FollowHandCursor();
}

void KVAppRendererWindow::FollowHandCursor()
{
    // A cursor the movie hid stays hidden.
    if (!m_renderer || !m_cursorShown)
        return;
    const QCursor wanted = kvp::CursorForPointerKind(m_renderer->GetHandCursor() ? 1 : 0);
    if (cursor().shape() != wanted.shape())
        setCursor(wanted);
}

void KVAppRendererWindow::Repaint(const KVRect& rect, bool grow)
{
    if (rect.IsUnset() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const int extra = grow ? 1 : 0;
    ShowDirty(QRect(rect.left, rect.top, rect.Width() + extra, rect.Height() + extra));
}

void KVAppRendererWindow::resizeEvent(QResizeEvent* event)
{
    kvp::SurfaceWidget::resizeEvent(event);
    FitViewToClient();
}

void KVAppRendererWindow::paintEvent(QPaintEvent* event)
{
    if (!m_renderer) {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        return;
    }
    kvp::SurfaceWidget::paintEvent(event);
}

void KVAppRendererWindow::PointerEvent(const QPoint& point, int kind)
{
    if (!m_renderer)
        return;
    const bool hand = m_renderer->MouseEvent(point.x(), point.y(), kind);
    Repaint(m_renderer->Tick(PreviewHostTime(), true), false);
    setCursor(kvp::CursorForPointerKind(hand ? 1 : 0));
    if (kind != 5)
        return;
    // The movie's own play and pause buttons, by the name of the object under the pointer.
    int32_t x = point.x();
    int32_t y = point.y();
    m_renderer->WindowToStage(x, y);
    KVRenderActionDisplayObject* under = m_renderer->HitTest(x, y);
    if (!under)
        return;
    const std::u16string_view name = under->GetName().View();
    if (name == u"mPlayButton" && !m_playing)
        Play();
    else if (name == u"mPauseButton" && m_playing)
        Pause();
}

void KVAppRendererWindow::mouseMoveEvent(QMouseEvent* event)
{
    PointerEvent(event->position().toPoint(), 3);
}

void KVAppRendererWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    PointerEvent(event->position().toPoint(), 4);
}

void KVAppRendererWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PointerEvent(event->position().toPoint(), 5);
}

void KVAppRendererWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_renderer)
        return;
    const QString text = event->text();
    const uint16_t character = text.size() == 1 && text.at(0).unicode() < 0x80 ? text.at(0).unicode() : 0;
    m_renderer->KeyEvent(kvp::VirtualKeyFromQtKey(event->key()), character, 6);
    if (!m_renderer->Tick(PreviewHostTime(), true).IsUnset())
        update();
}

void KVAppRendererWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_renderer)
        return;
    const QString text = event->text();
    const uint16_t character = text.size() == 1 && text.at(0).unicode() < 0x80 ? text.at(0).unicode() : 0;
    m_renderer->KeyEvent(kvp::VirtualKeyFromQtKey(event->key()), character, 7);
    if (!m_renderer->Tick(PreviewHostTime(), true).IsUnset())
        update();
}

bool KVAppRendererWindow::focusNextPrevChild(bool next)
{
    (void)next;
    return false;
}

bool KVAppRendererWindow::event(QEvent* event)
{
    // Tab and Backtab reach the movie instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return kvp::SurfaceWidget::event(event);
}

bool KVAppRendererWindow::ShowCursorCallback(void* host, bool show)
{
    auto* window = static_cast<KVAppRendererWindow*>(host);
    return window ? ShowPreviewCursor(*window, window->m_cursorShown, show) : true;
}

void KVAppRendererWindow::LevelLoadedCallback(void* host, int32_t level)
{
    if (host && level == 0)
        static_cast<KVAppRendererWindow*>(host)->RestartTimer();
}
