// The interpreter context: the clip the running code belongs to and the SetTarget target, and
// what stands for them once they have left the stage.
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVRenderActionContext.h"

namespace {

// What stands for a clip that has left the stage: the clip now at its path, else the this clip,
// else its level root.
KVRenderActionObject* ReplacementClip(KVRenderActionContext& context, KVActionClip* clip, KVRenderActionObject* self)
{
    KVString rest = clip->GetTargetPath();
    int dot = rest.Find(u'.');
    KVRenderActionObject current;
    if (!rest.IsEmpty() && context.ResolveSpecialIdentifier(dot < 0 ? rest : rest.Left(dot), current)) {
        rest = dot < 0 ? KVString() : rest.Mid(dot + 1);
        bool walked = true;
        while (walked && !rest.IsEmpty()) {
            int next = rest.Find(u'.');
            KVString segment = next < 0 ? rest : rest.Left(next);
            rest = next < 0 ? KVString() : rest.Mid(next + 1);
            KVRenderActionObject member;
            KVRenderActionObject* object = current.Dereference();
            walked = object->IsHeap() && object->GetMember(segment, member);
            if (walked)
                current = member;
        }
        // A clip is a heap object: a local value only ever refers to one.
        KVRenderActionObject* found = current.IsReference() ? current.Dereference() : nullptr;
        KVActionClip* foundClip = walked && found ? found->AsClip() : nullptr;
        if (foundClip && !foundClip->IsClipRemoved())
            return found;
    }
    self = self ? self->Dereference() : nullptr;
    KVActionClip* thisClip = self ? self->AsClip() : nullptr;
    if (thisClip && !thisClip->IsClipRemoved())
        return self;
    return clip->GetRootClip();
}

// A timeline as it stands, or what stands for it once its clip has left the stage.
inline KVRenderActionObject* LiveClip(KVRenderActionContext& context, KVRenderActionObject* timeline,
                                      KVRenderActionObject* self)
{
    KVActionClip* clip = timeline ? timeline->AsClip() : nullptr;
    // A clip whose unload event is still to run stands for itself in that event.
    if (!clip || !clip->IsClipGone())
        return timeline;
    return ReplacementClip(context, clip, self);
}

// The clip whose timeline code in the scope belongs to, as the scope holds it.
KVActionClip* ScopeTimelineClip(KVVariableScope* scope)
{
    for (; scope; scope = scope->GetParent())
        if (KVRenderActionObject* timeline = scope->GetTimeline())
            return timeline->AsClip();
    return nullptr;
}

} // namespace

KVRenderActionObject* KVRenderActionContext::GetLiveTarget() const
{
    // A target clip that has left the stage no longer counts: the code's own clip is targeted again.
    KVActionClip* clip = m_target ? m_target->AsClip() : nullptr;
    return clip && clip->IsClipRemoved() ? nullptr : m_target.get();
}

KVRenderActionObject* KVRenderActionContext::GetNameHolder() const
{
    if (!m_targetUnresolved)
        return GetTargetClip();
    // Names under a target that was not found are looked up on the level root, unless the code's
    // own clip has left the stage.
    KVActionClip* clip = ScopeTimelineClip(GetScope());
    return clip && !clip->IsClipRemoved() ? clip->GetRootClip() : nullptr;
}

KVRenderActionObject* KVRenderActionContext::GetTargetClip() const
{
    if (m_targetUnresolved)
        return nullptr;
    if (KVRenderActionObject* target = GetLiveTarget())
        return target;
    for (KVVariableScope* scope = GetScope(); scope; scope = scope->GetParent()) {
        for (int i = scope->GetWithCount() - 1; i >= 0; --i) {
            KVRenderActionObject* object = scope->GetWithObject(i);
            if (object && object->GetType() == kActionMovieClip)
                return object;
        }
        if (scope->GetTimeline())
            return LiveClip(const_cast<KVRenderActionContext&>(*this), scope->GetTimeline(), GetThis());
    }
    return nullptr;
}

KVRenderActionObject* KVRenderActionContext::GetLiveClip(KVRenderActionObject* clip, KVRenderActionObject* self)
{
    return LiveClip(*this, clip, self);
}

KVRenderActionObject* KVRenderActionContext::GetBaseClip() const
{
    for (KVVariableScope* scope = GetScope(); scope; scope = scope->GetParent())
        if (KVRenderActionObject* timeline = scope->GetTimeline())
            return LiveClip(const_cast<KVRenderActionContext&>(*this), timeline, GetThis());
    return nullptr;
}

bool KVRenderActionContext::IsBaseClipRemoved() const
{
    KVActionClip* clip = ScopeTimelineClip(GetScope());
    return clip && clip->IsClipRemoved();
}

bool KVRenderActionContext::HaltForRemovedClip()
{
    if (!IsBaseClipRemoved())
        return false;
    SetReturn(KVRenderActionObject());
    return true;
}

KVRenderActionObject* KVRenderActionContext::GetScopeClipObject(KVVariableScope& scope) const
{
    if (KVRenderActionObject* target = GetLiveTarget())
        return target;
    KVRenderActionObject* clip = LiveClip(const_cast<KVRenderActionContext&>(*this), scope.GetTimeline(), GetThis());
    // Variables of a target that was not found are those of the level root.
    KVActionClip* timeline = clip && m_targetUnresolved ? clip->AsClip() : nullptr;
    if (KVRenderActionObject* root = timeline ? timeline->GetRootClip() : nullptr)
        return root;
    return clip;
}
