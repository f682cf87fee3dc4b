// The asset model's inspection player: theme movie, placed actors, the actor object and the
// sequence callback that tells the analysis an action has ended.
#include "assets/design/KVAssetInspectionRenderer.h"

#include <vector>

#include "assets/design/KVOAssetDesignElement.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

// The clips placed by an inspection renderer carry this member so that ResetStage finds them.
constexpr const char16_t* kPlacedMark = u"__KVInspectionPlaced";

// __KVActor.prototype.KVSequenceCallback(id, marker): the action called with this marker has ended.
void SequenceCallback(KVRenderActionContext& context, int count)
{
    KVRenderActionObject first = context.PopArgument(count);
    KVRenderActionObject marker = context.PopArgument(count);
    context.PopArguments(count);
    (void)first;
    auto* renderer = dynamic_cast<KVAssetInspectionRenderer*>(&context.GetRuntime().GetHost());
    KVRenderActionObject* self = context.GetThis();
    if (!renderer || !self || !renderer->GetDescribedElement())
        return;
    KVRenderActionObject* clip = self->Dereference();
    if (!clip || clip->GetType() != kActionMovieClip)
        return;
    KVRenderActionObject flag;
    if (!clip->GetMember(KVString(u"KVDesignElementAsset"), flag) || flag.IsUndefined())
        return;
    const KVRenderActionObject& kept = renderer->GetMarker();
    if (kept.IsUndefined() || StrictEquals(*marker.Dereference(), *kept.Dereference()))
        renderer->GetDescribedElement()->SetActionFinished(true);
}

} // namespace

KVAssetInspectionRenderer::KVAssetInspectionRenderer() : KVRenderer(0)
{
    GetRuntime().SetScriptTimeout(kScriptTimeout);
    InstallActorObject();
}

KVAssetInspectionRenderer::~KVAssetInspectionRenderer()
{
    m_actor = nullptr;
}

void KVAssetInspectionRenderer::InstallActorObject()
{
    KVActionRuntime& runtime = GetRuntime();
    KVActionRef prototype = runtime.NewObject();
    prototype->SetMember(KVString(u"KVSequenceCallback"), KVRenderActionObject().SetNative(&SequenceCallback), 0);
    m_actor = runtime.NewObject();
    m_actor->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype.get()), 0);
    runtime.GetGlobal()->SetMember(KVString(kActorObjectName), KVRenderActionObject::Reference(m_actor.get()), 0);
}

bool KVAssetInspectionRenderer::LoadThemeMovie(KVRenderDictionary* dictionary, uint32_t frameRate)
{
    (void)frameRate;
    ResetStage();
    m_theme.reset(dictionary);
    // A dictionary without a movie has nothing to play (and the player would give it a root).
    if (!dictionary || !dictionary->GetRoot())
        return false;
    KVRenderActionMovieClip* root = LoadDictionary(dictionary, 0);
    if (!root)
        return false;
    StepFrame();
    return true;
}

void KVAssetInspectionRenderer::RecreatePresentationClip()
{
    KVRef<KVRenderDictionary> theme = m_theme;
    if (theme)
        LoadThemeMovie(theme.get(), GetFrameRate());
}

void KVAssetInspectionRenderer::ResetStage()
{
    KVRenderActionMovieClip* root = GetLevelClip(0);
    if (root) {
        for (auto& child : root->GetChildren().InDepthOrder())
            if (child->HasMember(KVString(kPlacedMark)))
                KVRenderActionMovieClip::RemoveByScript(*child);
    }
    m_nextDepth = 1;
    StopAllSounds();
}

KVRenderActionMovieClip* KVAssetInspectionRenderer::PlaceDefinition(const KVString& exportName, KVRenderActionObject* init)
{
    KVRenderActionMovieClip* root = GetLevelClip(0);
    KVRenderDictionary* dictionary = m_theme.get();
    if (!root || !dictionary)
        return nullptr;
    KVRenderDefinition* definition = dictionary->LookupName(exportName);
    if (!definition)
        return nullptr;
    KVString name;
    name.Format(u"__KVInspected%d", m_nextDepth);
    KVRenderPlaceObject placement(definition->GetCharacterId(),
                                  KVRenderActionDisplayObject::ToPlacementDepth(m_nextDepth), KVRenderMatrix());
    placement.m_flags |= KVRenderPlaceObject::kHasName;
    placement.m_instanceName = name;
    placement.UpdateUnnamedFlag();
    KVRenderActionDisplayObject* made = root->PlaceCharacter(placement, true, init);
    KVRenderActionMovieClip* clip = made ? made->AsMovieClip() : nullptr;
    if (!clip) {
        if (made)
            made->RemoveFromStage(false, false);
        return nullptr;
    }
    ++m_nextDepth;
    clip->KVRenderActionObject::SetMember(KVString(kPlacedMark), KVRenderActionObject(true), kMemberHidden);
    return clip;
}

KVRect KVAssetInspectionRenderer::Tick(uint64_t now, bool draw)
{
    KVRect dirty = KVRenderer::Tick(now, draw);
    if (m_soundMuted)
        StopAllSounds();
    return dirty;
}

KVRect KVAssetInspectionRenderer::GetStageBounds(KVRenderActionMovieClip* clip)
{
    return clip ? clip->GetBoundsThrough(clip->GetWorldMatrix()) : KVRect();
}
