// Calls between the player and theme script.
#include "presentation/player/KVActorScript.h"

#include "player/display/KVRenderActionDisplayObject.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace KVActorScript {

namespace {

bool IsFunctionMember(KVRenderActionObject& object, const KVString& name)
{
    KVRenderActionObject member;
    return object.GetMember(name, member) && member.Dereference() && member.Dereference()->IsFunction();
}

} // namespace

bool CallIfFunction(KVActionRuntime& runtime, KVRenderActionObject& object, const char16_t* name)
{
    const KVString method(name);
    if (!IsFunctionMember(object, method))
        return false;
    KVRenderActionObject ignored;
    return runtime.CallMethodByName(object, method, {}, &ignored);
}

bool CallMethod(KVActionRuntime& runtime, KVRenderActionObject& object, const KVString& name,
                const KVRenderActionObject& argument, bool flag, KVRenderActionObject* result)
{
    if (!IsFunctionMember(object, name))
        return false;
    KVRenderActionObject ignored;
    return runtime.CallMethodByName(object, name, {argument, KVRenderActionObject(flag)}, result ? result : &ignored);
}

void SetMethodInterval(KVActionRuntime& runtime, KVRenderActionObject& object, const char16_t* method, double period,
                       const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject& id)
{
    std::vector<KVRenderActionObject> call = {KVRenderActionObject::Reference(&object),
                                              KVRenderActionObject(method), KVRenderActionObject(period)};
    call.insert(call.end(), arguments.begin(), arguments.end());
    if (KVRenderActionObject* global = runtime.GetGlobal())
        runtime.CallMethodByName(*global, KVString(u"setInterval"), call, &id);
}

void NotifySequenceCallback(KVActionRuntime& runtime, KVRenderActionMovieClip& clip,
                            const KVRenderActionObject& variables)
{
    KVRenderActionDisplayObject* root = clip.GetLevelRoot();
    if (!root)
        return;
    KVRenderActionObject stage;
    if (!root->GetMember(KVString(u"mPresentationMovieClip"), stage) || !stage.Dereference())
        return;
    KVRenderActionObject ignored;
    runtime.CallMethodByName(*stage.Dereference(), KVString(u"KVSequenceCallback"),
                             {KVRenderActionObject::Reference(&clip), variables}, &ignored);
}

KVRenderActionObject AnalyzeAction(KVActionRuntime& runtime, KVRenderActionMovieClip& clip, const KVString& action,
                                   bool jump)
{
    if (!IsFunctionMember(clip, action))
        return KVRenderActionObject();
    // The marker text: themes compare their variables argument with it.
    KVRenderActionObject value = KVRenderActionObject(u"__KVAnalyzing__");
    KVRenderActionObject ignored;
    runtime.CallMethodByName(clip, action, {value, KVRenderActionObject(jump)}, &ignored);
    return value;
}

KVRenderActionMovieClip* AsMovieClip(const KVRenderActionObject& value)
{
    const KVRenderActionObject* target = value.Dereference();
    auto* object = const_cast<KVRenderActionObject*>(target);
    auto* display = dynamic_cast<KVRenderActionDisplayObject*>(object);
    return display ? display->AsMovieClip() : nullptr;
}

KVRenderActionMovieClip* ClipMember(KVRenderActionObject& object, const KVString& name)
{
    KVRenderActionObject member;
    if (!object.GetMember(name, member))
        return nullptr;
    return AsMovieClip(member);
}

} // namespace KVActorScript
