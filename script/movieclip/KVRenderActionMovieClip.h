// The script object of a sprite instance: its timeline, children, frame scripts and clip events.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "player/display/KVRenderActionDisplayObject.h"
#include "player/display/KVRenderDisplayList.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVVariableScope.h"

class KVRenderDoAction;
class KVRenderDoInitAction;
class KVRenderPlaceObject;
class KVRenderShapeDef;
class KVRenderSpriteDef;
struct KVRenderTimer;

class KVRenderActionMovieClip : public KVRenderActionDisplayObject, public KVActionClip {
public:
    // Clip events: the numbers index the placement's clip-action blocks.
    enum Event : int {
        kEventLoad = 0,
        kEventEnterFrame = 1,
        kEventUnload = 2,
        kEventMouseMove = 3,
        kEventMouseDown = 4,
        kEventMouseUp = 5,
        kEventKeyDown = 6,
        kEventKeyUp = 7,
        kEventData = 8,
        kEventInitialize = 9,
        kEventPress = 10,
        kEventRelease = 11,
        kEventReleaseOutside = 12,
        kEventRollOver = 13,
        kEventRollOut = 14,
        kEventDragOver = 15,
        kEventDragOut = 16,
        kEventConstruct = 18,
    };
    static const char16_t* GetEventHandlerName(int event);
    // The highest depth removeMovieClip accepts.
    static constexpr int32_t kMaxRemovableDepth = 2130690031;
    // The highest depth attachMovie and duplicateMovieClip place at.
    static constexpr int32_t kMaxScriptDepth = 2130690044;
    // The lowest depth duplicateMovieClip places at (the timeline's lowest).
    static constexpr int32_t kMinDuplicateDepth = -16384;

    KVRenderActionMovieClip(KVRenderer* player, KVRenderActionDisplayObject* parent,
                            const KVRenderPlaceObject* placement, KVRenderDictionary* dictionary);
    ~KVRenderActionMovieClip() override;

    void Clear() override;
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;
    KVRenderActionMovieClip* AsMovieClip() override { return this; }
    KVActionClip* AsClip() override { return this; }

    // ---- KVActionClip ----
    KVRenderActionObject* GetParentClip() override;
    KVRenderActionObject* GetRootClip() override { return GetLevelRoot(); }
    KVVariableScope* GetClipScope() override { return m_scope.get(); }
    // The scope holds the clip and the clip its scope: a removed clip lets go of it once nothing of
    // the clip is left to run (functions defined in it keep the scope, and so the clip, alive).
    void ReleaseClipScope() { m_scope = nullptr; }
    KVString GetTargetPath() override { return GetPath(); }
    // Kept until the clip or a parent is renamed, so that making a reference builds no path.
    KVString GetReferencePath() override;
    KVRenderActionObject* FindReferencedClip(const KVString& path) override;
    void OnRenamed() override { ForgetReferencePaths(); }
    bool IsClipRemoved() override { return IsRemoved(); }
    bool IsClipGone() override { return IsRemoved() && !HasDisplayFlag(kUnloadQueued); }
    int GetMovieVersion() const override;
    // Takes the prototype and global scope of its movie's group (again, once a movie is loaded into it).
    void AdoptMovieGroup();
    KVRenderActionObject* GetChildByName(const KVString& name) override { return FindChildByName(name); }
    int32_t GetCurrentFrame() override { return m_frame; }
    // A frame past the last shows the last frame without running its scripts.
    void GotoFrame(int32_t frame, bool play) override;
    void GotoFrameClamped(int32_t frame, bool play) { GotoFrame(frame, play); }
    bool GotoLabel(const KVString& label, bool play) override;
    void Play() override { m_stopped = false; }
    void Stop() override { m_stopped = true; }
    void CallFrame(int32_t frame) override;
    void CallFrameByLabel(const KVString& label) override;
    bool GetPropertyValue(int32_t index, KVRenderActionObject& result) override;
    void SetPropertyValue(int32_t index, const KVRenderActionObject& value) override;
    void Duplicate(const KVString& name, int32_t depth) override { DuplicateWith(name, depth, nullptr); }
    // The copy starts from this clip's placement; the init object's members are copied onto it.
    KVRenderActionDisplayObject* DuplicateWith(const KVString& name, int32_t depth, KVRenderActionObject* initObject);
    void Remove() override;
    // removeMovieClip on any display object (clips, buttons, text fields): only the script depth
    // range can be removed.
    static void RemoveByScript(KVRenderActionDisplayObject& object);
    // The depth scripts see (getDepth of clips, buttons and text fields alike): the stored depth,
    // and for a level root its level number less 16384.
    static int32_t ScriptDepthOf(const KVRenderActionDisplayObject& object)
    {
        if (!object.GetParent())
            return object.GetDepth() - 16384;
        // A clip that waits for its unload below another from the same depth reads that depth too.
        if (const auto* clip = dynamic_cast<const KVRenderActionMovieClip*>(&object);
            clip && clip->m_sharedParkedSlot && *clip->m_sharedParkedSlot == object.GetDepth())
            return ParkedDepth(clip->m_sharedParkedFrom);
        return object.GetDepth();
    }
    void StartDrag(bool lockCenter, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // While the clip is dragged: "_droptarget" becomes the slash path of the clip under the pointer
    // (the nearest clip at or above the object), undefined over nothing.
    void SetDropTarget(KVRenderActionDisplayObject* object);

    // Members a script set first, then "_levelN" names, children by instance name, properties and
    // the prototype.
    bool GetMember(const KVString& name, KVRenderActionObject& result) override;
    // The first child of that instance name (case-insensitive before version 7), or null.
    KVRenderActionDisplayObject* FindChildByName(const KVString& name) const;
    // Whether the object is a child of this clip under that instance name.
    bool IsChildNamed(const KVRenderActionDisplayObject& child, const KVString& name) const;
    // Own members, then the named children newest first (named shapes included).
    void CollectEnumerableNames(std::vector<KVString>& names) const override;

    bool GetPropertyByIndex(int32_t index, KVRenderActionObject& result) override;
    void SetPropertyByIndex(int32_t index, const KVRenderActionObject& value) override;

    // ---- timeline ----
    KVRenderSpriteDef* GetSprite() const { return m_sprite; }
    bool SetDefinition(KVRenderDefinition* definition) override;
    int32_t GetFrameCount() const;
    bool IsStopped() const { return m_stopped; }
    // Moves the timeline: forward runs the frames in between without their scripts, backward
    // rebuilds the children from frame 0 and keeps those that stay.
    void SeekFrame(int32_t target, bool wrap, bool targetScripts = true);
    void EndSeek(bool wasSeeking);
    // The per-tick step of the clip and its children, children first.
    void AdvanceFrame() override;
    // The clip's own step: its load or enter-frame event, then its next frame.
    void StepFrame();
    // The next AdvanceFrame counts as a frame tick (a new placement reaches its first frame at once).
    void ForceFrameTick() { m_forceFrame = true; }
    void SetFrameTimer(KVRenderTimer* timer);
    KVRenderTimer* GetFrameTimer() const { return m_timer; }

    // ---- events ----
    // onX handler by event, when it is a function; null otherwise.
    bool GetHandler(int event, KVRenderActionObject& function);
    void QueueClipEvent(int event);
    void RunClipEventNow(int event);
    // Calls the event's onX function, whatever the movie's version (the loaders call onData so).
    void CallEventMethod(int event);
    void BroadcastClipEvent(int event);
    void OnKeyEvent(int kind);
    bool HasButtonHandlers();
    // The class a script registered for the clip's symbol, or null.
    KVRenderActionObject* GetRegisteredClass() const;
    // Calls that class on the clip, when there is one.
    void RunRegisteredConstructor();
    // Whether the placement has clip actions that run for the event.
    bool HasClipActions(int event) const;

    // ---- children and tags ----
    KVRenderDisplayList& GetChildren() { return m_children; }
    // PlaceObject tags executed by the timeline.
    void ExecutePlaceObject(const KVRenderPlaceObject& placement, bool seeking);
    void ExecuteRemoveObject(int32_t swfDepth, bool seeking);
    void QueueFrameActions(const KVRenderDoAction& block);
    void RunInitActions(const KVRenderDoInitAction& block);
    // A movie that has loaded runs the init actions of all its frames before its first frame.
    void RunMovieInitActions();
    // Places a character as a child; created by script when asked; null when the character
    // cannot be shown. An object at the depth is removed with its unload events first. A copy
    // names the object it copies.
    KVRenderActionDisplayObject* PlaceCharacter(const KVRenderPlaceObject& placement, bool byScript,
                                                KVRenderActionObject* initObject,
                                                const KVRenderActionDisplayObject* original = nullptr);
    // ---- for the application ----
    // getBytesLoaded and getBytesTotal answer the clip's own count once a player gave it one;
    // until then they follow the movie the clip comes from.
    void SetByteCount(uint32_t bytes) { m_byteCount = bytes; }
    std::optional<uint32_t> GetByteCount() const { return m_byteCount; }
    // Calls the target's script method "attachMovie"; the new clip, or null when none was made.
    static KVRenderActionMovieClip* CallAttachMovie(KVRenderActionMovieClip& target, const KVString& linkage,
                                                    const KVString& name, int32_t depth,
                                                    KVRenderActionObject* initObject);
    // Places a sprite, shape, text, video or bitmap character of the clip's movie at a depth, as
    // created by script and visible; what stood there goes without unload events. Null for other
    // kinds (and, by export name, for depth 0).
    KVRenderActionDisplayObject* AttachCharacterById(int32_t characterId, int32_t depth);
    KVRenderActionDisplayObject* AttachCharacterByName(const KVString& exportName, int32_t depth);
    // The clip a dot-separated path of members leads to from this clip; null when a step is
    // missing or the end is no movie clip.
    KVRenderActionMovieClip* FindClipByPath(const KVString& path);

    // Removes the child at a depth (unload events when asked).
    void RemoveChildAtDepth(int32_t depth, bool seeking, bool fireUnload);
    // Moves a child with unload handlers below the timeline's depths until they have run; false
    // when it has none (or cannot move), and the caller removes it at once.
    bool ParkForUnload(KVRenderActionMovieClip& clip);
    // The depth a child at a depth waits at for its unload event (and back again).
    static int32_t ParkedDepth(int32_t depth);
    // Whether the clip or a clip inside it has something to run on unload.
    bool HasUnloadHandlers();
    void BeginUnload();
    void RemoveChild(KVRenderActionDisplayObject* child);
    int32_t GetNextHighestDepth() const;
    void RemoveFromStage(bool seeking, bool fireUnload) override;
    // Everything it shows goes: children, drawing, definition (a loaded movie is replaced).
    void ClearContent();
    // A loaded movie leaves the clip (loadMovie, unloadMovie): its content goes, its children's
    // unload events are queued and then its own unload actions, with its onUnload when
    // callMethod; its event functions go unless keepHandlers. The clip stays.
    void Unload(bool callMethod, bool keepHandlers);

    // ---- geometry and drawing ----
    KVRect GetLocalBounds() override;
    void Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
              const KVRenderColorTransform& parentColor) override;
    // The drawing API's shape, made on first use.
    KVRenderShapeDef& GetDrawing();
    KVRenderShapeDef* GetDrawingIfAny() const { return m_drawing.get(); }
    void ClearDrawing();
    // What the drawing methods drew into the source, as a duplicate takes it.
    void CopyDrawingFrom(const KVRenderActionMovieClip& source);
    // The authoring views' highlight: a translucent black rectangle over the clip's drawing (its
    // whole area when it has no drawing), drawn above its children.
    void DrawHighlight();
    void ClearHighlight();
    KVRenderShapeDef* GetHighlightIfAny() const { return m_highlight.get(); }
    // A clip inside a content container shows the container's placeholder at its registration
    // point (unscaled), as its own hit area in pick mode; visible clips pass the call on.
    void DrawContentPlaceholder(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld, bool pickMode,
                                bool soundMode, const KVString& excludedPrefix);
    void DrawPlaceholders(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld, bool pickMode, bool soundMode,
                          const KVString& excludedPrefix) override
    {
        DrawContentPlaceholder(pass, parentWorld, pickMode, soundMode, excludedPrefix);
    }
    void OnClipEvent(int kind) override { BroadcastClipEvent(kind); }
    // A clip acting as a button: the transition's clip event (on(press) actions, onPress, ...).
    void FireButtonCondition(uint16_t condition) override;
    // setMask: the object that clips this clip and no longer shows itself; null clears it.
    void SetScriptMask(KVRenderActionDisplayObject* mask);
    // The script mask while it is on the stage, else null.
    KVRenderActionDisplayObject* GetScriptMask() const;

private:
    void RunFrameTags(int32_t frame, bool isTarget);
    void ForgetReferencePaths();
    void EndRebuild(KVRenderDisplayList& old);
    // A goto over frames it does not stop at: their placements gather by depth and take effect
    // together before the target frame (see SeekFrame).
    struct GotoPlacement {
        int32_t depth;
        std::unique_ptr<KVRenderPlaceObject> placement;
    };
    bool GatherPlacement(const KVRenderPlaceObject& placement);
    void DropGatheredPlacement(int32_t depth);
    void PlaceGathered(std::vector<GotoPlacement>& gathered, int32_t targetFrame);

    KVRenderSpriteDef* m_sprite = nullptr;
    int32_t m_frame = -1;
    std::optional<uint32_t> m_byteCount;
    KVRenderActionObject m_dropTarget;  // undefined while nothing is under a drag
    bool m_stopped = false;
    bool m_advancing = false;
    bool m_seeking = false; // a frame a goto (or the loop back to frame 1) passes over is running
    bool m_forceFrame = false;
    // Taken off the timeline; leaves the stage once its queued unload event has run.
    bool m_unloadPending = false;
    bool m_unloadRan = false;
    // Parked below another clip that left the same depth: the slot it waits in and the depth it left.
    std::optional<int32_t> m_sharedParkedSlot;
    int32_t m_sharedParkedFrom = 0;
    // The children set aside by a backward goto, taken back by the placements that rebuild them.
    KVRenderDisplayList* m_rebuildOld = nullptr;
    std::vector<GotoPlacement>* m_gathered = nullptr;
    KVRenderTimer* m_timer = nullptr;
    KVScopeRef m_scope;
    KVRenderDisplayList m_children;
    std::unique_ptr<KVRenderShapeDef> m_drawing;
    std::unique_ptr<KVRenderShapeDef> m_highlight;
    KVActionRef m_scriptMask;
    KVString m_referencePath;
};

// Installs the MovieClip class on the player's script world.
void InstallMovieClipClass(KVRenderer& player);
