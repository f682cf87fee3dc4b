// KVRenderSpriteDef: the init action and the DoInitAction tags of the "__Packages." class machinery.
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderVideoFrame.h"

void KVRenderSpriteDef::SetInitAction(KVRenderDoInitAction* tag)
{
    if (tag == m_initAction.get())
        return;
    RecordObjectChange(m_initAction.get(), kKVSpriteInitActionChanged, nullptr, true);
    m_initAction.reset(tag);
    const KVString prefix(KVRenderDoInitAction::kPackagesPrefix);
    if (tag && GetClassName().Find(prefix) >= 0)
        tag->SetDefinedClassName(GetClassName().Mid(prefix.GetLength()));
    NotifyChange(kKVSpriteInitActionChanged, KVChangeArgOf(tag));
}

KVRenderDoInitAction* KVRenderSpriteDef::FindInitAction() const
{
    if (m_initAction)
        return m_initAction.get();
    KVRenderFrame* first = GetFrame(0);
    if (!first)
        return nullptr;
    KVPOSITION pos = first->GetTags().GetHeadPosition();
    while (pos) {
        if (auto* init = dynamic_cast<KVRenderDoInitAction*>(first->GetTags().GetNext(pos)))
            return init;
    }
    return nullptr;
}

bool KVRenderSpriteDef::IsPackageClass() const
{
    return !GetClassName().IsEmpty() && GetClassName().Find(KVRenderDoInitAction::kOwnPackagesPrefix) >= 0;
}

bool KVRenderSpriteDef::InsertInitActionInto(KVRenderSpriteDef* other)
{
    if (!m_initAction)
        return true;
    KVRenderFrame* target = other->GetFrame(0);
    if (!target)
        return false;
    target->InsertInitAction(m_initAction.get());
    return true;
}

bool KVRenderSpriteDef::TakeInitActions(KVRenderSpriteDef* other, KVRenderDictionary* dictionary,
                                        bool takePackageActions, bool onlyMarked)
{
    KVRenderFrame* mine = GetFrame(0);
    KVRenderFrame* theirs = other ? other->GetFrame(0) : nullptr;
    if (!mine || !theirs)
        return false;
    KVUndoObjectUndoList& tags = theirs->GetTags();
    KVPOSITION pos = tags.GetHeadPosition();
    while (pos) {
        KVPOSITION at = pos;
        auto* init = dynamic_cast<KVRenderDoInitAction*>(tags.GetNext(pos));
        if (!init)
            continue;
        if (!takePackageActions && init->IsPackageInitAction(dictionary))
            continue;
        if (onlyMarked && !init->IsTargetRangeMarked(dictionary))
            continue;
        KVRef<KVRenderDoInitAction> hold(init);
        tags.RemoveAt(at);
        mine->InsertInitAction(init);
    }
    return true;
}

void KVRenderSpriteDef::RemoveInitActionsIf(const std::function<bool(KVRenderDoInitAction*)>& predicate)
{
    for (auto& frame : m_frames) {
        KVUndoObjectUndoList& tags = frame->GetTags();
        KVPOSITION pos = tags.GetHeadPosition();
        while (pos) {
            KVPOSITION at = pos;
            auto* init = dynamic_cast<KVRenderDoInitAction*>(tags.GetNext(pos));
            if (init && predicate(init))
                tags.RemoveAt(at);
        }
    }
}

void KVRenderSpriteDef::RemoveInitActionsFor(int32_t spriteId)
{
    RemoveInitActionsIf([spriteId](KVRenderDoInitAction* init) { return init->GetSpriteId() == spriteId; });
}

void KVRenderSpriteDef::RemovePackageInitActions(KVRenderDictionary* dictionary)
{
    RemoveInitActionsIf([dictionary](KVRenderDoInitAction* init) { return init->IsPackageInitAction(dictionary); });
}

void KVRenderSpriteDef::RemoveOwnerReferences(int32_t ownerTag)
{
    KVRenderDictionary* dictionary = GetDictionary();
    if (!GetClassName().IsEmpty() && dictionary) {
        KVString name = KVString(KVRenderDoInitAction::kPackagesPrefix) + GetClassName();
        int32_t id = 0;
        if (dictionary->LookupNameId(name, id))
            dictionary->RemoveName(name);
    }
    RemoveInitActionsIf([dictionary, ownerTag](KVRenderDoInitAction* init) {
        KVRenderDefinition* target = dictionary ? dictionary->Lookup(init->GetSpriteId()) : nullptr;
        return target && target->GetOwnerTag() == ownerTag;
    });
}

void KVRenderSpriteDef::LinkTag(KVRenderControlTag* tag, KVRenderDictionary* dictionary)
{
    if (auto* init = dynamic_cast<KVRenderDoInitAction*>(tag)) {
        if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(init->GetSpriteId())))
            sprite->SetInitAction(init);
    } else if (auto* videoFrame = dynamic_cast<KVRenderVideoFrame*>(tag)) {
        LinkVideoFrame(videoFrame, dictionary);
    }
}

void KVRenderSpriteDef::RelinkFrameTags(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return;
    for (auto& frame : m_frames) {
        KVPOSITION pos = frame->GetTags().GetHeadPosition();
        while (pos)
            LinkTag(static_cast<KVRenderControlTag*>(frame->GetTags().GetNext(pos)), dictionary);
    }
}
