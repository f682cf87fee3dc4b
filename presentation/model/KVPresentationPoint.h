// One scene of an act: its point actions and how playback leaves it.
#pragma once

#include <vector>

#include "core/geometry/KVRect.h"
#include "core/object/KVUniqueID.h"
#include "core/undo/KVNamedUndoObject.h"
#include "presentation/actions/KVPresentationPointActionList.h"

class KVMapStringToDWord;
class KVRenderDictionary;
class KVPresentationSection;
class KVPresentationProperty;

class KVPresentationPoint : public KVNamedUndoObject, public KVChangeListener {
    KV_DECLARE_SERIAL(KVPresentationPoint)
public:
    KVPresentationPoint();
    // A new id; the actions are cloned; the owner is copied without listening.
    KVPresentationPoint(const KVPresentationPoint& other);
    ~KVPresentationPoint() override;

    // An undo-enabled copy without listeners, held by the returned reference.
    virtual KVRef<KVPresentationPoint> Clone();

    KVPresentationPointActionList* GetActionList() const { return m_actions.get(); }
    int32_t GetAutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(int32_t value);
    KVPresentationSection* GetOwner() const { return m_owner; }
    void SetOwner(KVPresentationSection* act);
    uint32_t GetPointValue() const { return m_pointValue; }
    void SetPointValue(uint32_t value) { m_pointValue = value; }
    const KVRect& GetBounds() const { return m_bounds; }
    void SetBounds(const KVRect& bounds) { m_bounds = bounds; }
    const KVUniqueID& GetID() const { return m_id; }
    void SetID(const KVUniqueID& id) { m_id = id; }
    KVString GetIDText() const;

    // Appends an action, listened to.
    void AddAction(KVPresentationPointAction* action);
    bool RemoveAction(KVPresentationPointAction* action);
    void MoveActionHere(KVPresentationPoint* source, KVPresentationPointAction* action);

    virtual KVPresentationPointAction* FindActionByInstance(int32_t actorId) const;
    virtual KVPresentationPointAction* FindActionBySequence(int32_t actorId, const KVString& name) const;
    virtual KVActionData* FindActionData(int32_t actorId, const KVString& containerName,
                                         KVPresentationPointAction** action, const KVString* sequenceName) const;
    virtual void CountActorNames(KVMapStringToDWord& map) const;
    virtual void ApplyActorDepths(const KVUndoMapDWORDToDWORD& map);
    // Pixels.
    virtual void Offset(int32_t dx, int32_t dy);
    void ResetActionData();
    void RetargetActions(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap,
                         KVUndoMapDWORDToDWORD& depthMap);
    // Each record with a value (every record with force) sets the content action's variable and
    // same-named action data.
    void ApplyProperties(const KVPresentationProperty* records, int count, bool force);
    // Fills the numbered media containers "prefix1", "prefix2", ... from two parallel lists.
    void ReplaceListingMedia(const KVString& prefix, const KVString& format, const std::vector<KVString>& first,
                             const std::vector<KVString>& second);
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target);
    // The last action of kind 1, or null.
    KVPresentationPointAction* GetContentAction() const;
    // Actions whose dependency chain reaches the action and whose target lies inside its target.
    void RemoveNestedActions(KVPresentationPointAction* action);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

protected:
    // The point part that layouts store before their own fields.
    void SerializePoint(KVArchive& ar);

    int32_t m_autoPlay = -1;

private:
    void Init();

    KVRef<KVPresentationPointActionList> m_actions;
    KVPresentationSection* m_owner = nullptr;
    uint32_t m_pointValue = 0;
    KVRect m_bounds = KVRect(0, 0, 0, 0);
    KVUniqueID m_id;
};
