// The Button class: the global constructor and the prototype that placed buttons inherit.
#include "player/core/KVRenderer.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/button/KVRenderActionButton.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

constexpr uint16_t kButtonMethodFlags = kMemberHidden;

// Button.prototype.getDepth: the depth of any display object it is applied to (clips and text
// fields too), as MovieClip's getDepth answers.
void ButtonGetDepth(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    auto* object = dynamic_cast<KVRenderActionDisplayObject*>(context.GetThis() ? context.GetThis()->Dereference() : nullptr);
    if (object)
        context.GetStack().PushInteger(KVRenderActionMovieClip::ScriptDepthOf(*object));
    else
        context.GetStack().Push();
}

constexpr KVActionMethodEntry kButtonMethods[] = {
    {u"getDepth", ButtonGetDepth, static_cast<uint16_t>(kButtonMethodFlags | kMemberVersion6)},
};

// new Button(): an object that is on no stage.
void ButtonConstruct(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
}

} // namespace

void InstallButtonClass(KVRenderer& player)
{
    KVActionRuntime& runtime = player.GetRuntime();
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kButtonMethods);
    // Instances answer to the pointer and show the hand cursor until a script says otherwise.
    prototype->SetMember(KVString(u"enabled"), KVRenderActionObject(true), kMemberHidden);
    prototype->SetMember(KVString(u"useHandCursor"), KVRenderActionObject(true), kMemberHidden);
    DefineGlobalClass(runtime, u"Button", ButtonConstruct, *prototype);
    runtime.SetTypePrototype(kActionButton, prototype.get());
}
