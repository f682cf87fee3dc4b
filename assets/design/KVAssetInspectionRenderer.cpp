// The asset model's inspection player: theme movie, placed actors, the actor object and the
// sequence callback that tells the analysis an action has ended.
#include "assets/design/KVAssetInspectionRenderer.h"

#include <algorithm>

#include <vector>

#include "assets/design/KVOAssetDesignElement.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "script/builtins/KVActionClassTable.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

// The clips placed by an inspection renderer carry this member so that ResetStage finds them.
constexpr const char16_t* kPlacedMark = u"__KVInspectionPlaced";

// The action whose variables are this marker has ended, as the actor clip reports it.
void ReportActionEnded(KVRenderActionContext& context, KVRenderActionObject* clip, const KVRenderActionObject& marker)
{
    auto* renderer = dynamic_cast<KVAssetInspectionRenderer*>(&context.GetRuntime().GetHost());
    if (!renderer || !clip || !renderer->GetDescribedElement() || clip->GetType() != kActionMovieClip)
        return;
    KVRenderActionObject flag;
    if (!clip->GetMember(KVString(u"KVDesignElementAsset"), flag) || flag.IsUndefined())
        return;
    const KVRenderActionObject& kept = renderer->GetMarker();
    if (kept.IsUndefined() || StrictEquals(*marker.Dereference(), *kept.Dereference()))
        renderer->GetDescribedElement()->SetActionFinished(true);
}

// __KVActor.prototype.KVSequenceCallback(id, marker): the action called with this marker has ended.
void SequenceCallback(KVRenderActionContext& context, int count)
{
    context.PopArgument(count);
    KVRenderActionObject marker = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionObject* self = context.GetThis();
    ReportActionEnded(context, self ? self->Dereference() : nullptr, marker);
}

// __KVActor.prototype.KVCallSequenceCallback(variables): the actor method themes call when a
// sequence ends; a part of an actor reports through its parent actor, and an actor whose
// mDoSequenceCallback is false reports nothing.
void CallSequenceCallback(KVRenderActionContext& context, int count)
{
    KVRenderActionObject variables = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionObject* self = context.GetThis();
    KVRenderActionObject* clip = self ? self->Dereference() : nullptr;
    if (!clip)
        return;
    KVRenderActionObject value;
    if (clip->GetMember(KVString(u"mDoSequenceCallback"), value) && !value.IsUndefined() && !context.ToBoolean(value))
        return;
    if (clip->GetMember(KVString(u"mParentActor"), value) && value.Dereference() &&
        value.Dereference()->GetType() == kActionMovieClip)
        clip = value.Dereference();
    ReportActionEnded(context, clip, variables);
}

// new __KVActor(): nothing of its own; the clip is made by the player.
void ConstructActor(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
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
    // __KVActor is a class whose prototype inherits MovieClip's and carries the callbacks, so that
    // theme classes extending it reach them. The class object itself also inherits that
    // prototype, for themes that use it as their classes' prototype.
    KVActionRuntime& runtime = GetRuntime();
    KVActionRef prototype = runtime.NewObject();
    if (KVRenderActionObject* movieClip = runtime.GetClassPrototype(KVString(u"MovieClip")))
        prototype->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(movieClip), kMemberBuiltIn);
    prototype->SetMember(KVString(u"KVSequenceCallback"), KVRenderActionObject().SetNative(&SequenceCallback), 0);
    prototype->SetMember(KVString(u"KVCallSequenceCallback"), KVRenderActionObject().SetNative(&CallSequenceCallback),
                         0);
    m_actor = KVActionRef(DefineGlobalClass(runtime, kActorObjectName, &ConstructActor, *prototype));
    if (m_actor)
        m_actor->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype.get()), kMemberBuiltIn);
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

KVRenderActionMovieClip* KVAssetInspectionRenderer::PlaceDefinition(const KVString& exportName, KVRenderActionObject* init,
                                                                    const KVRenderMatrix& matrix)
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
                                  KVRenderActionDisplayObject::ToPlacementDepth(m_nextDepth), matrix);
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

namespace {

// A 16.16 scale factor of a ratio, kept positive.
int32_t Fixed(double ratio)
{
    return static_cast<int32_t>(std::max(ratio, 0.0) * 65536.0);
}

} // namespace

KVRenderActionMovieClip* KVAssetInspectionRenderer::PlaceDefinitionAt(const KVString& exportName, const KVPoint* centre,
                                                                      double xScale, double yScale,
                                                                      KVRenderActionObject* init)
{
    const KVRect stage = GetFrameRect();
    const int32_t cx = centre ? centre->x * 20 : (stage.left + stage.right) / 2;
    const int32_t cy = centre ? centre->y * 20 : (stage.top + stage.bottom) / 2;
    KVRenderActionMovieClip* clip = PlaceDefinition(exportName, init);
    if (!clip)
        return nullptr;
    double sx = xScale / 100.0;
    double sy = yScale / 100.0;
    const KVRect bounds = GetStageBounds(clip);
    const bool unset = bounds.left == kKVRectUnset;
    const double width = unset ? 0.0 : double(bounds.right - bounds.left) * sx;
    const double height = unset ? 0.0 : double(bounds.bottom - bounds.top) * sy;
    const double stageWidth = stage.right - stage.left;
    const double stageHeight = stage.bottom - stage.top;
    if (width > 0 && height > 0 && (width > stageWidth || height > stageHeight)) {
        const double shrink = std::min(stageWidth / width, stageHeight / height);
        sx *= shrink;
        sy *= shrink;
    }
    const double midX = (bounds.left == kKVRectUnset) ? 0.0 : (bounds.left + bounds.right) / 2.0;
    const double midY = (bounds.left == kKVRectUnset) ? 0.0 : (bounds.top + bounds.bottom) / 2.0;
    clip->SetMatrix(KVRenderMatrix(Fixed(sx), 0, 0, Fixed(sy), cx - static_cast<int32_t>(midX * sx),
                                   cy - static_cast<int32_t>(midY * sy)));
    return clip;
}

KVRenderActionMovieClip* KVAssetInspectionRenderer::PlaceDefinitionObject(const KVString& exportName, bool fit)
{
    if (!fit)
        return PlaceDefinition(exportName);
    KVRenderActionMovieClip* clip = PlaceDefinition(exportName);
    if (!clip)
        return nullptr;
    const KVRect stage = GetFrameRect();
    const KVRect bounds = GetStageBounds(clip);
    if ((bounds.left == kKVRectUnset) || bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return clip;
    const double scale = std::min(double(stage.right - stage.left) / (bounds.right - bounds.left),
                                  double(stage.bottom - stage.top) / (bounds.bottom - bounds.top));
    const double midX = (bounds.left + bounds.right) / 2.0;
    const double midY = (bounds.top + bounds.bottom) / 2.0;
    clip->SetMatrix(KVRenderMatrix(Fixed(scale), 0, 0, Fixed(scale),
                                   (stage.left + stage.right) / 2 - static_cast<int32_t>(midX * scale),
                                   (stage.top + stage.bottom) / 2 - static_cast<int32_t>(midY * scale)));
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
