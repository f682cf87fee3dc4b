// The preview of the self-running layout: the layout movie plays in the window's own player with
// the presentation's printable playback tree, paged with the layout's five buttons.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/geometry/KVRect.h"
#include "core/object/KVUniqueID.h"
#include "core/undo/KVRef.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/WindowTimers.h"
#include "script/value/KVRenderActionObject.h"

class KVArchive;
class KVPresentationPlaybackPoint;
class KVRenderActionTextField;
class KVRenderActionContext;
class KVRenderActionMovieClip;
class KVRenderDictionary;
class KVRenderer;

class KVAppVelquistWindow : public QWidget, public kvp::CommandTarget {
public:
    struct Button {
        uint32_t command;
        const char16_t* name;
    };
    static constexpr uint32_t kBegin = 32790;
    static constexpr uint32_t kPrevious = 32791;
    static constexpr uint32_t kNext = 32792;
    static constexpr uint32_t kEnd = 32793;
    static constexpr uint32_t kPlayPause = 32794;
    static constexpr uint32_t kFrameTimer = 1;
    static constexpr uint32_t kPlayMode = 0x2;
    static constexpr uint32_t kRunning = 0x4;
    static const std::array<Button, 5>& Buttons();

    explicit KVAppVelquistWindow(QWidget* parent = nullptr);
    ~KVAppVelquistWindow() override;

    // Shows the layout movie with the tree; false (and empty) without either.
    bool Setup(const KVRect& frameRect, KVRenderDictionary* layoutMovie,
               std::unique_ptr<KVPresentationPlaybackPoint> playbackTree, const KVUniqueID& presentationId,
               const uint32_t* backgroundColor, uint32_t frameRate);
    bool Reset();
    // The self-running program's payload as this window shows it: the archive string, the
    // presentation id, the layout movie's record, the printable tree and the point the viewer
    // starts at. False without a layout movie or a tree.
    bool WritePayload(KVArchive& ar) const;
    // The buttons of the movie show the state of their commands.
    void UpdateButtons();
    void GoToPoint(KVPresentationPlaybackPoint* point);

    KVRenderer* GetRenderer() const { return m_renderer.get(); }
    KVRenderActionMovieClip* GetRootClip() const { return m_rootClip; }
    KVPresentationPlaybackPoint* GetCurrentPoint() const { return m_currentPoint; }
    KVPresentationPlaybackPoint* GetFirstPoint() const { return m_playbackTree.get(); }
    KVPresentationPlaybackPoint* GetLastPoint() const;
    uint32_t GetFlags() const { return m_flags; }
    // The layout's notes field ("mTextArea.label"); null in a layout without notes.
    KVRenderActionTextField* GetNotesField() const { return m_notesField; }
    // The viewer's point for a stop of the tree (what the movie's scripts hand back).
    const KVRenderActionObject* GetPointObject(KVPresentationPlaybackPoint* point) const;
    // The handle the movie keeps of its window ("__mKVWindow__").
    uint32_t GetHandle() const { return m_handle; }
    // The window of a handle, or null once that window is gone.
    static KVAppVelquistWindow* FromHandle(uint32_t handle);

    // Script natives on the root clip; each reaches the window of the movie it runs in.
    static void OnButtonPressed(KVRenderActionContext& context, int argumentCount);
    static void OnPointChanged(KVRenderActionContext& context, int argumentCount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static KVAppVelquistWindow* FromContext(KVRenderActionContext& context);
    void LoadLayoutMovie();
    void StartLayoutMovie();
    void RegisterCommands();
    void OnTimer(uint32_t id);
    void Mouse(QMouseEvent* event, int kind);
    void ShowDirty(const KVRect& dirty);
    // The stops as script objects for the viewer: their id text and their chain links.
    void BuildPointObjects();
    KVPresentationPlaybackPoint* PointOf(const KVRenderActionObject& value) const;
    // The notes typed for a stop go with it, and come back with it.
    void StoreNotes(KVPresentationPlaybackPoint* point);
    void ShowNotes(KVPresentationPlaybackPoint* point);
    void PointChanged(KVPresentationPlaybackPoint* point, KVPresentationPlaybackPoint* old);

    std::unique_ptr<KVRenderer> m_renderer;
    KVRef<KVRenderDictionary> m_layoutMovie;
    std::unique_ptr<KVPresentationPlaybackPoint> m_playbackTree;
    std::unique_ptr<KVPresentationPlaybackPoint> m_rootPoint;
    std::map<KVPresentationPlaybackPoint*, KVActionRef> m_pointObjects;
    KVRenderActionTextField* m_notesField = nullptr;
    // The movie's OnPointChanged already saw the last change of stop.
    bool m_notesSynced = false;
    KVPresentationPlaybackPoint* m_currentPoint = nullptr;
    KVRenderActionMovieClip* m_rootClip = nullptr;
    KVRenderActionMovieClip* m_viewerClip = nullptr;
    uint32_t m_flags = 0;
    uint32_t m_backgroundColor = 0;
    uint32_t m_frameRate = 0;
    KVRect m_frameRect;
    KVUniqueID m_presentationId;
    uint32_t m_handle;
    kvp::WindowTimers m_timers;
};
