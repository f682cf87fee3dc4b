// ASBroadcaster: initialize() turns an object into an event source with a listener list.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVListenerSearch.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"

namespace {

void BroadcasterInitialize(KVRenderActionContext& context, int argumentCount);
void BroadcasterAddListener(KVRenderActionContext& context, int argumentCount);
void BroadcasterRemoveListener(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kInitializeMethods[] = {
    {u"initialize", BroadcasterInitialize, kMemberBuiltIn},
};

constexpr KVActionMethodEntry kBroadcasterMethods[] = {
    {u"addListener", BroadcasterAddListener, kMemberBuiltIn},
    {u"removeListener", BroadcasterRemoveListener, kMemberBuiltIn},
    {u"broadcastMessage", AsBroadcasterBroadcastMessage, kMemberBuiltIn},
};

KVRenderActionArray* Listeners(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThis();
    if (!self)
        return nullptr;
    KVRenderActionObject list;
    if (!self->Dereference()->GetMember(KVString(u"_listeners"), list))
        return nullptr;
    return dynamic_cast<KVRenderActionArray*>(list.Dereference());
}

// ASBroadcaster.initialize(object)
void BroadcasterInitialize(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject target = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* object = target.Dereference();
    if (!object->IsHeap())
        return;
    InitializeBroadcaster(context.GetRuntime(), *object);
}

// addListener(listener): an equal listener already there goes, the new one is added last.
void BroadcasterAddListener(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject listener = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionArray* listeners = Listeners(context);
    if (listeners) {
        int32_t index = FindEqualListener(context, *listeners, listener);
        if (index >= 0)
            listeners->Splice(index, 1, {});
        listeners->Append(listener);
    }
    context.GetStack().PushBoolean(true);
}

// removeListener(listener): the last listener equal to it goes.
void BroadcasterRemoveListener(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject listener = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionArray* listeners = Listeners(context);
    int32_t index = listeners ? FindEqualListener(context, *listeners, listener) : -1;
    if (index >= 0)
        listeners->Splice(index, 1, {});
    context.GetStack().PushBoolean(index >= 0);
}

} // namespace

void InitializeBroadcaster(KVActionRuntime& runtime, KVRenderActionObject& object)
{
    KVActionRef listeners = runtime.NewArray();
    // The list stays when a script deletes it.
    object.SetMember(KVString(u"_listeners"), KVRenderActionObject::Reference(listeners.get()), kMemberBuiltIn);
    InstallMethods(object, kBroadcasterMethods);
}

// broadcastMessage(event, ...): calls the event's method on every listener, in the order added.
// Without an event nothing is sent and the answer is undefined; with one the answer is true,
// whether or not anyone listens. An empty event name calls each listener itself.
void AsBroadcasterBroadcastMessage(KVRenderActionContext& context, int argumentCount)
{
    if (argumentCount <= 0)
        return;
    KVRenderActionObject eventName = context.PopArgument(argumentCount);
    std::vector<KVRenderActionObject> arguments;
    while (argumentCount > 0)
        arguments.push_back(context.PopArgument(argumentCount));
    if (KVRenderActionArray* listeners = Listeners(context)) {
        // The list is read as the calls go: a listener removed by an earlier one is not called
        // (and the one after a listener that removes itself moves into its place and is
        // skipped); listeners added while it runs wait for the next message. The list stays
        // alive even when a listener replaces _listeners.
        const KVRenderActionObject held = KVRenderActionObject::Reference(listeners);
        const KVString name = context.ToString(eventName);
        const int32_t count = listeners->GetCount();
        for (int32_t i = 0; i < count && !context.IsUnwinding(); ++i) {
            KVRenderActionObject* element = listeners->GetAt(i);
            if (!element)
                continue;
            KVRenderActionObject listener = *element;
            KVRenderActionObject* object = listener.Dereference();
            // A clip taken off the stage stays listed but hears nothing.
            if (KVActionClip* clip = object->AsClip(); clip && clip->IsClipGone())
                continue;
            KVRenderActionObject method;
            if (name.IsEmpty())
                method = listener;
            else if (!object->IsHeap() || !object->GetMember(name, method))
                continue;
            if (!method.Dereference()->IsFunction())
                continue;
            KVRenderActionObject ignored;
            context.CallWithArguments(method, object, arguments, ignored);
        }
    }
    context.GetStack().PushBoolean(true);
}

// new AsBroadcaster() makes a plain object; called as a function it answers nothing.
void BroadcasterConstruct(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

void InstallBroadcasterClass(KVActionRuntime& runtime)
{
    // A function object, as typeof and the prototype chain of its instances show.
    KVActionRef prototype = NewClassPrototype(runtime);
    KVRenderActionObject* broadcaster = DefineGlobalClass(runtime, u"AsBroadcaster", BroadcasterConstruct, *prototype);
    InstallMethods(*broadcaster, kInitializeMethods);
    // The methods initialize hands out are the broadcaster's own as well (the same functions).
    InstallMethods(*broadcaster, kBroadcasterMethods);
}
