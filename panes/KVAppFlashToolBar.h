// The movie-drawn toolbar: a pane whose face is the built-in toolbar movie played by a player of
// its own. Input goes to the player, a button pressed in the movie becomes a command for the
// owner window, and the buttons' enabled and checked states follow the command update handlers.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"
#include "platform/ui/SurfaceWidget.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionContext;
class KVRenderActionDisplayObject;
class KVRenderActionMovieClip;
class KVRenderer;
namespace kvp {
class CommandTarget;
}

class KVAppFlashToolBar : public kvp::SurfaceWidget {
public:
    static constexpr uint16_t kMovieResource = 514;
    static constexpr int kButtonCount = 9;
    static constexpr int kControlId = 100;

    struct Button {
        uint32_t command;
        const char16_t* clipName;
    };
    // Command ids and clip names, in the order of the update pass.
    static const std::array<Button, kButtonCount>& ButtonTable();

    explicit KVAppFlashToolBar(QWidget* parent = nullptr);
    ~KVAppFlashToolBar() override;

    // Builds the player with the toolbar movie (or another built-in movie) and finds the button
    // clips; once, after creation.
    void CreateMovie(uint16_t resourceId = kMovieResource);
    // Opaque colour behind the movie; an equal colour changes nothing.
    void SetBackgroundColor(const QColor& color);
    QColor GetBackgroundColor() const { return m_background; }

    // The window whose commands the buttons send and whose update handlers drive them; without
    // one, the nearest enclosing window that takes commands.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    kvp::CommandTarget* GetCommandTarget() const;

    // The command update pass (run when the application is idle); true when a button changed.
    bool UpdateCommandUI();

    KVRenderer* GetRenderer() const { return m_renderer.get(); }
    int GetButtonCount() const { return m_buttonCount; }
    // The clip of a record, null when the movie has none.
    KVRenderActionMovieClip* GetButtonClip(int index) const;
    // The title and description of a command's tooltip: the prompt string split at its first line feed.
    static void SplitPrompt(const KVString& prompt, std::string& label, std::string& description);
    // The record under a window point (the parent of the object the player finds there), or -1.
    int ButtonAt(const QPoint& point);

    // The movie's OnButtonPressed.
    static void OnButtonPressed(KVRenderActionContext& context, int argumentCount);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static bool ShowCursorCallback(void* host, bool show);
    static void LevelLoadedCallback(void* host, int32_t level);
    void FitViewToClient();
    void PointerEvent(const QPoint& point, int kind, bool leftDown);
    // A window point in the player's (device) pixels.
    QPoint DevicePoint(const QPoint& point) const;
    void KeyEvent(QKeyEvent* event, int kind);
    void Repaint(const KVRect& rect);
    void PostCommand(uint32_t command);
    bool ReadFlag(int index, const char16_t* member, bool& value) const;
    void CallButton(int index, const char16_t* method, bool argument);

    std::unique_ptr<KVRenderer> m_renderer;
    KVRenderActionMovieClip* m_root = nullptr;
    const KVRenderActionDisplayObject* m_hovered = nullptr;  // only compared
    std::array<KVActionRef, kButtonCount> m_clips{};  // held, so a clip the movie removes stays valid
    int m_buttonCount = 0;
    bool m_cursorShown = true;
    QColor m_background;
    QPointer<QWidget> m_owner;
};
