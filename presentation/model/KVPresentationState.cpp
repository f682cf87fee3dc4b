// KVPresentationState: stacking order of the actors at a stop and its update from the stop's actions.
#include "presentation/model/KVPresentationState.h"

#include <algorithm>

#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationChangeCodes.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVPresentationElementState, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVPresentationState, KVChangeObject)

void KVPresentationPointActionListSimple::Remove(KVPresentationPointAction* action)
{
    auto it = std::find(m_actions.begin(), m_actions.end(), action);
    if (it != m_actions.end())
        m_actions.erase(it);
}

void KVPresentationPointActionListSimple::CopyFrom(const KVPresentationPointActionListSimple& other)
{
    if (&other != this)
        m_actions = other.m_actions;
}

bool KVPresentationElementState::IsPresent(int32_t actor) const
{
    if (actor != m_actor)
        return false;
    for (const KVPresentationPointAction* action : m_actions.GetActions()) {
        const int32_t type = action->GetSequenceActionType();
        if (type == KVPresentationPointAction::kTypeRemoveActor || type == KVPresentationPointAction::kTypeRemoveSound)
            return false;
    }
    return true;
}

void KVPresentationState::Copy(const KVPresentationState& other)
{
    if (&other == this)
        return;
    m_flags = other.m_flags;
    m_duration = other.m_duration;
    m_elements.clear();
    for (const auto& element : other.m_elements)
        m_elements.push_back(std::make_unique<KVPresentationElementState>(*element));
}

KVPresentationElementState* KVPresentationState::AddElement(int32_t actorNumber)
{
    auto element = std::make_unique<KVPresentationElementState>();
    element->SetActorNumber(actorNumber);
    KVPresentationElementState* added = element.get();
    // From the tail: after the first element with a greater number, else at the head.
    auto it = m_elements.end();
    while (it != m_elements.begin()) {
        auto before = std::prev(it);
        if ((*before)->GetActorNumber() > actorNumber)
            break;
        it = before;
    }
    m_elements.insert(it, std::move(element));
    return added;
}

void KVPresentationState::Clear()
{
    m_elements.clear();
    m_duration = 0;
}

KVPresentationElementState* KVPresentationState::FindElement(int32_t actor) const
{
    for (const auto& element : m_elements) {
        if (element->GetActorID() == actor)
            return element.get();
    }
    return nullptr;
}

bool KVPresentationState::HasElement(int32_t actor) const
{
    return FindElement(actor) != nullptr;
}

int32_t KVPresentationState::GetLowestActorNumber() const
{
    if (m_elements.empty())
        return 1;
    int32_t lowest = m_elements.front()->GetActorNumber();
    for (const auto& element : m_elements)
        lowest = std::min(lowest, element->GetActorNumber());
    return lowest;
}

uint32_t KVPresentationState::GetTotalDuration()
{
    uint32_t end = 0;
    for (const auto& element : m_elements) {
        for (const KVPresentationPointAction* action : element->GetActions().GetActions())
            end = std::max(end, action->GetStartTime() + action->GetDuration());
    }
    m_duration = end;
    return end;
}

void KVPresentationState::Update(KVPresentationPointActionList& actions, bool prune)
{
    m_duration = 0;
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        bool left = false;
        for (const KVPresentationPointAction* action : (*it)->GetActions().GetActions()) {
            const KVString& name = action->GetSequenceActionName();
            if (name == u"KVRemoveActor" || name == u"KVRemoveSound")
                left = true;
        }
        if (left) {
            it = m_elements.erase(it);
        } else {
            KVPresentationElementState& element = **it;
            while (!element.GetActions().IsEmpty())
                element.RemoveAction(element.GetActions().GetActions().front());
            ++it;
        }
    }
    if (m_elements.empty())
        m_flags |= kStartingPoint;
    else
        m_flags &= ~kStartingPoint;

    for (KVPOSITION pos = actions.GetTailPosition(); pos;) {
        KVPOSITION here = pos;
        auto* action = static_cast<KVPresentationPointAction*>(actions.GetPrev(pos));
        m_duration = std::max(m_duration, action->GetStartTime() + action->GetDuration());
        KVPresentationElementState* element = FindElement(action->GetActorInstanceID());
        if (!element && action->GetDepth() != -1) {
            const int32_t type = action->GetSequenceActionType();
            if (type == KVPresentationPointAction::kTypeAddActor || type == KVPresentationPointAction::kTypeAddSound ||
                !prune) {
                element = AddElement(action->GetDepth());
                element->SetActorID(action->GetActorInstanceID());
                element->m_actorName = action->GetActorName();
                element->m_mediaName = action->GetName();
            } else {
                KVRef<KVPresentationPointAction> hold(action);
                actions.RemoveAt(here);
                continue;
            }
        }
        action->ModifyFlags(KVPresentationPointAction::kRunBits, 0);
        if (element)
            element->AddAction(action);
    }
}

void KVPresentationState::NotifyChanged()
{
    NotifyChange(kKVStateUpdated, KVChangeArgOf(this));
}
