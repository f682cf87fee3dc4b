// Calls between the player and theme script.
#include "presentation/player/KVActorScript.h"

#include "player/display/KVRenderActionDisplayObject.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDefinition.h"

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

KVRenderActionObject MakeAnalysisMarker(KVActionRuntime& runtime, const KVString& action)
{
    KVActionRef marker = runtime.GetContext().BoxPrimitive(KVRenderActionObject(u"__KVAnalyzing__"));
    if (!marker)
        return KVRenderActionObject(u"__KVAnalyzing__");
    marker->SetMember(KVString(u"mActionID"), KVRenderActionObject(-1), 0);
    marker->SetMember(KVString(u"__KVActionName__"), KVRenderActionObject(action), 0);
    return KVRenderActionObject::Reference(marker.get());
}

KVRenderActionObject AnalyzeAction(KVActionRuntime& runtime, KVRenderActionMovieClip& clip, const KVString& action,
                                   bool jump)
{
    if (!IsFunctionMember(clip, action))
        return KVRenderActionObject();
    const KVRenderActionObject marker = MakeAnalysisMarker(runtime, action);
    KVRenderActionObject ignored;
    runtime.CallMethodByName(clip, action, {marker, KVRenderActionObject(jump)}, &ignored);
    return marker;
}

namespace {

// A clip the theme named: not auto-named by the player, and its symbol has a class name.
KVRenderActionMovieClip* AsNamedClip(KVRenderActionDisplayObject* object)
{
    KVRenderActionMovieClip* clip = object ? object->AsMovieClip() : nullptr;
    if (!clip || clip->HasDisplayFlag(KVRenderActionDisplayObject::kAutoNamed))
        return nullptr;
    const KVRenderDefinition* definition = clip->GetDefinition();
    return definition && !definition->GetClassName().IsEmpty() ? clip : nullptr;
}

} // namespace

KVRenderActionMovieClip* GetFirstNamedClip(KVRenderActionMovieClip& clip)
{
    for (const auto& child : clip.GetChildren().InDepthOrder())
        if (KVRenderActionMovieClip* named = AsNamedClip(child.get()))
            return GetFirstNamedClip(*named);
    return &clip;
}

KVRenderActionMovieClip* GetNextNamedClip(KVRenderActionMovieClip& root, KVRenderActionMovieClip* current)
{
    if (!current || current == &root)
        return nullptr;
    // The child of root that holds the current clip.
    KVRenderActionDisplayObject* holder = current;
    while (holder && holder->GetParent() != &root)
        holder = holder->GetParent();
    if (!holder)
        return nullptr;
    if (holder != current)
        if (KVRenderActionMovieClip* inner = holder->AsMovieClip())
            if (KVRenderActionMovieClip* next = GetNextNamedClip(*inner, current))
                return next;
    bool after = false;
    for (const auto& child : root.GetChildren().InDepthOrder()) {
        if (child.get() == holder) {
            after = true;
            continue;
        }
        if (after)
            if (KVRenderActionMovieClip* named = AsNamedClip(child.get()))
                return GetFirstNamedClip(*named);
    }
    return nullptr;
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
