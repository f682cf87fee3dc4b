// The actor and presentation natives of the presentation player.
#include "presentation/player/KVActorNatives.h"

#include "presentation/extensions/KVExtensionSupport.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVActionConversions.h"

namespace {

using KVActorScript::AsMovieClip;

KVPresentationRenderer* RendererOf(KVRenderActionContext& context)
{
    return dynamic_cast<KVPresentationRenderer*>(&context.GetRuntime().GetHost());
}

KVRenderActionMovieClip* ThisClip(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThis();
    return self ? AsMovieClip(KVRenderActionObject::Reference(self)) : nullptr;
}

// Pops `wanted` arguments (undefined where missing) and drops the rest.
std::vector<KVRenderActionObject> Arguments(KVRenderActionContext& context, int argumentCount, int wanted)
{
    std::vector<KVRenderActionObject> arguments;
    for (int i = 0; i < wanted; ++i)
        arguments.push_back(context.PopArgument(argumentCount));
    context.PopArguments(argumentCount);
    return arguments;
}

// A script number stored as an integer: truncated toward zero, anything outside 32 bits (NaN and
// the infinities included) giving INT32_MIN.
int32_t ScriptInteger(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return TruncateToInt32(context.ToNumber(value));
}

void DropArguments(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

void AddActorInterval(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 2);
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVPresentationRenderer* renderer = RendererOf(context);
    if (!clip || !renderer)
        return;
    KVActionRef hold(clip);
    renderer->RunAddActorInterval(clip, a[0], context.ToBoolean(a[1]));
    KVRenderActionObject id;
    if (clip->GetMember(KVString(u"mSequenceIntervalID"), id)) {
        renderer->CancelIntervalById(ScriptInteger(context, id));
        clip->SetMember(KVString(u"mSequenceIntervalID"), KVRenderActionObject(-1));
    }
}

void ExecuteAddActor(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionMovieClip* clip = ThisClip(context);
    if (KVPresentationRenderer* renderer = clip ? RendererOf(context) : nullptr)
        renderer->ExecuteAddActor(clip);
}

void SetTextProperties(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 2);
    KVRenderActionMovieClip* clip = ThisClip(context);
    auto* field = dynamic_cast<KVRenderActionTextField*>(const_cast<KVRenderActionObject*>(a[0].Dereference()));
    KVPresentationRenderer* renderer = RendererOf(context);
    if (!clip || !field || !renderer)
        return;
    renderer->SetTextProperties(*field, a[1]);
}

void TransformActor(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 2);
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVPresentationRenderer* renderer = RendererOf(context);
    if (clip && renderer)
        renderer->GetTransforms().Start(*renderer, *clip, a[0], context.ToBoolean(a[1]));
}

void TransformActorLoop(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 1);
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVPresentationRenderer* renderer = RendererOf(context);
    if (!clip || !renderer)
        return;
    const KVRenderActionObject* name = a[0].Dereference();
    renderer->GetTransforms().Step(*renderer, *clip, name && name->IsString() ? name->ToString(8) : KVString());
}

void TransformActorStop(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVPresentationRenderer* renderer = RendererOf(context);
    if (clip && renderer)
        renderer->GetTransforms().Stop(*renderer, *clip, KVString());
}

void CallSequenceCallback(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 1);
    KVRenderActionMovieClip* clip = ThisClip(context);
    if (!clip)
        return;
    KVRenderActionObject enabled;
    if (clip->GetMember(KVString(u"mDoSequenceCallback"), enabled) && !context.ToBoolean(enabled))
        return;
    KVRenderActionMovieClip* reporter = KVActorScript::ClipMember(*clip, KVString(u"mParentActor"));
    KVActorScript::NotifySequenceCallback(context.GetRuntime(), reporter ? *reporter : *clip, a[0]);
}

void SequenceCallback(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 2);
    KVPresentationRenderer* renderer = ThisClip(context) ? RendererOf(context) : nullptr;
    // An analysis takes the report from the presentation clip, or from an actor calling it on
    // itself.
    if (renderer && renderer->NotifySequenceObserver(AsMovieClip(a[0]) ? AsMovieClip(a[0]) : ThisClip(context), a[1]))
        return;
    if (KVRenderActionMovieClip* actor = renderer ? AsMovieClip(a[0]) : nullptr)
        renderer->OnSequenceCallback(actor, a[1]);
}

// x, y, rotation, scales and alpha through the display-object properties.
void Place(KVRenderActionMovieClip& clip, const double values[5], int32_t alpha)
{
    constexpr int32_t kIndices[5] = {0, 1, 10, 2, 3};
    for (int i = 0; i < 5; ++i)
        clip.SetPropertyByIndex(kIndices[i], KVRenderActionObject(values[i]));
    clip.SetPropertyByIndex(6, KVRenderActionObject(alpha));
}

void CreateActorInstance(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 10);
    KVPresentationRenderer* renderer = ThisClip(context) ? RendererOf(context) : nullptr;
    KVRenderActionMovieClip* parent = AsMovieClip(a[1]);
    if (!renderer || !parent)
        return;
    const KVString linkage = context.ToString(a[0]);
    const int32_t number = a[2].AsInteger(context.GetVersion());
    const int32_t depth = ScriptInteger(context, a[3]);
    KVString name;
    name.Format(u"KVA%d", number);
    KVRenderActionObject result;
    KVRenderActionMovieClip* clip = renderer->AttachMovieTo(parent, linkage, name, depth, &result);
    if (clip) {
        clip->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
        clip->SetMember(KVString(u"mUniqueInstanceID"), KVRenderActionObject(number));
        const double values[5] = {context.ToNumber(a[4]), context.ToNumber(a[5]), context.ToNumber(a[6]),
                                  context.ToNumber(a[7]), context.ToNumber(a[8])};
        Place(*clip, values, a[9].AsInteger(context.GetVersion()));
    }
    if (!result.IsUndefined())
        context.GetStack().PushValue(result);
}

void CreateSoundActorInstance(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> a = Arguments(context, argumentCount, 8);
    KVPresentationRenderer* renderer = ThisClip(context) ? RendererOf(context) : nullptr;
    if (!renderer || !renderer->GetPresentationClip())
        return;
    const int32_t number = a[1].AsInteger(context.GetVersion());
    KVString name;
    name.Format(u"KVSA%d", number);
    KVRenderActionObject result;
    KVRenderActionMovieClip* clip = renderer->AttachMovieTo(renderer->GetPresentationClip(), context.ToString(a[0]),
                                                            name, ScriptInteger(context, a[2]), &result);
    if (clip) {
        clip->SetMember(KVString(u"KVSoundActor"), KVRenderActionObject(true));
        clip->SetMember(KVString(u"mUniqueInstanceID"), KVRenderActionObject(number));
        const double values[5] = {context.ToNumber(a[3]), context.ToNumber(a[4]), context.ToNumber(a[5]),
                                  context.ToNumber(a[6]), context.ToNumber(a[7])};
        // A sound actor is always half transparent.
        Place(*clip, values, 50);
    }
    if (!result.IsUndefined())
        context.GetStack().PushValue(result);
}

void IsEditing(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVPresentationRenderer* renderer = RendererOf(context);
    context.GetStack().PushValue(KVRenderActionObject(!renderer || renderer->IsEditingPresentation()));
}

void IsPlaying(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVPresentationRenderer* renderer = RendererOf(context);
    context.GetStack().PushValue(KVRenderActionObject(!renderer || renderer->IsPlayingPresentation()));
}

void IgnoreMouseClick(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVPresentationRenderer* renderer = RendererOf(context))
        renderer->IgnoreMouseClick();
}

void ConstructActor(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionMovieClip* clip = ThisClip(context);
    if (!clip)
        return;
    clip->SetMember(KVString(u"mSequenceIntervalID"), KVRenderActionObject(-1));
    clip->SetMember(KVString(u"mSequenceActionVariables"), KVRenderActionObject::Null());
    clip->SetMember(KVString(u"mSequenceActionName"), KVRenderActionObject(KVString()));
    clip->SetMember(KVString(u"mParentActor"), KVRenderActionObject::Null());
    clip->SetMember(KVString(u"mDoSequenceCallback"), KVRenderActionObject(true));
    if (KVPresentationRenderer* renderer = RendererOf(context))
        renderer->ExecuteAddActor(clip);
}

constexpr uint16_t kActorFlags = 3;
constexpr uint16_t kPresentationFlags = 1;

constexpr KVActionMethodEntry kActorMethods[] = {
    {u"KVAddActorInterval", AddActorInterval, kActorFlags},
    {u"KVExecuteAddActor", ExecuteAddActor, kActorFlags},
    {u"KVSetTextProperties", SetTextProperties, kActorFlags},
    {u"KVTransformActor", TransformActor, kActorFlags},
    {u"KVTransformActorLoop", TransformActorLoop, kActorFlags},
    {u"KVTransformActorStop", TransformActorStop, kActorFlags},
    {u"KVCallSequenceCallback", CallSequenceCallback, kActorFlags},
};

constexpr KVActionMethodEntry kPresentationMethods[] = {
    {u"KVSequenceCallback", SequenceCallback, kPresentationFlags},
    {u"KVCreateActorInstance", CreateActorInstance, kPresentationFlags},
    {u"KVCreateSoundActorInstance", CreateSoundActorInstance, kPresentationFlags},
    {u"KVFindActionVariables", DropArguments, kPresentationFlags},
    {u"IsEditingPresentation", IsEditing, kPresentationFlags},
    {u"IsPlayingPresentation", IsPlaying, kPresentationFlags},
    {u"KVIgnoreMouseClick", IgnoreMouseClick, kPresentationFlags},
};

} // namespace

namespace KVActorNatives {

void RegisterActorMethods(KVRenderActionObject& prototype)
{
    InstallMethods(prototype, kActorMethods);
}

void RegisterPresentationMethods(KVRenderActionObject& prototype)
{
    InstallMethods(prototype, kPresentationMethods);
}

void DefineActorClasses(KVActionRuntime& runtime)
{
    KVRenderActionObject* movieClip = runtime.GetClassPrototype(KVString(u"MovieClip"));
    const struct {
        const char16_t* name;
        KVActionNative constructor;
    } classes[] = {{u"__KVMovieClip", DropArguments}, {u"__KVActor", ConstructActor}};
    for (const auto& c : classes) {
        KVActionRef prototype = runtime.NewObject();
        if (movieClip)
            prototype->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(movieClip), kMemberBuiltIn);
        RegisterActorMethods(*prototype);
        KVRenderActionObject* made = DefineGlobalClass(runtime, c.name, c.constructor, *prototype);
        // Some themes give their classes the actor class itself as prototype: it inherits the
        // actor prototype so that they reach the natives too.
        if (made)
            made->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype.get()), kMemberBuiltIn);
    }
}

} // namespace KVActorNatives
