// The root of the tour model: acts, layouts, properties, actor stacking and the playback tree.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/geometry/KVPoint.h"
#include "core/object/KVUniqueID.h"
#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVUndoMapDWORDToDWORD.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/model/KVPresentationPlayState.h"
#include "presentation/model/KVPresentationProperty.h"

class KVPresentation : public KVNamedUndoObject, public KVChangeListener {
    KV_DECLARE_SERIAL(KVPresentation)
public:
    // Option bits.
    static constexpr uint32_t kOptionSound = 0x2;
    static constexpr uint32_t kOptionMarkLayoutStart = 0x8;
    static constexpr uint32_t kOptionPlayerControls = 0x200;
    static constexpr uint32_t kOptionClickAdvances = 0x400;
    static constexpr uint32_t kDefaultOptions = 0x610;
    // State bits (not stored).
    static constexpr uint32_t kStateBusy = 0x1;
    static constexpr uint32_t kStatePending = 0x2;
    static constexpr uint32_t kStateSoundSaved = 0x4;
    static constexpr uint32_t kStateAutoMode = 0x8;
    static constexpr uint32_t kStatePlaying = 0x10;
    static constexpr uint32_t kStateSnapshotRun = 0x20;
    static constexpr uint32_t kStatePickerShown = 0x80;
    static constexpr uint32_t kStatePickerNested = 0x100;
    static constexpr uint32_t kStatePlayWorkspace = 0x400;
    static constexpr uint32_t kStateIgnoreClick = 0x1000;
    static constexpr uint32_t kStateEditing = 0x2000;
    static constexpr uint32_t kStateNoRebuild = 0x200;
    static constexpr uint32_t kStateThumbnail = 0x800;
    // Handed to an action performed again on the stage, as when its stop is entered.
    static constexpr uint32_t kStatePerformFlag = 0x4000;

    static constexpr int kPlaybackVersion = 4;

    KVPresentation();
    KVPresentation(const KVPresentation&) = delete;
    KVPresentation& operator=(const KVPresentation&) = delete;
    ~KVPresentation() override;

    // Structure.
    virtual KVPresentationSection* CreateSection();
    void AddSection(KVPresentationSection* act);
    KVRef<KVPresentationLayout> CreateLayout(KVPresentationSection* act, bool add);
    bool RemoveLayout(KVPresentationLayout* layout);
    void ReplaceLayout(KVPresentationLayout* oldLayout, KVPresentationLayout* newLayout);
    KVPresentationSection* RemoveUnusedSection(KVPresentationSection* act);
    bool IsSectionUsed(const KVPresentationSection* act) const;
    KVPresentationLayout* FindLayoutById(const KVUniqueID& id) const;
    KVPresentationSection* FindSectionById(const KVUniqueID& id) const;
    virtual KVPresentationPoint* CreatePoint() { return nullptr; }

    KVPresentationSectionList* GetSectionList() const { return m_sections.get(); }
    KVPresentationLayoutList* GetLayoutList() const { return m_layouts.get(); }
    KVPresentationLayout* GetPresentationLayout() const { return m_presentationLayout.get(); }
    virtual void SetPresentationLayout(KVPresentationLayout* layout);
    void SetAspect(const KVPresentationAspect& aspect);
    void SetBackgroundColor(uint32_t colour);
    void OffsetLayout(const KVPoint& offset);
    void ArrangeActMap(KVPoint& minimum, KVPoint& maximum);
    void UpdateActThumbnails(bool onlyMissing);
    const KVUniqueID& GetID() const { return m_id; }
    // A new identity: a saved copy becomes a tour of its own.
    void GenerateID() { m_id.Generate(); }
    void SetID(const KVUniqueID& id) { m_id = id; }
    const KVString& GetActNameText() const { return m_actName; }
    void SetActNameText(const KVString& text) { m_actName = text; }

    uint32_t GetOptions() const { return m_options; }
    void SetOptions(uint32_t options) { m_options = options; }
    uint32_t GetOptions2() const { return m_options2; }
    virtual uint32_t SetOptions2(uint32_t value) { return m_options2 = value; }
    uint32_t GetStateFlags() const { return m_stateFlags; }
    void ModifyStateFlags(uint32_t remove, uint32_t add) { m_stateFlags = (m_stateFlags & ~remove) | add; }
    uint32_t GetPlaybackColor() const { return m_playbackColor; }
    KVPresentationAspect* GetOwnAspect() const { return m_aspect.get(); }
    KVPresentationPointAction* GetLayoutPointAction() const { return m_layoutPointAction.get(); }

    // Properties.
    KVPresentationProperty& GetProperty(int index) { return m_properties[static_cast<size_t>(index)]; }
    void CopyProperties(const std::array<KVPresentationProperty, KVPresentationProperty::kCount>& records);
    virtual void ApplyProperties(bool force);
    void FormatUploadPointTexts(KVString* out);

    // Counters.
    uint32_t GetNextActorNumber() const { return m_nextActorNumber; }
    uint32_t TakeNextActorNumber() { return m_nextActorNumber++; }
    uint32_t GetNextActionID() const { return m_nextActionId; }
    uint32_t TakeNextActionID() { return m_nextActionId++; }
    KVUndoMapDWORDToDWORD* GetActorNumbers() const { return m_actorNumbers.get(); }
    KVUndoMapDWORDToDWORD* GetActorFlags() const { return m_actorFlags.get(); }

    // Sizes.
    KVPoint GetThumbnailSize() const;
    void UpdateActThumbnailSize();
    void UpdateActMapCellSize();
    KVPoint GetActMapCellSize() const { return m_cellSize; }
    KVPoint GetActThumbnailSize() const { return m_actThumbnailSize; }
    double GetScaleFactor() const { return m_scale; }
    KVPoint GetEditorPoint() const { return m_editorPoint; }
    void SetEditorPoint(const KVPoint& point) { m_editorPoint = point; }

    // The current stop and navigation.
    KVPresentationPlaybackPoint* GetPlaybackRoot() const { return m_root.get(); }
    KVPresentationPlaybackPoint* GetCurrentPlaybackPoint() const { return m_current; }
    virtual void SetCurrentPlaybackPoint(KVPresentationPlaybackPoint* stop);
    bool ChangeCurrentPlaybackPoint(KVPresentationPlaybackPoint* stop);
    // The play engine's replays make a stop current for their duration: no undo record, no
    // notification.
    void SetCurrentStopQuietly(KVPresentationPlaybackPoint* stop) { m_current = stop; }
    virtual void SetCurrentPoint(KVPresentationPoint* point);
    virtual void SetCurrentLayoutPoint(KVPresentationLayout* layout, KVPresentationPoint* point);
    void SetCurrentPlaybackPointById(const KVUniqueID& id);
    bool GoToStart();
    bool GoToEnd();
    bool GoToNextPoint();
    bool GoToChildPoint();
    bool GoToPreviousPoint();
    KVPresentationPlaybackPoint* GetNextActStop() const;
    bool GoToNextAct();
    KVPresentationPlaybackPoint* GetPreviousActStop() const;
    bool GoToPreviousAct();
    bool IsAtFirstPoint() const;
    bool IsAtLastPoint() const;
    KVPresentationLayout* GetCurrentLayout() const;
    KVPresentationPoint* GetCurrentPoint() const;
    int GetCurrentPointIndex() const;
    KVString GetCurrentPointName() const;
    KVPresentationState* GetCurrentState() const;
    bool IsCurrentInLayout(const KVPresentationLayout* layout) const;
    bool ShowsLayoutPoint() const;
    bool PlaybackShowsLayoutPoint() const;
    KVPresentationPoint* RemovePointFromCurrentLayout(KVPresentationPoint* point);

    // The playback tree.
    void RebuildPlayback(KVPresentationPoint* point, KVPresentationLayout* layout, uint32_t flags);
    void ReleasePlayback();
    void UpdatePlaybackStates(uint32_t flag);
    KVPresentationPlaybackPoint* CopyPrintPlayback() const;
    void FreeSnapshots();
    int InvalidateSnapshots(int32_t actorId, bool fromRoot);
    // Drops the snapshots of the point's stop and of the stops after it, which show what its
    // actions left on the stage.
    int InvalidateSnapshotsFrom(const KVPresentationPoint* point);
    // Drops the snapshots of the stops that show the actor holding the data.
    int InvalidateSnapshotsForActionData(const KVActionData* data, bool fromRoot);

    // Actions of the tree.
    static KVPresentationPointAction* FindActorAction(int32_t actorId, KVPresentationPlaybackPoint* stop,
                                                     bool currentOnly);
    KVPresentationPointAction* FindCurrentActorAction(int32_t actorId, bool currentOnly) const;
    KVPresentationPointAction* FindPointAction(int32_t actorId, const KVString& sequenceName, bool currentOnly) const;
    KVPresentationPointAction* FindActorPlacementAction(int32_t actorId, KVPresentationPlaybackPoint** stop) const;
    int32_t FindActionOfActionData(const KVActionData* data, bool fromRoot) const;
    bool RemoveActor(int32_t actorId);
    void RemoveActorFromCurrentStop(int32_t actorId);
    static void RemoveActorFromPlayback(int32_t actorId, KVPresentationPlaybackPoint* stop);
    // The clipboard form of an actor: its actions from the stop where it entered on. Storing
    // returns null; loading returns the stops read, which the caller owns.
    std::unique_ptr<KVPresentationPlaybackPoint> SerializeActorActions(KVArchive& ar, int32_t actorId);

    // Stacking and actor flags.
    bool MoveActorInStack(int32_t actorId, int32_t target);
    bool BringActorToFront(int32_t actorId);
    bool SendActorToBack(int32_t actorId);
    bool BringActorForward(int32_t actorId);
    bool SendActorBackward(int32_t actorId);
    void ToggleActorFlags(int32_t actorId, uint32_t bits);
    bool TestAssetFlags(int32_t actorId, uint32_t mask) const;

    // The characters the presentation layout (or every layout) uses; MarkAllUsedDefinitions adds
    // the acts no layout uses.
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target, bool allLayouts);
    void MarkAllUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target);

    // Publishing: writes the definition block into the shell's definition sprite and adds one
    // scene class sprite per stop to the dictionary. Returns the number of scene sprites added.
    int GenerateSceneScript(KVRenderDictionary* dictionary);

    // What the player that shows the presentation keeps in it.
    KVPresentationPlayState& GetPlayState() { return m_play; }

    // Persistence: the document form and the playback form.
    void Serialize(KVArchive& ar) override;
    void SerializePlayback(KVArchive& ar, bool withTree, KVPresentationPlaybackPoint* stop);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    // After a change of the current stop (5000) the player given as context (a
    // KVPresentationRenderer, or 0) takes the missing snapshots and shows the stop's scene.
    void OnUpdate(uint32_t code, KVChangeArg context) override;

private:
    void Init();
    void LoadSections(KVArchive& ar);
    void LoadLayouts(KVArchive& ar, uint32_t version, uint32_t layoutColour);
    void LoadProperties(KVArchive& ar, int first, int count);
    void FixUpAfterLoad();
    KVPresentationPlaybackPoint* StopBefore(const KVPresentationPlaybackPoint* stop) const;
    void NotifyActorFlags(int32_t actorId, uint32_t bits);
    KVPresentationPlaybackPoint* StopOf(KVPresentationLayout* layout, KVPresentationPoint* point) const;

    uint32_t m_playbackColor = 0;
    uint64_t m_stopFinishedTime = 0;
    uint32_t m_stateFlags = 0;
    uint16_t m_broadcastCode = 0;
    uint64_t m_actionClock = 0;
    uint32_t m_options = kDefaultOptions;
    uint32_t m_options2 = 0;
    KVUniqueID m_id;
    std::unique_ptr<KVPresentationPlaybackPoint> m_root;
    KVPresentationPlaybackPoint* m_current = nullptr;
    // A stop undo or redo made current before the tree holding it was rebuilt.
    std::optional<KVUniqueID> m_stopAfterRebuild;
    KVPresentationPlaybackPoint* m_playStart = nullptr;
    std::array<KVPresentationProperty, KVPresentationProperty::kCount> m_properties;
    KVRef<KVPresentationAspect> m_aspect;
    // Held, so that it stays valid when its layout lets go of it.
    KVRef<KVPresentationPointAction> m_layoutPointAction;
    KVRef<KVPresentationLayout> m_presentationLayout;
    KVString m_actName;
    KVRef<KVPresentationLayoutList> m_layouts;
    KVRef<KVPresentationSectionList> m_sections;
    KVPoint m_cellSize;
    double m_scale = 0.3;
    KVPoint m_editorPoint;
    KVPoint m_actThumbnailSize;
    KVRef<KVUndoMapDWORDToDWORD> m_actorNumbers;
    KVRef<KVUndoMapDWORDToDWORD> m_actorFlags;
    uint32_t m_nextActorNumber = 1;
    uint32_t m_nextActionId = 1;
    KVPresentationPlayState m_play;
};
