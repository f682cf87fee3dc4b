// The Boolean class: toString and valueOf, its allocator and constructor.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVRenderActionNumber.h"
#include "script/interpreter/KVActionRuntime.h"

namespace {

void BooleanAllocate(KVRenderActionContext& context, int argumentCount);
void BooleanConstruct(KVRenderActionContext& context, int argumentCount);
void BooleanToString(KVRenderActionContext& context, int argumentCount);
void BooleanValueOf(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
    {u"allocator", BooleanAllocate, kMemberBuiltIn},
    {u"toString", BooleanToString, kMemberBuiltIn},
    {u"valueOf", BooleanValueOf, kMemberBuiltIn},
};

KVRenderActionObject* ThisBoolean(KVRenderActionContext& context)
{
    return context.GetThisOfType(kActionBoolean);
}

void BooleanAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef value = context.GetRuntime().Create<KVRenderActionBoolean>();
    context.GetStack().PushReference(value.get());
}

// Boolean(value): sets a new Boolean object; called as a function it converts.
void BooleanConstruct(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    bool truth = given && context.ToBoolean(value);
    if (auto* self = dynamic_cast<KVRenderActionBoolean*>(ThisBoolean(context))) {
        self->SetBoolean(truth);
        return;
    }
    // Called as a function without an argument it gives undefined.
    if (given)
        context.GetStack().PushBoolean(truth);
}

// Boolean.prototype.toString
void BooleanToString(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionObject* self = ThisBoolean(context))
        context.GetStack().PushString(KVString(self->GetBooleanPayload() ? u"true" : u"false"));
}

// Boolean.prototype.valueOf
void BooleanValueOf(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionObject* self = ThisBoolean(context))
        context.GetStack().PushBoolean(self->GetBooleanPayload());
}

} // namespace

void InstallBooleanClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kMethods);
    runtime.SetTypePrototype(kActionBoolean, prototype.get());
    DefineGlobalClass(runtime, u"Boolean", BooleanConstruct, *prototype);
}
