// The stage editor view: the current stop of a tour drawn by the document's presentation player,
// on which actors are selected, moved, resized and rotated, and the tour is played and stepped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "editor/KVStageFrame.h"
#include "editor/KVStageHandleGeometry.h"
#include "editor/KVStageTextFormatState.h"
#include "platform/ui/PrivateMessage.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowTimers.h"

class KVActionData;
class KVActionTransformData;
class KVOPresentation;
class KVPresentationDocument;
class KVPresentationPlaybackPoint;
class KVPresentationPointAction;
class KVPresentationRenderer;
class KVRenderActionDisplayObject;
class QMenu;
class QTabBar;

class KVAppThemeSampleView : public kvp::View, public kvp::MessageReceiver {
public:
    // Flags word.
    static constexpr uint32_t kPlainDrag = 0x1;
    static constexpr uint32_t kPlaying = 0x2;
    static constexpr uint32_t kPressed = 0x4;
    static constexpr uint32_t kTextEditing = 0x8;
    static constexpr uint32_t kSoundTools = 0x10;
    static constexpr uint32_t kTransformEditing = 0x80;
    static constexpr uint32_t kCategoryShown = 0x100;
    static constexpr uint32_t kGestureMask = 0x1F0000;
    static constexpr uint32_t kPlacementCopy = 0x200000;
    static constexpr uint32_t kCutting = 0x400000;
    static constexpr uint32_t kIgnoreNext = 0x800000;
    static constexpr uint32_t kInButtonDown = 0x1000000;
    static constexpr uint32_t kRefillingTabs = 0x4000000;
    static constexpr uint32_t kGestureActive = 0x10000000;
    static constexpr uint32_t kLayoutEditing = 0x20000000;
    // The frame timer's id.
    static constexpr uint32_t kFrameTimer = 100;
    // Height of the stage toolbar strip along the bottom of the view.
    static constexpr int kToolbarHeight = 50;

    // The view shows the document's presentation through the document's renderer; both are
    // borrowed. The frame (optional, borrowed) receives ribbon and timeline requests.
    KVAppThemeSampleView(KVPresentationDocument& document, KVStageFrame* frame = nullptr,
                         kvp::Document* frameworkDocument = nullptr, QWidget* parent = nullptr);
    ~KVAppThemeSampleView() override;

    KVPresentationDocument& GetPresentationDocument() const { return m_document; }
    uint32_t GetFlags() const { return m_flags; }
    KVOPresentation* GetPresentation() const;
    KVPresentationRenderer* GetRenderer() const;
    // The stage rectangle in window pixels (the document's).
    KVRect GetStageRect() const;
    KVPoint GetStageOrigin() const;
    QTabBar* GetLayoutTabs() const { return m_layoutTabs; }
    uint32_t GetCursorId() const { return m_cursorId; }
    const KVRect& GetDirtyRect() const { return m_dirtyRect; }

    // ---- the view (frame timer, layout, stage) ----
    void RestartFrameTimer(bool recalculate);
    void RecalcStageLayout();
    void FillLayoutList();
    bool IsPresentationPlaying() const;
    bool FinishPendingEdit();
    void RefreshStage(bool relayout = false);
    KVRenderActionDisplayObject* UpdateActorSnapshots(int32_t actorId);
    int32_t GetTicksPerIdleRefresh() const { return m_ticksPerIdle; }
    // One tick of the frame timer (also run by tests at their own pace).
    void OnFrameTimer(uint64_t now);

    // ---- what the document's stage hooks call ----
    // The presentation shown changed (also to none): the layout tabs refill, the stage rebuilds.
    void OnPresentationChanged();
    bool IsPointEditing() const { return !(m_flags & kLayoutEditing); }
    bool IsSelectedAction(const KVPresentationPointAction* action) const
    {
        return action && action == m_selectedAction;
    }
    void EndStageEditing(bool resetRibbon, bool deselect);

    // ---- playback and navigation ----
    void OnPlayFromBeginning() { StartPlayback(true); }
    void OnPlayFromCurrentScene() { StartPlayback(false); }
    void OnStopPlayback();
    void OnPlayCurrentScene();
    void OnResumePlayback();
    void PausePlayback();
    // Moves the current stop by one of the navigation commands' ids.
    void OnNavigate(uint32_t command);
    void OnToggleSound();

    // ---- selection ----
    void SelectActor(KVRenderActionDisplayObject* clip, bool selectAction, bool endEditWhenCleared, bool outermost);
    void SelectActorByInstanceID(int32_t actorId, bool endEdit, bool outermost);
    void DeselectIfActor(int32_t actorId);
    void SetSelectedAction(KVPresentationPointAction* action, bool selectClip, bool force, bool activate);
    void EndEditing(bool resetRibbon, bool force);
    KVRenderActionDisplayObject* GetSelectedClip() const;
    const KVString& GetSelectedActorPath() const { return m_selectedActorPath; }
    KVPresentationPointAction* GetSelectedAction() const { return m_selectedAction; }
    void UpdateSelectionBounds();
    void UpdateHandlePositions();
    const KVStageHandleGeometry::Points& GetWindowHandlePoints() const { return m_windowHandlePoints; }
    const KVStageHandleGeometry::Points& GetLocalHandlePoints() const { return m_localHandlePoints; }
    // The dotted path of a display object from the level-0 root ("root.KVA1.mTitle").
    static KVString TargetPathOf(KVRenderActionDisplayObject* object);
    // The "KVActor" (or "KVSoundActor") object around a clip: the nearest or the outermost.
    static KVRenderActionDisplayObject* ActorOf(KVRenderActionDisplayObject* clip, bool outermost);
    static KVRenderActionDisplayObject* SoundActorOf(KVRenderActionDisplayObject* clip);
    static int32_t InstanceIdOf(KVRenderActionDisplayObject* actor);
    bool IsActorLocked(KVRenderActionDisplayObject* clip) const;

    // ---- transform tools ----
    void ShowTransformTools();
    void BeginPlacementTransformEdit();
    void EndTransformEdit();
    KVActionTransformData* GetEditedTransformData() const { return m_transformData; }

    // ---- handles ----
    int HitTestHandle(const KVPoint& stagePoint);
    void UpdateHandleCursor(const KVPoint& stagePoint);
    bool BeginHandleDrag(const KVPoint& stagePoint);
    void DragHandle(uint32_t keyFlags, const KVPoint& stagePoint);
    void ApplyRotation(double degrees);
    void EndHandleDrag();
    bool NudgeSelection(double dx, double dy, bool shift);
    int32_t GetActiveHandle() const { return m_activeHandle; }
    double GetRotationAngle() const { return m_rotationAngle; }

    // ---- pointer, keys, menus (window-point handlers; key flags as the mouse messages' words) ----
    static constexpr uint32_t kMkLButton = 0x1;
    static constexpr uint32_t kMkShift = 0x4;
    static constexpr uint32_t kMkControl = 0x8;
    void OnLButtonDown(uint32_t keyFlags, const KVPoint& point);
    void OnMouseMove(uint32_t keyFlags, const KVPoint& point);
    void OnLButtonUp(uint32_t keyFlags, const KVPoint& point);
    void OnLButtonDblClk(uint32_t keyFlags, const KVPoint& point);
    const KVString& GetToolTipText() const { return m_toolTipText; }
    void OnKeyDown(uint16_t virtualKey, bool shift, bool ctrl, uint16_t character);
    void OnKeyUp(uint16_t virtualKey);
    // Selects what lies under the window point and builds the menu for it (null: no menu); the
    // menu's id is written to menuId. The caller shows and owns the menu.
    QMenu* PrepareContextMenu(const KVPoint& point, uint32_t& menuId);

    // Private messages: an asset message (0x404) and 0x603 are answered with 1 and change nothing.
    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override;

    // ---- text of the field edited in place: format state and formatting commands ----
    KVStageTextFormatState& GetTextFormatState() { return m_textFormat; }
    // Copy, Cut and Paste: the edited text's selection, else the selected actor over its lifetime.
    void OnCopy();
    void OnCut();
    void OnPaste();
    bool CanCopy() const;
    bool CanPaste() const;

    // ---- actor commands ----
    void DeleteSelectedActor();
    void OnRemoveSelection();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RegisterCommands();
    void ConnectTextFormatState();
    void RegisterTextCommands();
    KVRenderActionDisplayObject* GetCopyableActor() const;
    void StartPlayback(bool fromBeginning);
    void DrawSelection(class QPainter& painter, const KVPoint& origin);
    void SetCursorId(uint32_t id);
    void InvalidateWindowRect(KVRect rect);
    void RepaintMovieEvent(const KVRect& dirty);
    bool IsAcceptingMode() const;
    bool IsAcceptingKeyMode() const;
    bool ShowsLayoutPoint() const;
    bool PlaybackShowsLayoutPoint() const;
    KVPoint ToStagePoint(const KVPoint& windowPoint) const;
    void SendMovieEvent(const KVPoint& stagePoint, int kind);
    void DrawOnce();
    KVPresentationPointAction* FindActorAction(int32_t actorId, const char16_t* sequence) const;
    void ShowActionTools(KVPresentationPointAction* action, bool activate);
    void OnLayoutTabChanged(int index);
    void OnLayoutPointButtonDown(uint32_t keyFlags, const KVPoint& point);
    void UpdateLayoutPointHint(const KVPoint& stagePoint);
    void EnsureStageRect();

    KVPresentationDocument& m_document;
    KVStageFrame m_quietFrame;
    KVStageFrame* m_frame;
    kvp::WindowTimers m_timers;

    uint32_t m_flags = 0;
    KVPoint m_pressPoint;
    KVRect m_dirtyRect;
    uint8_t m_cursorControl = 1;
    uint32_t m_cursorId = 0;
    int32_t m_idleCountdown = 0;
    int32_t m_ticksPerIdle = 0;
    KVString m_selectedActorPath;
    KVPresentationPointAction* m_selectedAction = nullptr;
    KVString m_selectedContainerName;
    KVActionData* m_selectedContainerData = nullptr;
    KVString m_toolTipText;

    // The running handle gesture.
    KVPoint m_handlePressPoint;
    KVPoint m_thresholdPressPoint;
    bool m_handleMoved = false;
    KVStageHandleGeometry::Points m_localHandlePoints{};
    KVStageHandleGeometry::Points m_windowHandlePoints{};
    double m_rotationAngle = 0.0;
    double m_rotationSnapStep = 5.0;
    KVFloatPoint m_selectionCentre;
    int32_t m_activeHandle = 0;

    // The transform being edited: a transform action's data or the view's placement copy.
    KVPresentationPlaybackPoint* m_transformStop = nullptr;
    KVPresentationPointAction* m_transformAction = nullptr;
    KVActionTransformData* m_transformData = nullptr;
    KVRef<KVActionTransformData> m_placementCopy;
    // The values at press: scales, rotation and position, and the clip's matrices then.
    struct PressTransform {
        double scaleX = 1, scaleY = 1, rotation = 0, x = 0, y = 0;
        KVStageAffine local;  // the clip's own matrix (parent twips)
        KVStageAffine world;  // the clip's matrix to the stage (twips)
    } m_transformAtPress;

    QTabBar* m_layoutTabs = nullptr;
    bool m_ownsStageRect = false;
    KVStageTextFormatState m_textFormat;
};
