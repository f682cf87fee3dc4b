// The undoable list of a point's actions, with the element form that playback stops store.
#pragma once

#include "core/undo/KVNamedUndoObjectList.h"
#include "presentation/actions/KVPresentationPointAction.h"

class KVPresentation;
class KVPresentationDefinition;
class KVUndoMapDWORDToDWORD;

class KVPresentationPointActionList : public KVNamedUndoObjectList {
public:
    using KVNamedUndoObjectList::KVNamedUndoObjectList;

    KVPresentationPointAction* GetActionAt(KVPOSITION pos) const
    {
        return static_cast<KVPresentationPointAction*>(GetAt(pos));
    }
    KVPresentationPointAction* GetNextAction(KVPOSITION& pos) const
    {
        return static_cast<KVPresentationPointAction*>(GetNext(pos));
    }

    // Empties this list (recorded) and appends clones of the other's actions.
    void CopyFrom(const KVPresentationPointActionList& other);
    // The latest effective start plus duration, in milliseconds.
    uint32_t GetEndTime() const;
    // Binds each action with stored dependent ids to the action of this list they name.
    void RelinkDependencies();
    bool HasActor(int32_t actorId) const;
    // The actor of the first action holding the data; 0 when none.
    int32_t FindActorOfAction(const KVActionData* data) const;
    KVPresentationPointAction* FindAction(int32_t actionId, int32_t actorId) const;
    void Retarget(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap, KVUndoMapDWORDToDWORD& depthMap);
    // Clears the written bit of every action, then writes each with a running index.
    int GenerateActionObjects(KVPresentationDefinition& definition);

    // The element form: u32 1, the count, each action inline without a tag.
    void SerializeElements(KVArchive& ar);
    // u32 1, the count of the actor's actions, each as a tagged object; loads the ordinary form.
    void SerializeActorActions(KVArchive& ar, int32_t actorId);
};
