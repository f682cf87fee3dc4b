// Pointer targeting: the player's pointer modes decide which objects answer the pointer.
#include "script/button/KVMouseTarget.h"

#include "player/core/KVRenderer.h"
#include "script/button/KVRenderActionButton.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDefinition.h"

namespace {

bool HasMemberDeep(KVRenderActionDisplayObject& object, const char16_t* name)
{
    return object.FindMemberDeep(KVString(name)) != nullptr;
}

// Some object at or above this one is a design element.
bool InsideDesignElement(KVRenderActionDisplayObject& object)
{
    for (KVRenderActionDisplayObject* up = &object; up; up = up->GetParent())
        if (HasMemberDeep(*up, u"KVDesignElement"))
            return true;
    return false;
}

} // namespace

bool IsVisibleInChain(const KVRenderActionDisplayObject& object)
{
    for (const KVRenderActionDisplayObject* up = &object; up; up = up->GetParent())
        if (!up->IsVisible())
            return false;
    return true;
}

KVRenderActionDisplayObject* FindActorBelow(KVRenderActionDisplayObject& object, KVRenderActionDisplayObject** actor)
{
    if (actor)
        *actor = nullptr;
    KVRenderActionDisplayObject* below = nullptr;
    for (KVRenderActionDisplayObject* up = &object; up; up = up->GetParent()) {
        if (below && HasMemberDeep(*up, u"KVActor")) {
            if (actor)
                *actor = up;
            return below;
        }
        // An auto-named object cannot stand for an actor's content: the search starts over above it.
        below = up->HasDisplayFlag(KVRenderActionDisplayObject::kAutoNamed) ? nullptr : up;
    }
    return nullptr;
}

bool IsPointerEnabled(KVRenderActionDisplayObject& object)
{
    KVRenderActionObject enabled;
    // A button reads its own member even when it has no script of its own.
    auto* button = dynamic_cast<KVRenderActionButton*>(&object);
    const bool found = button ? button->KVRenderActionDisplayObject::GetMember(KVString(u"enabled"), enabled)
                              : object.GetMember(KVString(u"enabled"), enabled);
    if (!found)
        return true;
    const KVRenderActionObject* value = enabled.Dereference();
    KVRenderer* player = object.GetPlayer();
    const int version = player ? player->GetMovieVersion(object.GetDictionary()) : 8;
    return value->IsUndefined() || value->ToBoolean(version);
}

bool IsMouseTarget(KVRenderActionDisplayObject& object)
{
    KVRenderer* player = object.GetPlayer();
    const uint32_t modes = player ? player->GetFlags() : 0;
    auto* button = dynamic_cast<KVRenderActionButton*>(&object);
    KVRenderActionMovieClip* clip = object.AsMovieClip();
    if (!button && !clip)
        return (modes & KVRenderer::kMouseAllObjects) && IsVisibleInChain(object);
    if ((modes & KVRenderer::kMouseDesignElements) && !(IsVisibleInChain(object) && InsideDesignElement(object)))
        return false;
    if (modes & KVRenderer::kMouseActors) {
        KVRenderDefinition* definition = object.GetDefinition();
        return IsVisibleInChain(object) && !(definition && definition->GetExportName().IsEmpty()) &&
               FindActorBelow(object, nullptr) != nullptr;
    }
    if (modes & KVRenderer::kMouseAllObjects)
        return IsVisibleInChain(object);
    // A disabled button lets the pointer through.
    if (button)
        return button->IsEnabled();
    return clip->HasButtonHandlers();
}

KVRenderActionDisplayObject* FindMouseTarget(KVRenderActionDisplayObject* hit)
{
    for (KVRenderActionDisplayObject* up = hit; up; up = up->GetParent())
        if (IsMouseTarget(*up))
            return up;
    return nullptr;
}
