// The stage editor view: the current stop of a tour drawn by the document's presentation player,
// on which actors are selected, moved, resized and rotated, and the tour is played and stepped.
#pragma once

#include <QColor>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "editor/KVStageCustomProperty.h"
#include "editor/KVStageFrame.h"
#include "editor/KVStageHandleGeometry.h"
#include "editor/KVStageRibbon.h"
#include "editor/KVStageTextEditor.h"
#include "editor/KVStageTextFormatState.h"
#include "platform/ui/PrivateMessage.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowTimers.h"

class KVActionData;
class KVAppActMap;
class KVActionTransformData;
class KVOAsset;
class KVOAssetSound;
class KVPresentationLayout;
class KVPresentationPoint;
class KVOPresentation;
class KVPresentationDocument;
class KVPresentationPlaybackPoint;
class KVPresentationPointAction;
class KVPresentationRenderer;
class KVRenderActionDisplayObject;
class KVRenderActionTextField;
class QMenu;
class QMimeData;
class QPrinter;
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
    // What the view asks of the frame around it (null without one).
    KVStageFrame* GetStageFrame() const { return m_frame; }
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
    static KVRenderActionDisplayObject* SoundActorOf(KVRenderActionDisplayObject* clip, bool outermost = true);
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
    // The undo group of a handle gesture: opened at the press, closed on every way the gesture ends.
    void OpenHandleGroup();
    void CloseHandleGroup();
    bool IsHandleGroupOpen() const { return m_handleGroupOpen; }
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

    // Private messages: an asset message (0x404) and 0x603 are answered with 1 and change nothing;
    // the application's activation (wParam 1) has the document check its imported sources.
    static constexpr uint32_t kMsgActivateApp = 0x001C;
    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override;

    // ---- text of the field edited in place: format state and formatting commands ----
    KVStageTextFormatState& GetTextFormatState() { return m_textFormat; }
    // Copy, Cut and Paste: the edited text's selection, else the selected actor over its lifetime.
    void OnCopy();
    void OnCut();
    void OnPaste();
    bool CanCopy() const;
    bool CanPaste() const;
    // In-place text editing (KVStageTextEditor): begin on a field; end, storing the text or not.
    bool BeginTextEditing(KVRenderActionTextField* field, KVStageTextEditor::Start how);
    int32_t EndTextEditing(bool storeText, const KVPoint& clickPoint);
    KVStageTextEditor& GetTextEditor() { return m_textEditor; }
    // The ribbon the view reads and fills (null: none).
    void SetRibbon(KVStageRibbon* ribbon) { m_ribbon = ribbon ? ribbon : &m_quietRibbon; }
    KVStageRibbon& GetRibbon() const { return *m_ribbon; }
    // Theme-defined property controls (commands 51000-54999).
    void OnCustomPropertyCommand(uint32_t id);
    void OnUpdateCustomPropertyCommand(kvp::CommandUI& state);
    void UpdateActionVariableControls();
    void UpdateCustomPropertyControls(const KVString& path);
    // The category the theme built for the action's sequence action, filled from its variables.
    void ShowCustomPropertyTools(KVPresentationPointAction* action, bool activate = true);

    // ---- actor commands ----
    void DeleteSelectedActor();
    void OnRemoveSelection();

    // ---- stacking and scenes (KVAppThemeSampleViewScenes.cpp) ----
    bool OnUpdateSelectedActorCommand() const;
    void OnMoveToFront();
    void OnMoveToBack();
    void OnMoveUp();
    void OnMoveBack();
    void OnAddPoint();
    // The stop panes' messages 0x5FF..0x602: wParam the layout (0x5FF only), lParam the point
    // (a KVPresentationPoint*). Answers 1 when the message is one of them.
    int64_t OnSceneMessage(const kvp::PrivateMessage& message);
    void OnChangeScene(KVPresentationLayout* layout, KVPresentationPoint* point);
    void OnInsertSceneAfter(KVPresentationPoint* point);
    void OnInsertSceneBefore(KVPresentationPoint* point);
    void OnDeleteScene(KVPresentationPoint* point);

    // ---- transform and add-content actions (KVAppThemeSampleViewTransformTools.cpp) ----
    // Gesture bits of the ribbon sliders.
    static constexpr uint32_t kRotationGesture = 0x10000;
    static constexpr uint32_t kOpacityGesture = 0x100000;
    // The design element or sound of the actor action that placed the clip's actor.
    KVOAsset* GetActorAsset(KVRenderActionDisplayObject* clip) const;
    // A clip path below "_level0.mPresentationMovieClip." as new actions record their target
    // (the whole path when it is not below it).
    static KVString ActorTargetOf(const KVString& path);
    bool GetSelectedTransformData(KVActionTransformData*& data);
    void OnAddTransformAction();
    bool OnUpdateAddContentAction() const;
    void OnAddContentAction();
    // The duration edit's text; false (a beep) when refused, with the value read in shown.
    bool OnTransformDuration(const KVString& text, KVString& shown);
    // A slider notification: its position and whether its thumb is still held.
    void OnTransformOpacity(int32_t percent, bool thumbHeld);
    void OnClearOpacity();
    bool OnUpdateClearOpacity() const;
    void OnTransformRotation(int32_t degrees, bool thumbHeld);
    void OnClearRotation();
    bool OnUpdateClearRotation() const;

    // ---- sound tools (KVAppThemeSampleViewSoundTools.cpp) ----
    static constexpr uint32_t kVolumeGesture = 0x20;
    static constexpr uint32_t kBalanceGesture = 0x40;
    // The sound settings of the selected sound action or sound container.
    bool GetSelectedSoundData(KVActionData*& data) const;
    void ShowSoundTools();
    void ShowSoundVolumeTools();
    void ShowSoundBalanceTools();
    void OnAddSoundVolumeAction();
    void OnAddSoundBalanceAction();
    void OnLoopInfinitely();
    // Enabled and checked states of the loop controls (enabled false outside the sound tools).
    bool OnUpdateLoopInfinitely(bool& checked) const;
    bool OnUpdateLoopCount() const;
    // Edits' texts: false (a beep) when refused, with the value read in shown.
    bool OnLoopCount(const KVString& text, KVString& shown);
    bool OnSoundVolumeDuration(const KVString& text, KVString& shown);
    bool OnSoundBalanceDuration(const KVString& text, KVString& shown);
    // Slider notifications: the position and whether the thumb is still held.
    void OnInitialSoundVolume(int32_t position, bool thumbHeld);
    void OnInitialSoundBalance(int32_t position, bool thumbHeld);
    void OnFinalSoundVolume(int32_t position, bool thumbHeld) { OnInitialSoundVolume(position, thumbHeld); }
    void OnFinalSoundBalance(int32_t position, bool thumbHeld) { OnInitialSoundBalance(position, thumbHeld); }

    // ---- content containers (KVAppThemeSampleViewContainers.cpp) ----
    // With a name: selects the action and the container and shows its tools; null forgets it.
    void SelectContainer(KVPresentationPointAction* action, const char16_t* name, KVActionData* data, bool activate);
    void UpdateContextRibbon(bool activate);
    void ApplyContainerChange();
    const KVString& GetSelectedContainerName() const { return m_selectedContainerName; }
    KVActionData* GetSelectedContainerData() const { return m_selectedContainerData; }
    void OnContainerURL(const KVString& link);
    void OnClearContainer();
    void OnClearContainerSound();
    void OnClearContainerLink();
    bool OnUpdateClearContainer() const;
    bool OnUpdateClearContainerSound() const;
    bool OnUpdateClearContainerLink() const;

    // ---- what a click edits (KVAppThemeSampleViewTargets.cpp) ----
    // The text field or content container that a click on the clip edits, with the action data the
    // tour keeps for it and its action; null (both outputs null) when the tour keeps none.
    KVRenderActionDisplayObject* FindEditableTarget(KVRenderActionDisplayObject* clip, KVPresentationPointAction** action,
                                                    KVActionData** data) const;
    // Containers are named by their path in their actor ("mPicture.mContent"); empty for a clip
    // outside an actor, or the actor itself.
    static KVString ContainerPathOf(KVRenderActionDisplayObject* clip);
    // The data of the clip's own container on the current stop or its layout.
    KVActionData* FindActionDataOfClip(KVRenderActionDisplayObject* clip, KVPresentationPointAction** action) const;
    KVActionData* FindContainerDataByName(int32_t actorId, const KVString& name, KVPresentationPointAction** action) const;
    // The container of a clip: the clip or the nearest clip above it in its actor that is a
    // container or directly holds one; its data, with the action, name and clip.
    KVActionData* FindContainerData(KVRenderActionDisplayObject* clip, KVPresentationPointAction** action,
                                    KVString* name, KVRenderActionDisplayObject** container) const;
    // Sound and link containers have tools of their own.
    static bool IsSettingsTarget(const KVActionData* data);
    // Selects the clip's container when it is a settings target; false otherwise.
    bool SelectSettingsTarget(KVRenderActionDisplayObject* clip, bool activate);

    // ---- media dropped on the stage (KVAppThemeSampleViewMediaDrop.cpp) ----
    // View flag: a drag actor follows the pointer.
    static constexpr uint32_t kMediaDrag = 0x1;
    // Drop effects and key-state bits of the drag.
    static constexpr int kDropNone = 0, kDropCopy = 1, kDropMove = 2, kDropLink = 4;
    static constexpr uint32_t kDragShift = 4, kDragControl = 8;
    // Points are window pixels. The payload is a handle of this process's drag registry.
    int OnDragEnter(const QMimeData& data, uint32_t keyState, const KVPoint& point);
    int OnDragOver(const QMimeData& data, uint32_t keyState, const KVPoint& point);
    void OnDragLeave();
    bool OnDrop(const QMimeData& data, int effect, const KVPoint& point);
    // The effect of a media drag at a stage-relative point.
    int GetMediaDropEffect(uint32_t keyState, int32_t x, int32_t y);
    KVRenderActionDisplayObject* GetDropTarget() const { return m_dropTarget; }
    // Why the drag under way cannot be dropped where it is, in the person's words; empty when
    // it can, or when the drag is none of this program's.
    KVString GetDropRefusal() const;
    // The drop target's outline in stage-relative window pixels; unset without a target.
    const KVRect& GetDropHighlight() const { return m_dropHighlight; }

    // ---- the stage toolbar strip (KVAppThemeSampleViewToolbar.cpp) ----
    // The window hosting the view makes the toolbar as the view's child; the view places it
    // along its bottom and colours it. `baseColor` is the stage colour of the current looks.
    void AttachToolbar(QWidget* toolbar, std::function<void(const QColor&)> setColor,
                       std::function<QColor()> baseColor);
    QWidget* GetToolbar() const { return m_toolbar; }
    // Hidden below the view while the tour's first layout shows its own stop.
    void PlaceToolbar();
    // The base colour, 15 percent darker while the tour plays (not from its layout).
    QColor GetToolbarColor() const;
    void UpdateToolbarColor();
    // ---- layout editing: the act map over the view (KVAppThemeSampleViewActMap.cpp) ----
    static constexpr uint32_t kPointEditModeCommand = 33390;
    static constexpr uint32_t kLayoutEditModeCommand = 33391;
    static constexpr uint32_t kToggleEditModeCommand = 33644;
    // Both switches run their zoom animation to the end inside the call.
    void EnterLayoutEditMode();
    void EnterPointEditMode();
    QRect ActMapArea() const;
    KVAppActMap* GetActMap() const { return m_actMap; }

    // ---- printing (KVStagePrintJob, KVAppThemeSampleViewPrint.cpp) ----
    // The print commands are off while a tour whose first layout shows its own stop plays it.
    bool OnUpdateFilePrint() const;
    // The printer the print commands use (the last one chosen).
    QPrinter& GetPrinter();
    // Prints the tour's stops (the printer's page range, when set) onto the printer; the pages
    // printed.
    int PrintTour(QPrinter& printer, bool preview);
    void OnFilePrint(bool withDialog);

    // ---- custom sequence actions (KVAppThemeSampleViewCustomActions.cpp) ----
    static constexpr uint32_t kFirstCustomAction = 55000;
    static constexpr uint32_t kLastCustomAction = 56999;
    // The ribbon element of the id names the sequence action (through the frame).
    void OnCustomActionMenuCommand(uint32_t id);
    // Adds the selected actor's sequence action of that name on the current point and selects
    // it; null when the selection or the design offers none.
    KVPresentationPointAction* AddCustomAction(const KVString& sequenceName);
    // Where the cut-text mark sits in a text box's window rectangle.
    static QRect CutTextMarkRect(const QRect& box);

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
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RegisterCommands();
    void RegisterEditModeCommands();
    // The actor, scene, transform, sound and container commands (registered after the others).
    void RegisterStageCommands();
    // The ribbon's sliders and edits, read through the frame.
    void RegisterRibbonControls();
    // The Transform Rotation slider of the ribbon shows the angle.
    void SetRotationSlider(int32_t degrees);
    void RegisterPrintCommands();
    void ConnectTextFormatState();
    void RegisterTextCommands();
    KVRenderActionDisplayObject* GetCopyableActor() const;
    void StartPlayback(bool fromBeginning);
    void DrawSelection(class QPainter& painter, const KVPoint& origin);
    void DrawActOwnStopHint(class QPainter& painter, const class QRect& stageRect);
    // The frame around the stage in the look's colours.
    void DrawStageFrame(class QPainter& painter, const class QRect& stageRect);
    // A mark in the corner of every actor's text box that cuts its text off.
    void DrawCutTextMarks(class QPainter& painter, const KVPoint& origin);
    // Whether the edited field's text is cut by its box now.
    bool IsEditedTextCut();
    void SetCursorId(uint32_t id);
    void InvalidateWindowRect(KVRect rect);
    void RepaintMovieEvent(const KVRect& dirty);
    bool IsAcceptingMode() const;
    bool IsAcceptingKeyMode() const;
    bool ShowsLayoutPoint() const;
    bool PlaybackShowsLayoutPoint() const;
    // Closes an open sound slider gesture's undo group.
    void EndSoundGesture();
    // After a sound setting changed: a container of the layout's stop takes it on the stage.
    void ApplySoundChange(const KVActionData* data);
    KVPoint ToStagePoint(const KVPoint& windowPoint) const;
    void SendMovieEvent(const KVPoint& stagePoint, int kind);
    void DrawOnce();
    KVPresentationPointAction* FindActorAction(int32_t actorId, const char16_t* sequence) const;
    // The "KVActor" object around a clip, else its "KVSoundActor" object.
    static KVRenderActionDisplayObject* ActorOrSoundActorOf(KVRenderActionDisplayObject* clip, bool outermost);
    // The context id of the category of the actor's design element (0: none).
    uint32_t ActorCategoryOf(KVRenderActionDisplayObject* actor) const;
    void ShowActionTools(KVPresentationPointAction* action, bool activate);
    void OnLayoutTabChanged(int index);
    void OnLayoutPointButtonDown(uint32_t keyFlags, const KVPoint& point);
    void UpdateLayoutPointHint(const KVPoint& stagePoint);
    // While text is edited: a press elsewhere ends editing, a press in the field places the caret.
    void OnTextEditingButtonDown(KVRenderActionDisplayObject* hit, const KVPoint& stagePoint);
    // A release on a selected text field starts editing it, or shows the mini toolbar over a
    // selection of the edited text.
    void OnTextButtonUp(const KVPoint& windowPoint, const KVPoint& stagePoint);
    void EnsureStageRect();

    KVPresentationDocument& m_document;
    KVStageFrame m_quietFrame;
    KVStageFrame* m_frame;
    kvp::WindowTimers m_timers;
    // Made on the first switch to layout editing; a child, owned by the view.
    KVAppActMap* m_actMap = nullptr;

    uint32_t m_flags = 0;
    KVPoint m_pressPoint;
    // When the view last had a left press; a double click counts as one only after a press here.
    uint64_t m_lastPressTime = 0;
    bool m_pressedHere = false;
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
    KVRect m_ownStageRect;
    // Whether the open slider gestures' undo groups were opened.
    bool m_opacityGroupOpen = false;
    bool m_rotationGroupOpen = false;
    bool m_handleGroupOpen = false;
    bool m_soundGroupOpen = false;
    // The media drag: the actor instance following the pointer, the asset placed (for media,
    // the theme's player element), the media itself and the container under the pointer.
    bool RefusesDrop() const;
public:
    // The current stop is an act's own stop, where no actor can be placed (outside the
    // presentations that play from their layout); the stage then says so.
    bool IsAtActOwnStop() const;
    // What the stage says at such a stop.
    static const char* ActOwnStopHint();
private:
    // The dragged media (or the actor just added for it) becomes the container's content.
    // The container clip a media drag at a stage-relative point would go into, and its outline.
    KVRenderActionDisplayObject* ContainerUnder(int32_t x, int32_t y, KVRect& bounds);
    // Lets the design element of every actor on the stage mark its media containers.
    void MarkMediaContainers(KVRenderActionDisplayObject* clip);
    bool DropOnContainer(KVRenderActionDisplayObject* target, int effect, KVPresentationPointAction* actorAction);
    bool DropSoundOnContainer(KVRenderActionDisplayObject* target, KVOAssetSound& sound);
    void RemoveDragActor();
    void EndMediaDrag();
    KVRenderActionDisplayObject* m_dragActor = nullptr;
    int32_t m_dragInstanceId = -1;
    std::shared_ptr<void> m_dragHold;  // keeps the dragged asset alive for the drag
    KVOAsset* m_dragAsset = nullptr;
    KVOAsset* m_dragMedia = nullptr;
    KVRenderActionDisplayObject* m_dropTarget = nullptr;
    KVRect m_dropHighlight;  // window pixels; unset without a target
    KVString m_dropRefusal;  // why the last answer of the drag was no
    // The ribbon outlives the text state, whose hooks show its values there.
    KVStageRibbon m_quietRibbon;
    KVStageRibbon* m_ribbon = &m_quietRibbon;
    KVStageTextFormatState m_textFormat;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QWidget> m_toolbar;
    std::function<void(const QColor&)> m_setToolbarColor;
    std::function<QColor()> m_toolbarBaseColor;
    friend class KVStageTextEditor;
    KVStageTextEditor m_textEditor{*this};
    // The edited field's box before editing began (its visible rectangle, and on the stage, twips):
    // the size its text must fit once editing ends.
    KVRect m_editedBox;
    KVRect m_editedBoxOnStage;
    void PushTextControls();
    void PushTextBlockButtons();
    void SetRibbonColor(uint32_t id, uint32_t colorRef);
    void PullTextControl(uint32_t id);
    std::vector<double> TextSizeList() const;
    // One variable in its control: by the value's kind and the control's kind; every variable of
    // the action (on selection) or one changed variable (a sub-name names a panel's property).
    void ShowVariableInControl(const KVString& name, const KVString& sub, bool everyVariable);
    // The font, size and colour controls of a text panel (all, or the one the sub-name names).
    void UpdateTextFormatVariableControls(KVRenderActionObject& format, const KVString& only, const KVString& variable);
    KVStageCustomProperty::SliderGesture m_sliderGesture;
};
