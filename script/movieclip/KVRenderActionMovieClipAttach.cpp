// KVRenderActionMovieClip: what the application places and finds in clips from outside scripts.
#include "player/core/KVRenderer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

KVRenderActionMovieClip* KVRenderActionMovieClip::CallAttachMovie(KVRenderActionMovieClip& target,
                                                                  const KVString& linkage, const KVString& name,
                                                                  int32_t depth, KVRenderActionObject* initObject)
{
    KVRenderer* player = target.GetPlayer();
    if (!player)
        return nullptr;
    std::vector<KVRenderActionObject> arguments{KVRenderActionObject(linkage), KVRenderActionObject(name),
                                                KVRenderActionObject(depth)};
    if (initObject)
        arguments.push_back(KVRenderActionObject::Reference(initObject));
    KVRenderActionObject result;
    KVActionRef keep(&target);
    if (!player->GetRuntime().CallMethodByName(target, KVString(u"attachMovie"), arguments, &result))
        return nullptr;
    auto* made = dynamic_cast<KVRenderActionDisplayObject*>(result.Dereference());
    return made ? made->AsMovieClip() : nullptr;
}

KVRenderActionDisplayObject* KVRenderActionMovieClip::AttachCharacterById(int32_t characterId, int32_t depth)
{
    KVRenderDefinition* definition = m_dictionary ? m_dictionary->Lookup(characterId) : nullptr;
    const bool placeable = dynamic_cast<KVRenderSpriteDef*>(definition) || dynamic_cast<KVRenderShapeDef*>(definition) ||
                           dynamic_cast<KVRenderTextFieldDef*>(definition) ||
                           dynamic_cast<KVRenderVideoStreamDef*>(definition) ||
                           dynamic_cast<KVRenderBitmapDef*>(definition);
    if (!placeable)
        return nullptr;
    if (m_children.FindDepth(depth))
        RemoveChildAtDepth(depth, false, false);
    KVRenderPlaceObject placement(characterId, ToPlacementDepth(depth), KVRenderMatrix());
    placement.UpdateUnnamedFlag();
    KVRenderActionDisplayObject* made = PlaceCharacter(placement, true, nullptr);
    if (made)
        made->SetPropertyByIndex(7, KVRenderActionObject(true));
    return made;
}

KVRenderActionDisplayObject* KVRenderActionMovieClip::AttachCharacterByName(const KVString& exportName, int32_t depth)
{
    KVRenderDefinition* definition = m_dictionary ? m_dictionary->LookupName(exportName) : nullptr;
    if (!definition || depth == 0)
        return nullptr;
    return AttachCharacterById(definition->GetCharacterId(), depth);
}

KVRenderActionMovieClip* KVRenderActionMovieClip::FindClipByPath(const KVString& path)
{
    KVRenderActionObject* at = this;
    KVActionRef keep(this);
    int start = 0;
    while (at && start <= path.GetLength()) {
        const int dot = path.Find(u'.', start);
        const KVString step = path.Mid(start, (dot < 0 ? path.GetLength() : dot) - start);
        KVRenderActionObject value;
        if (step.IsEmpty() || !at->GetMember(step, value))
            return nullptr;
        at = value.Dereference();
        if (!at->IsHeap())
            return nullptr;
        if (dot < 0)
            break;
        start = dot + 1;
    }
    auto* object = dynamic_cast<KVRenderActionDisplayObject*>(at);
    return object ? object->AsMovieClip() : nullptr;
}
