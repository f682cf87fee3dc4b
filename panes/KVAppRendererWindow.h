// A child window that plays one movie with a player of its own on window timer 100, passes
// pointer and key input to it and answers the movie's play and pause buttons. It starts with an
// empty white 800 x 600 movie that subclasses fill; ReloadMovie plays the built-in about movie.
#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/KVRect.h"
#include "core/undo/KVRef.h"
#include "platform/ui/SurfaceWidget.h"
#include "platform/ui/WindowTimers.h"

class KVRenderActionMovieClip;
class KVRenderDictionary;
class KVRenderSpriteDef;
class KVRenderer;

class KVAppRendererWindow : public kvp::SurfaceWidget {
public:
    static constexpr uint32_t kTimerId = 100;
    static constexpr uint16_t kMovieResource = 520;

    explicit KVAppRendererWindow(QWidget* parent = nullptr);
    ~KVAppRendererWindow() override;

    // Replaces the player by one that plays the built-in movie, and starts it.
    void ReloadMovie();
    void Play();
    void Pause();
    // Restarts the timer at the player's tick interval, plays or pauses as the playing flag says
    // and fits the view to the window.
    void RestartTimer();
    void FitViewToClient();

    int GetMovieWidth() const { return m_movieWidth; }
    int GetMovieHeight() const { return m_movieHeight; }
    bool IsPlaying() const { return m_playing; }
    bool IsTimerRunning() const { return m_timers.IsRunning(kTimerId); }
    KVRenderer* GetRenderer() const { return m_renderer.get(); }
    KVRenderActionMovieClip* GetRootClip() const { return m_rootClip; }
    // The empty movie's root sprite (null after ReloadMovie), for subclasses that build content.
    KVRenderSpriteDef* GetRootSprite() const { return m_rootSprite; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A dialog hosting the window lets it have every key, Tab included.
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    void CreateRenderer();
    void CreateEmptyMovie();
    void DropRenderer();
    void OnTimer();
    // The pointing hand while a button lies under the pointer, also when the content moved there.
    void FollowHandCursor();
    void PointerEvent(const QPoint& point, int kind);
    void Repaint(const KVRect& rect, bool grow);
    static bool ShowCursorCallback(void* host, bool show);
    static void LevelLoadedCallback(void* host, int32_t level);

    int m_movieWidth = 800;
    int m_movieHeight = 600;
    bool m_playing = true;
    std::unique_ptr<KVRenderer> m_renderer;
    KVRef<KVRenderDictionary> m_dictionary;
    KVRenderSpriteDef* m_rootSprite = nullptr;
    KVRenderActionMovieClip* m_rootClip = nullptr;
    bool m_cursorShown = true;
    kvp::WindowTimers m_timers;
};
