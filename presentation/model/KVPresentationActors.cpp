// KVPresentation: the actions of the playback tree, actor removal, stacking order and actor flags.
#include "core/file/KVArchive.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"

KVPresentationPointAction* KVPresentation::FindActorAction(int32_t actorId, KVPresentationPlaybackPoint* stop,
                                                           bool currentOnly)
{
    if (!stop)
        return nullptr;
    if (currentOnly)
        return stop->GetPoint() ? stop->GetPoint()->FindActionByInstance(actorId) : nullptr;
    std::vector<KVPresentationPlaybackPoint*> path;
    for (KVPresentationPlaybackPoint* at = stop; at; at = at->GetPrevious())
        path.push_back(at);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        KVPresentationPoint* point = (*it)->GetPoint();
        if (KVPresentationPointAction* action = point ? point->FindActionByInstance(actorId) : nullptr)
            return action;
    }
    return nullptr;
}

KVPresentationPointAction* KVPresentation::FindCurrentActorAction(int32_t actorId, bool currentOnly) const
{
    return FindActorAction(actorId, m_current, currentOnly);
}

KVPresentationPointAction* KVPresentation::FindPointAction(int32_t actorId, const KVString& sequenceName,
                                                           bool currentOnly) const
{
    if (!m_current)
        return nullptr;
    std::vector<KVPresentationPlaybackPoint*> path;
    for (KVPresentationPlaybackPoint* at = m_current; at; at = currentOnly ? nullptr : at->GetPrevious())
        path.push_back(at);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        KVPresentationPoint* point = (*it)->GetPoint();
        if (KVPresentationPointAction* action = point ? point->FindActionBySequence(actorId, sequenceName) : nullptr)
            return action;
    }
    return nullptr;
}

KVPresentationPointAction* KVPresentation::FindActorPlacementAction(int32_t actorId,
                                                                    KVPresentationPlaybackPoint** found) const
{
    if (found)
        *found = nullptr;
    for (KVPresentationPlaybackPoint* stop = m_current; stop; stop = stop->GetPrevious()) {
        KVPresentationPoint* point = stop->GetPoint();
        if (!point)
            continue;
        KVPresentationPointAction* action = point->FindActionBySequence(actorId, KVString(u"KVTransformActor"));
        if (!action)
            action = point->FindActionBySequence(actorId, KVString(u"KVAddActor"));
        if (action) {
            if (found)
                *found = stop;
            return action;
        }
    }
    return nullptr;
}

int32_t KVPresentation::FindActionOfActionData(const KVActionData* data, bool fromRoot) const
{
    KVPresentationPlaybackPoint* start = fromRoot && m_root ? m_root.get() : m_current;
    return start ? start->FindActorOfActionData(data) : 0;
}

bool KVPresentation::RemoveActor(int32_t actorId)
{
    m_actorNumbers->RemoveKey(static_cast<uint32_t>(actorId));
    m_actorFlags->RemoveKey(static_cast<uint32_t>(actorId));
    if (!m_root)
        return false;
    return m_root->RemoveActionsOfActor(actorId, true, true);
}

void KVPresentation::RemoveActorFromCurrentStop(int32_t actorId)
{
    RemoveActorFromPlayback(actorId, m_current);
}

void KVPresentation::RemoveActorFromPlayback(int32_t actorId, KVPresentationPlaybackPoint* stop)
{
    if (!stop)
        return;
    stop->InvalidateSnapshots(actorId);
    stop->RemoveActionsOfActor(actorId, false, true);
}

std::unique_ptr<KVPresentationPlaybackPoint> KVPresentation::SerializeActorActions(KVArchive& ar, int32_t actorId)
{
    if (ar.IsLoading()) {
        auto stops = std::make_unique<KVPresentationPlaybackPoint>();
        stops->SerializeActorActions(ar, actorId);
        return stops;
    }
    KVPresentationPlaybackPoint* start = m_current;
    if (!start) {
        // Nothing to copy: an empty record.
        KVPresentationPlaybackPoint empty;
        empty.SerializeActorActions(ar, actorId);
        return nullptr;
    }
    while (start->GetPrevious() && start->GetPrevious()->GetState().HasElement(actorId))
        start = start->GetPrevious();
    start->MarkActorStops(actorId);
    start->SerializeActorActions(ar, actorId);
    return nullptr;
}

bool KVPresentation::MoveActorInStack(int32_t actorId, int32_t target)
{
    if (!m_current)
        return false;
    uint32_t old = static_cast<uint32_t>(actorId);
    m_actorNumbers->Lookup(static_cast<uint32_t>(actorId), old);
    uint32_t wanted = 0;
    if (target != -1) {
        uint32_t targetNumber = static_cast<uint32_t>(target);
        m_actorNumbers->Lookup(static_cast<uint32_t>(target), targetNumber);
        wanted = targetNumber < old ? targetNumber + 1 : targetNumber;
    } else {
        wanted = static_cast<uint32_t>(m_current->GetState().GetLowestActorNumber());
    }
    if (wanted == old)
        return false;
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    for (KVPOSITION pos = m_actorNumbers->GetStartPosition(); pos;) {
        uint32_t key = 0;
        uint32_t number = 0;
        m_actorNumbers->GetNextAssoc(pos, key, number);
        if (key == static_cast<uint32_t>(actorId))
            continue;
        if (wanted < old && number >= wanted && number < old)
            changes.emplace_back(key, number + 1);
        else if (wanted > old && number > old && number <= wanted)
            changes.emplace_back(key, number - 1);
    }
    for (const auto& [key, number] : changes)
        m_actorNumbers->SetAt(key, number);
    m_actorNumbers->SetAt(static_cast<uint32_t>(actorId), wanted);
    if (m_presentationLayout)
        m_presentationLayout->ApplyActorDepths(*m_actorNumbers);
    if (m_root)
        m_root->UpdateState(true, 0);
    NotifyChange(kKVPresentationStackingChanged, static_cast<KVChangeArg>(actorId));
    return true;
}

namespace {

// The actors of the current state, front first.
std::vector<int32_t> StackOrder(const KVPresentationState* state)
{
    std::vector<int32_t> actors;
    if (state) {
        for (const auto& element : state->GetElements())
            actors.push_back(element->GetActorID());
    }
    return actors;
}

} // namespace

bool KVPresentation::BringActorToFront(int32_t actorId)
{
    std::vector<int32_t> order = StackOrder(GetCurrentState());
    if (!m_current || order.empty() || order.front() == actorId)
        return false;
    MoveActorInStack(actorId, order.front());
    NotifyChange(kKVPresentationStackingChanged, static_cast<KVChangeArg>(actorId));
    return true;
}

bool KVPresentation::SendActorToBack(int32_t actorId)
{
    MoveActorInStack(actorId, -1);
    NotifyChange(kKVPresentationStackingChanged, static_cast<KVChangeArg>(actorId));
    return true;
}

bool KVPresentation::BringActorForward(int32_t actorId)
{
    std::vector<int32_t> order = StackOrder(GetCurrentState());
    auto it = std::find(order.begin(), order.end(), actorId);
    if (!m_current || it == order.end() || it == order.begin())
        return false;
    MoveActorInStack(actorId, *std::prev(it));
    NotifyChange(kKVPresentationStackingChanged, static_cast<KVChangeArg>(actorId));
    return true;
}

bool KVPresentation::SendActorBackward(int32_t actorId)
{
    std::vector<int32_t> order = StackOrder(GetCurrentState());
    auto it = std::find(order.begin(), order.end(), actorId);
    if (!m_current || it == order.end())
        return false;
    const auto index = static_cast<size_t>(it - order.begin());
    MoveActorInStack(actorId, index + 2 < order.size() ? order[index + 2] : -1);
    NotifyChange(kKVPresentationStackingChanged, static_cast<KVChangeArg>(actorId));
    return true;
}

void KVPresentation::NotifyActorFlags(int32_t actorId, uint32_t bits)
{
    const auto argument = static_cast<KVChangeArg>(actorId);
    NotifyChange(kKVPresentationActorFlags, argument);
    if (bits & 0x1)
        NotifyChange(kKVPresentationActorFlag1, argument);
    if (bits & 0x2)
        NotifyChange(kKVPresentationActorFlag2, argument);
    if (bits & 0x4)
        NotifyChange(kKVPresentationActorFlag4, argument);
}

void KVPresentation::ToggleActorFlags(int32_t actorId, uint32_t bits)
{
    uint32_t flags = 0;
    if (!m_actorFlags->Lookup(static_cast<uint32_t>(actorId), flags))
        return;
    const uint32_t words[2] = {static_cast<uint32_t>(actorId), bits};
    RecordBufferChange(words, sizeof words, kKVPresentationActorFlags);
    flags = (flags & bits) ? (flags & ~bits) : (flags | bits);
    m_actorFlags->SetAt(static_cast<uint32_t>(actorId), flags);
    NotifyActorFlags(actorId, bits);
}

bool KVPresentation::TestAssetFlags(int32_t actorId, uint32_t mask) const
{
    uint32_t flags = 0;
    return m_actorFlags->Lookup(static_cast<uint32_t>(actorId), flags) && (flags & mask) != 0;
}
