// The Function class: call and apply on Function.prototype.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

void FunctionConstruct(KVRenderActionContext& context, int argumentCount);
void FunctionCall(KVRenderActionContext& context, int argumentCount);
void FunctionApply(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kFunctionMethods[] = {
    {u"call", FunctionCall, kMemberBuiltIn},
    {u"apply", FunctionApply, kMemberBuiltIn},
};

// Function(value) answers the value itself; Function() called as a function answers an object
// without any prototype. With new, the object being made is the answer.
void FunctionConstruct(KVRenderActionContext& context, int argumentCount)
{
    if (argumentCount > 0) {
        KVRenderActionObject value = context.PopArgument(argumentCount);
        context.PopArguments(argumentCount);
        context.GetStack().PushValue(value);
        return;
    }
    KVRenderActionObject* self = context.GetThis() ? context.GetThis()->Dereference() : nullptr;
    KVRenderActionVariable* made = self ? self->FindMember(KVString(u"__constructor__")) : nullptr;
    KVRenderActionObject* functionClass = context.GetRuntime().GetClass(KVString(u"Function"));
    if (made && functionClass && made->GetValue().Dereference() == functionClass)
        return;
    KVActionRef bare = context.GetRuntime().Create<KVRenderActionObject>();
    bare->SetObject();
    bare->SetFlags(static_cast<uint16_t>(bare->GetFlags() | kValueBare));
    context.GetStack().PushReference(bare.get());
}

// The this object of the inner call: null, undefined and no argument at all mean the global object.
KVActionRef CallThis(KVRenderActionContext& context, KVRenderActionObject& value, bool given)
{
    KVRenderActionObject* self = value.Dereference();
    if (!given || self->IsUndefinedOrNull())
        return KVActionRef(context.GetRuntime().GetGlobal());
    // A primitive is a copy on this frame: the call gets it boxed, as a method call on it would.
    if (self == &value && self->GetType() <= kActionNumber) {
        KVActionRef boxed = context.BoxPrimitive(value);
        return boxed ? boxed : context.GetRuntime().Create<KVRenderActionObject>();
    }
    return KVActionRef(self);
}

// The arguments an array-like object stands for: an Array's elements, or an object's members
// "0" to length - 1. Primitives (texts included) give none.
std::vector<KVRenderActionObject> ListArguments(KVRenderActionContext& context, KVRenderActionObject& list)
{
    std::vector<KVRenderActionObject> arguments;
    KVRenderActionObject* object = list.Dereference();
    if (auto* array = dynamic_cast<KVRenderActionArray*>(object)) {
        for (int32_t i = 0; i < array->GetCount(); ++i) {
            KVRenderActionObject* element = array->GetAt(i);
            arguments.push_back(element ? *element : KVRenderActionObject());
        }
        return arguments;
    }
    if (!object->IsScriptObject())
        return arguments;
    KVRenderActionObject length;
    if (!object->GetMember(KVString(u"length"), length))
        return arguments;
    // A script's length is bounded by what a call could ever take from the stack.
    constexpr double kMostArguments = 65536;
    double count = context.ToNumber(length);
    if (!(count > 0))
        return arguments;
    count = std::min(count, kMostArguments);
    for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        KVRenderActionObject element;
        object->GetMember(KVString(std::to_string(i).c_str()), element);
        arguments.push_back(element);
    }
    return arguments;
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
    bool given = argumentCount > 0;
    KVRenderActionObject self = LiveValue(context, context.PopArgument(argumentCount));
    KVActionRef callThis = CallThis(context, self, given);
    // The remaining arguments stay on the stack in call order.
    KVRenderActionObject result;
    context.CallValue(*function, callThis.get(), argumentCount, result);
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
    bool given = argumentCount > 0;
    KVRenderActionObject self = LiveValue(context, context.PopArgument(argumentCount));
    KVRenderActionObject list = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVActionRef callThis = CallThis(context, self, given);
    std::vector<KVRenderActionObject> arguments = ListArguments(context, list);
    KVRenderActionObject result;
    context.CallWithArguments(*function, callThis.get(), arguments, result);
    context.GetStack().PushValue(result);
}

} // namespace

void InstallFunctionClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kFunctionMethods);
    runtime.SetTypePrototype(kActionFunction, prototype.get());
    runtime.SetTypePrototype(kActionNativeFunction, prototype.get());
    KVRenderActionObject* functionClass = DefineGlobalClass(runtime, u"Function", FunctionConstruct, *prototype);
    runtime.GetGlobal()->SetMemberFlags(KVString(u"Function"), kMemberHidden | kMemberVersion6);
    // Object came first, before there was a Function to be its constructor and Function.prototype
    // to be what it inherits, as every other class does.
    if (KVRenderActionObject* objectClass = runtime.GetClass(KVString(u"Object"))) {
        objectClass->SetMember(KVString(u"constructor"), KVRenderActionObject::Reference(functionClass),
                               kMemberBuiltIn | kMemberForce);
        objectClass->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype.get()),
                               kMemberHidden | kMemberForce);
    }
}
