// A window that plays a built-in movie through the player in real time: a window timer ticks the
// player with the wall clock, only the dirty rectangle is repainted, and the cursor follows what
// the movie answers under the pointer. Sound goes to the player's mixer on the sound device.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/geometry/KVRect.h"
#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/WindowTimers.h"

class KVRenderer;

class KVAppMovieWindow : public kvp::SurfaceWidget {
public:
    explicit KVAppMovieWindow(QWidget* parent = nullptr);
    ~KVAppMovieWindow() override;

    // Loads the built-in movie (an empty movie when the resource is missing or unreadable) and
    // sizes the view to the movie's frame; false when the resource could not be read.
    bool LoadMovie(uint16_t resourceId);
    // A stage without colour of its own, blended over the window's background. The backdrop's
    // colour (with alpha 0) becomes the stage colour, so a player that draws its stage opaque
    // shows the colour the window lies on.
    void SetTransparent(bool transparent, const QColor& backdrop = Qt::black);
    // The movie's frame size in pixels (the empty stage's when nothing was read).
    QSize GetMovieSize() const { return m_movieSize; }
    // Resizes the player's view (a size in the window's own pixels; the player draws at the
    // screen's device pixels); the movie is scaled into it.
    void SetViewSize(const QSize& size);

    // Starts and stops the window timer that plays the movie.
    void Start();
    void Stop();
    bool IsPlaying() const { return m_timers.IsRunning(kTimerId); }
    // One step with the current time; the rectangle repainted (unset when none).
    KVRect Step();

    KVRenderer& GetPlayer() { return *m_player; }

    // The tooltip for a point of the stage (twips) under the pointer; an empty text shows none.
    void SetToolTipSource(std::function<QString(int32_t x, int32_t y)> source) { m_toolTips = std::move(source); }

    static constexpr uint32_t kTimerId = 100;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void PointerEvent(const QPointF& position, int kind);
    void KeyEvent(QKeyEvent* event, int kind);
    void ShowRect(const KVRect& rect);
    QSize DevicePixels(const QSize& size) const;
    QPoint DevicePoint(const QPointF& position) const;
    // After every step: the pointing hand while the player has a button under the pointer, also
    // when the content moved there under a still pointer.
    void FollowHandCursor();

    std::unique_ptr<KVRenderer> m_player;
    kvp::WindowTimers m_timers;
    QSize m_movieSize;
    bool m_transparent = false;
    uint32_t m_transparentColor = 0;  // 0xRRGGBB00
    std::function<QString(int32_t, int32_t)> m_toolTips;
};
