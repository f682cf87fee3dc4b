// ASBroadcaster: initialize() turns an object into an event source with a listener list.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"

namespace {

void BroadcasterInitialize(KVRenderActionContext& context, int argumentCount);
void BroadcasterAddListener(KVRenderActionContext& context, int argumentCount);
void BroadcasterRemoveListener(KVRenderActionContext& context, int argumentCount);
void BroadcasterBroadcastMessage(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
    {u"initialize", BroadcasterInitialize, kMemberBuiltIn},
};

constexpr KVActionMethodEntry kBroadcasterMethods[] = {
    {u"addListener", BroadcasterAddListener, kMemberBuiltIn},
    {u"removeListener", BroadcasterRemoveListener, kMemberBuiltIn},
    {u"broadcastMessage", BroadcasterBroadcastMessage, kMemberBuiltIn},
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

int32_t FindListener(KVRenderActionArray& listeners, const KVRenderActionObject& listener)
{
    const KVRenderActionObject* target = listener.Dereference();
    for (int32_t i = 0; i < listeners.GetCount(); ++i) {
        KVRenderActionObject* element = listeners.GetAt(i);
        if (element && element->Dereference() == target)
            return i;
    }
    return -1;
}

// ASBroadcaster.initialize(object)
void BroadcasterInitialize(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject target = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* object = target.Dereference();
    if (!object->IsHeap())
        return;
    KVActionRef listeners = context.GetRuntime().NewArray();
    object->SetMember(KVString(u"_listeners"), KVRenderActionObject::Reference(listeners.get()), kMemberHidden);
    InstallMethods(*object, kBroadcasterMethods);
}

// addListener(listener)
void BroadcasterAddListener(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject listener = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionArray* listeners = Listeners(context);
    if (!listeners || !given) {
        context.GetStack().PushBoolean(false);
        return;
    }
    if (FindListener(*listeners, listener) < 0)
        listeners->Append(listener);
    context.GetStack().PushBoolean(true);
}

// removeListener(listener)
void BroadcasterRemoveListener(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject listener = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionArray* listeners = Listeners(context);
    int32_t index = listeners ? FindListener(*listeners, listener) : -1;
    if (index >= 0)
        listeners->Splice(index, 1, {});
    context.GetStack().PushBoolean(index >= 0);
}

// broadcastMessage(event, ...): calls the event's method on every listener, in the order added.
void BroadcasterBroadcastMessage(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject eventName = context.PopArgument(argumentCount);
    std::vector<KVRenderActionObject> arguments;
    while (argumentCount > 0)
        arguments.push_back(context.PopArgument(argumentCount));
    KVRenderActionArray* listeners = Listeners(context);
    if (!listeners)
        return;
    KVString name = context.ToString(eventName);
    // A listener may add or remove listeners while it runs: the call goes to those present now.
    std::vector<KVRenderActionObject> snapshot;
    for (int32_t i = 0; i < listeners->GetCount(); ++i) {
        if (KVRenderActionObject* element = listeners->GetAt(i))
            snapshot.push_back(*element);
    }
    for (KVRenderActionObject& listener : snapshot) {
        if (context.IsUnwinding())
            break;
        KVRenderActionObject* object = listener.Dereference();
        KVRenderActionObject method;
        if (!object->IsHeap() || !object->GetMember(name, method) || !method.Dereference()->IsFunction())
            continue;
        KVRenderActionObject ignored;
        context.CallWithArguments(method, object, arguments, ignored);
    }
}

} // namespace

void InstallBroadcasterClass(KVActionRuntime& runtime)
{
    KVActionRef broadcaster = runtime.NewObject();
    InstallMethods(*broadcaster, kMethods);
    runtime.GetGlobal()->SetMember(KVString(u"AsBroadcaster"), KVRenderActionObject::Reference(broadcaster.get()),
                                   kMemberHidden | kMemberForce);
}
