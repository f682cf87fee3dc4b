// The Function class: call and apply on Function.prototype.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"

namespace {

void FunctionConstruct(KVRenderActionContext& context, int argumentCount);
void FunctionCall(KVRenderActionContext& context, int argumentCount);
void FunctionApply(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
    {u"call", FunctionCall, kMemberBuiltIn},
    {u"apply", FunctionApply, kMemberBuiltIn},
};

void FunctionConstruct(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

// The this object of the inner call: null and undefined mean none.
KVRenderActionObject* CallThis(KVRenderActionObject& value)
{
    KVRenderActionObject* self = value.Dereference();
    return self->IsUndefinedOrNull() ? nullptr : self;
}

// Function.prototype.call(thisObject, ...)
void FunctionCall(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* function = context.GetThis();
    if (!function || !function->Dereference()->IsFunction()) {
        context.PopArguments(argumentCount);
        return;
    }
    KVActionRef keep(function->Dereference());
    KVRenderActionObject self = context.PopArgument(argumentCount);
    // The remaining arguments stay on the stack in call order.
    KVRenderActionObject result;
    context.CallValue(*function, CallThis(self), argumentCount, result);
    context.GetStack().PushValue(result);
}

// Function.prototype.apply(thisObject, argumentsArray)
void FunctionApply(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* function = context.GetThis();
    if (!function || !function->Dereference()->IsFunction()) {
        context.PopArguments(argumentCount);
        return;
    }
    KVActionRef keep(function->Dereference());
    KVRenderActionObject self = context.PopArgument(argumentCount);
    KVRenderActionObject list = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    std::vector<KVRenderActionObject> arguments;
    if (auto* array = dynamic_cast<KVRenderActionArray*>(list.Dereference())) {
        for (int32_t i = 0; i < array->GetCount(); ++i) {
            KVRenderActionObject* element = array->GetAt(i);
            arguments.push_back(element ? *element : KVRenderActionObject());
        }
    }
    KVRenderActionObject result;
    context.CallWithArguments(*function, CallThis(self), arguments, result);
    context.GetStack().PushValue(result);
}

} // namespace

void InstallFunctionClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kMethods);
    runtime.SetTypePrototype(kActionFunction, prototype.get());
    runtime.SetTypePrototype(kActionNativeFunction, prototype.get());
    DefineGlobalClass(runtime, u"Function", FunctionConstruct, *prototype);
}
