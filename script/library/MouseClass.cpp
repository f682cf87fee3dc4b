// The Mouse object: listeners of pointer events, and hide and show through the host.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionPlayerServices.h"
#include "script/library/KVRenderActionMouse.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void MouseHide(KVRenderActionContext& context, int argumentCount);
void MouseShow(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMouseMethods[] = {
    {u"addListener", KVRenderActionListenerObject::AddListenerNative, kMemberBuiltIn},
    {u"removeListener", KVRenderActionListenerObject::RemoveListenerNative, kMemberBuiltIn},
    {u"broadcastMessage", AsBroadcasterBroadcastMessage, kMemberBuiltIn},
    {u"hide", MouseHide, kMemberBuiltIn},
    {u"show", MouseShow, kMemberBuiltIn},
};

// 1 when the pointer was hidden before the call, else 0, whatever the call's this.
void SetPointer(KVRenderActionContext& context, int argumentCount, bool show)
{
    context.PopArguments(argumentCount);
    KVRenderActionMouse* mouse = KVRenderActionMouse::Find(context.GetRuntime());
    const bool wasHidden = mouse && mouse->SetPointerShown(context.GetRuntime(), show);
    context.GetStack().PushInteger(wasHidden ? 1 : 0);
}

// Mouse.hide
void MouseHide(KVRenderActionContext& context, int argumentCount)
{
    SetPointer(context, argumentCount, false);
}

// Mouse.show
void MouseShow(KVRenderActionContext& context, int argumentCount)
{
    SetPointer(context, argumentCount, true);
}

} // namespace

KVRenderActionMouse* KVRenderActionMouse::Find(KVActionRuntime& runtime)
{
    KVRenderActionVariable* member = runtime.FindSharedGlobal(KVString(u"Mouse"));
    auto* found = member ? dynamic_cast<KVRenderActionMouse*>(member->GetValue().Dereference()) : nullptr;
    return found ? static_cast<KVRenderActionMouse*>(found->StateHolder()) : nullptr;
}

void KVRenderActionMouse::BroadcastEvent(int eventKind)
{
    static constexpr const char16_t* kNames[] = {u"onMouseMove", u"onMouseDown", u"onMouseUp"};
    if (eventKind >= 3 && eventKind <= 5)
        Broadcast(KVString(kNames[eventKind - 3]));
}

bool KVRenderActionMouse::SetPointerShown(KVActionRuntime& runtime, bool show)
{
    const bool wasHidden = m_pointerHidden;
    m_pointerHidden = !show;
    bool answer = true;
    GetPlayerServices(runtime).SetPointerVisible(show, answer);
    return wasHidden;
}

void InstallMouseClass(KVActionRuntime& runtime)
{
    KVActionRef mouse = runtime.Create<KVRenderActionMouse>();
    static_cast<KVRenderActionMouse*>(mouse.get())->ExposeListeners();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        mouse->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    InstallMethods(*mouse, kMouseMethods);
    runtime.GetGlobal()->SetMember(KVString(u"Mouse"), KVRenderActionObject::Reference(mouse.get()),
                                   kMemberHidden | kMemberForce);
}
