// Calls, construction and function definitions.
#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/value/KVActionConversions.h"

namespace kvaction {

namespace {

int32_t PopCount(KVActionStep& step)
{
    KVRenderActionObject count = PopValue(step);
    int32_t value = TruncateToInt32(step.context.ToNumber(count));
    return std::max(0, std::min(value, step.context.GetStack().GetCount()));
}

// The method of an object by name; an empty or undefined name is the object itself.
bool ResolveCallee(KVActionStep& step, KVRenderActionObject& object, const KVRenderActionObject& name,
                   KVRenderActionObject& callee)
{
    if (name.IsUndefined() || (name.IsString() && name.GetStringPayload().IsEmpty())) {
        callee = object;
        return true;
    }
    KVRenderActionObject* self = object.Dereference();
    if (self->GetMemberByKey(name, step.context.GetVersion(), callee))
        return true;
    // super.method(): the method lives on the class's prototype.
    if (self->IsHeap() && self->IsFunction()) {
        KVRenderActionObject prototype;
        if (self->GetMember(KVString(u"prototype"), prototype) &&
            prototype.Dereference()->GetMemberByKey(name, step.context.GetVersion(), callee))
            return true;
    }
    return false;
}

void Define(KVActionStep& step, bool isFunction2)
{
    KVRenderActionContext& context = step.context;
    KVActionRuntime& runtime = context.GetRuntime();
    KVRef<KVRenderActionFunction> function = runtime.Create<KVRenderActionFunction>();
    if (!function->Define(context.GetCode(), step.payloadStart, step.payload.GetRemaining(), isFunction2)) {
        context.Abort(KVString(u"A script holds a broken function record; it was stopped."));
        return;
    }
    KVVariableScope* scope = context.GetScope();
    function->SetDefiningScope(scope);
    function->SetConstantPool(context.GetState().pool);
    if (scope && scope->GetTimeline())
        function->SetBaseClip(scope->GetTimeline());
    if (KVRenderActionObject* functionPrototype = runtime.GetClassPrototype(KVString(u"Function")))
        function->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(functionPrototype), kMemberHidden);
    KVActionRef prototype = runtime.NewObject();
    prototype->SetMember(KVString(u"constructor"), KVRenderActionObject::Reference(function.get()), kMemberHidden);
    function->SetMember(KVString(u"prototype"), KVRenderActionObject::Reference(prototype.get()), kMemberHidden);
    step.next = function->GetDefinitionEnd();
    if (function->GetName().IsEmpty()) {
        context.GetStack().PushReference(function.get());
        return;
    }
    if (KVRenderActionObject* activation = scope ? scope->GetActivation() : nullptr)
        activation->SetMember(function->GetName(), KVRenderActionObject::Reference(function.get()), 0);
}

} // namespace

// CallFunction: a function found by name, called with the object that held it.
void CallFunction(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionObject name = PopValue(step);
    int32_t count = PopCount(step);
    KVRenderActionObject callee;
    KVActionRef foundIn;
    if (!context.ResolveName(name, callee, &foundIn) || !callee.Dereference()->IsFunction()) {
        context.PopArguments(count);
        context.GetStack().Push();
        return;
    }
    // Variables of a call are not a this object.
    KVRenderActionObject* self = foundIn.get();
    if (self && (self->GetFlags() & kValueBare))
        self = nullptr;
    KVRenderActionObject result;
    context.CallValue(callee, self, count, result);
    context.GetStack().PushValue(result);
}

// CallMethod
void CallMethod(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    int32_t count = PopCount(step);
    KVRenderActionObject callee;
    if (!ResolveCallee(step, object, name, callee)) {
        context.PopArguments(count);
        context.GetStack().Push();
        return;
    }
    KVRenderActionObject result;
    KVRenderActionObject* self = object.Dereference();
    context.CallValue(callee, self->IsUndefinedOrNull() ? nullptr : self, count, result);
    context.GetStack().PushValue(result);
}

// NewObject
void NewObject(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionObject name = PopValue(step);
    int32_t count = PopCount(step);
    KVRenderActionObject constructor;
    context.ResolveName(name, constructor, nullptr);
    KVActionRef object = context.Construct(constructor, count);
    if (object)
        context.GetStack().PushReference(object.get());
    else
        context.GetStack().Push();
}

// NewMethod
void NewMethod(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    int32_t count = PopCount(step);
    KVRenderActionObject constructor;
    if (!ResolveCallee(step, object, name, constructor)) {
        context.PopArguments(count);
        context.GetStack().Push();
        return;
    }
    KVActionRef made = context.Construct(constructor, count);
    if (made)
        context.GetStack().PushReference(made.get());
    else
        context.GetStack().Push();
}

// DefineFunction
void DefineFunction(KVActionStep& step)
{
    Define(step, false);
}

// DefineFunction2
void DefineFunction2(KVActionStep& step)
{
    Define(step, true);
}

} // namespace kvaction
