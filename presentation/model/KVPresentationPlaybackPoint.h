// One stop of the playback tree: a point of a layout, its actions, the actor state reached there
// and the stops that follow it and nest below it.
#pragma once

#include <memory>

#include "core/object/KVUniqueID.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVChangeListener.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationPlaybackPointList.h"
#include "presentation/model/KVPresentationState.h"
#include "presentation/model/KVPresentationLayout.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVActionRuntime;
class KVPresentationDefinition;
class KVRenderDictionary;
class KVPresentation;
class KVPresentationLayout;
class KVPresentationPoint;

class KVPresentationPlaybackPoint : public KVObject, public KVChangeListener {
    KV_DECLARE_SERIAL(KVPresentationPlaybackPoint)
public:
    static constexpr uint32_t kOwnsText = 0x1;
    static constexpr uint32_t kMarked = KVPresentationPlaybackPointList::kMarked;

    KVPresentationPlaybackPoint();
    KVPresentationPlaybackPoint(const KVUniqueID& id, KVPresentationPlaybackPoint* previous);
    KVPresentationPlaybackPoint(KVPresentationPoint* point, KVPresentationLayout* layout, const KVUniqueID& id,
                                KVPresentationPlaybackPoint* previous);
    KVPresentationPlaybackPoint(const KVPresentationPlaybackPoint&) = delete;
    KVPresentationPlaybackPoint& operator=(const KVPresentationPlaybackPoint&) = delete;
    ~KVPresentationPlaybackPoint() override;

    KVUniqueID GetID() const { return m_id; }
    KVString GetIDText() const;
    KVPresentationPlaybackPoint* GetPrevious() const { return m_previous; }
    KVPresentationPlaybackPoint* GetNext() const { return m_next; }
    // Takes ownership of the stop (the old next is deleted).
    void SetNext(KVPresentationPlaybackPoint* stop);
    // Takes ownership of a child chain.
    void AddChild(KVPresentationPlaybackPoint* stop);
    const KVPresentationPlaybackPointList& GetChildren() const { return m_children; }
    KVPresentationPlaybackPoint* GetFirstChild() const { return m_children.GetHead(); }
    KVPresentationPointActionList* GetActionList() const { return m_actions.get(); }
    uint32_t GetAutoPlay() const { return m_autoPlay; }
    KVPresentationLayout* GetLayout() const { return m_layout.get(); }
    KVPresentationPoint* GetPoint() const { return m_point.get(); }
    KVPresentationState& GetState() { return m_state; }
    uint32_t GetFlags() const { return m_flags; }
    KVRenderActionTextFormatBlockList* GetFormattedText() const { return m_text; }
    KVMemoryDIB& GetSnapshot() { return m_snapshot; }

    // Tree queries: this stop, its next chain, then its children.
    KVPresentationPlaybackPoint* FindById(const KVUniqueID& id);
    KVPresentationPlaybackPoint* Find(const KVPresentationPoint* point, const KVPresentationLayout* layout);
    int32_t FindActorOfActionData(const KVActionData* data) const;
    // This stop only.
    KVPresentationPointAction* FindAction(int32_t actionId, int32_t actorId) const;
    KVPresentationPointAction* FindActionByTarget(const KVString& target, const KVString& sequenceName) const;
    KVPresentationPlaybackPoint* FindLayoutStop();
    int GetIndexInLayout() const;
    bool IsPrintPoint() const;
    KVString GetSnapshotSpriteName() const;
    // The last stop of the next chain.
    KVPresentationPlaybackPoint* GetLast();

    void UpdateState(bool recursive, uint32_t flag);
    // Clears the run bits of the stop's actions and prepares their variables for a preview.
    void ApplyActions(KVActionRuntime* runtime, const KVPresentationPointAction* designated, bool preview);
    // Moves the actions of this chain into consecutive points of the layout from the point on
    // (points are made where the act ends); child chains go into layouts nested below those points.
    // True when a snapshot was dropped.
    bool InsertIntoLayout(KVPresentationLayout* layout, KVPresentationPoint* point);
    void RetargetActions(int32_t actorId, int32_t depth);
    bool RemoveActionsOfActor(int32_t actorId, bool thisStop, bool recursive);
    bool MarkActorStops(int32_t actorId);
    // A copy of the printable stops, with child chains; the caller owns it.
    KVPresentationPlaybackPoint* CopyPrintable(KVPresentationPlaybackPoint* previous) const;
    int CountMissingSnapshots(bool sameLayoutOnly) const;
    void FreeSnapshots();
    int InvalidateSnapshots(int32_t actorId);
    // The point's stop found from here, with every stop after it.
    int InvalidateSnapshotsFrom(const KVPresentationPoint* point);
    // Adds the own snapshot of this stop and of every stop after and below it (only print points
    // when asked) to the dictionary as an exported image sprite named by the format ("%s": the id
    // text), scaled by the factor first unless it is 1. Returns the number added.
    int AddSnapshotSprites(KVRenderDictionary* dictionary, double scale, const char16_t* nameFormat,
                           bool printPointsOnly);

    // The generated class of the stop: "Scene_" and the id text with "_" for "-".
    KVString GetSceneName() const;
    // Adds the scene sprites of the stops reachable from this one, deepest first, then this one's.
    int GenerateStopScene(KVRenderDictionary* dictionary, KVPresentation* presentation);
    void CollectStopConstants(KVPresentationDefinition& definition) const;

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void Serialize(KVArchive& ar) override;
    void SerializeActorActions(KVArchive& ar, int32_t actorId);

private:
    void Detach();
    void SetOwnText(KVRenderActionTextFormatBlockList* text);
    template <class Visit>
    KVPresentationPlaybackPoint* Walk(Visit&& visit);
    void TakeActionList();

    KVPresentationPlaybackPoint* m_previous = nullptr;
    KVPresentationPlaybackPoint* m_next = nullptr;
    KVRef<KVPresentationPointActionList> m_actions;
    uint32_t m_autoPlay = 0xFFFFFFFF;
    KVPresentationPlaybackPointList m_children;
    KVRenderActionTextFormatBlockList* m_text = nullptr;
    uint32_t m_flags = 0;
    KVPresentationState m_state;
    KVUniqueID m_id;
    // Held, so that a stop never outlives what it shows while the tree waits for its rebuild.
    KVRef<KVPresentationLayout> m_layout;
    KVRef<KVPresentationPoint> m_point;
    KVMemoryDIB m_snapshot;
};
