// KVPresentationPointActionList: copies, timing, dependency links and the stored element forms.
#include "presentation/actions/KVPresentationPointActionList.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVListKinds.h"
#include "presentation/script/KVPresentationDefinition.h"

void KVPresentationPointActionList::CopyFrom(const KVPresentationPointActionList& other)
{
    if (&other == this)
        return;
    RemoveAll(true);
    for (KVPOSITION pos = other.GetHeadPosition(); pos;)
        AddTail(other.GetNextAction(pos)->Clone().get());
    // The clones wait for each other, never for the actions they were copied from.
    for (KVPOSITION pos = GetHeadPosition(); pos;)
        GetNextAction(pos)->SetDependencyLink(nullptr);
    RelinkDependencies();
}

uint32_t KVPresentationPointActionList::GetEndTime() const
{
    uint32_t end = 0;
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        const KVPresentationPointAction* action = GetNextAction(pos);
        end = std::max(end, action->GetStartTime() + action->GetDuration());
    }
    return end;
}

KVPresentationPointAction* KVPresentationPointActionList::FindAction(int32_t actionId, int32_t actorId) const
{
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = GetNextAction(pos);
        if (action->GetActionID() == actionId && action->GetActorInstanceID() == actorId)
            return action;
    }
    return nullptr;
}

void KVPresentationPointActionList::RelinkDependencies()
{
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = GetNextAction(pos);
        const int32_t actionId = action->GetDependentActionID();
        const int32_t actorId = action->GetDependentActorID();
        if (actionId == -1 || actorId == -1)
            continue;
        KVPresentationPointAction* target = FindAction(actionId, actorId);
        // An action never waits for itself.
        if (target && target != action)
            action->SetDependentAction(target);
    }
}

bool KVPresentationPointActionList::HasActor(int32_t actorId) const
{
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        const KVPresentationPointAction* action = GetNextAction(pos);
        if (action->GetActorInstanceID() == actorId || action->GetDependentActorID() == actorId)
            return true;
    }
    return false;
}

int32_t KVPresentationPointActionList::FindActorOfAction(const KVActionData* data) const
{
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        const KVPresentationPointAction* action = GetNextAction(pos);
        if (action->HasActionData(data))
            return action->GetActorInstanceID();
    }
    return 0;
}

void KVPresentationPointActionList::Retarget(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap,
                                             KVUndoMapDWORDToDWORD& depthMap)
{
    for (KVPOSITION pos = GetHeadPosition(); pos;)
        GetNextAction(pos)->RemapActor(presentation, actorMap, depthMap);
}

int KVPresentationPointActionList::GenerateActionObjects(KVPresentationDefinition& definition)
{
    for (KVPOSITION pos = GetHeadPosition(); pos;)
        GetNextAction(pos)->ModifyFlags(KVPresentationPointAction::kWritten, 0);
    int index = 0;
    for (KVPOSITION pos = GetHeadPosition(); pos;)
        index += GetNextAction(pos)->WriteScript(definition, index);
    return index;
}

void KVPresentationPointActionList::SerializeElements(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteCount(static_cast<uint32_t>(GetCount()));
        for (KVPOSITION pos = GetHeadPosition(); pos;)
            GetNextAction(pos)->SerializeListElement(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    const uint32_t count = ar.ReadCount();
    KVUndoSuppressor quiet;
    for (uint32_t i = 0; i < count; ++i) {
        auto* action = new KVPresentationPointAction;
        action->EnableUndo();
        KVRef<KVPresentationPointAction> hold(action);
        action->SerializeListElement(ar);
        AddTail(action);
    }
}

void KVPresentationPointActionList::SerializeActorActions(KVArchive& ar, int32_t actorId)
{
    if (ar.IsLoading()) {
        KVUndoSuppressor quiet;
        Serialize(ar);
        RequireListKind<KVPresentationPointAction>(*this);
        return;
    }
    auto belongs = [actorId](const KVPresentationPointAction* action) {
        return action->GetActorInstanceID() == actorId || action->GetDependentActorID() == actorId;
    };
    uint32_t count = 0;
    for (KVPOSITION pos = GetHeadPosition(); pos;)
        count += belongs(GetNextAction(pos)) ? 1 : 0;
    ar.WriteDWord(1);
    ar.WriteCount(count);
    for (KVPOSITION pos = GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = GetNextAction(pos);
        if (belongs(action))
            ar.WriteObject(action);
    }
}
