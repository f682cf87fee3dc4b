// Variable and member actions.
#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionFunction.h"

namespace kvaction {

// GetVariable
void GetVariable(KVActionStep& step)
{
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject result;
    step.context.ResolveName(name, result, nullptr);
    step.context.GetStack().PushValue(result);
}

// SetVariable
void SetVariable(KVActionStep& step)
{
    KVRenderActionObject value = PopRaw(step);
    KVRenderActionObject name = PopValue(step);
    step.context.SetVariable(name, value);
}

// Delete: a member of an object.
void Delete(KVActionStep& step)
{
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    bool deleted = object.Dereference()->IsHeap() &&
                   object.Dereference()->DeleteMember(step.context.ToString(name));
    step.context.GetStack().PushBoolean(deleted);
}

// Delete2: the first variable of that name along the scope chain.
void Delete2(KVActionStep& step)
{
    KVRenderActionObject nameValue = PopValue(step);
    KVString name = step.context.ToString(nameValue);
    bool deleted = false;
    for (KVVariableScope* scope = step.context.GetScope(); scope && !deleted; scope = scope->GetParent()) {
        KVRenderActionObject* activation = scope->GetActivation();
        if (activation && activation->FindMember(name)) {
            deleted = activation->DeleteMember(name);
            break;
        }
    }
    step.context.GetStack().PushBoolean(deleted);
}

// DefineLocal: a variable of the current scope.
void DefineLocal(KVActionStep& step)
{
    KVRenderActionObject value = PopRaw(step);
    KVRenderActionObject name = PopValue(step);
    KVVariableScope* scope = step.context.GetScope();
    if (KVRenderActionObject* activation = scope ? scope->GetActivation() : nullptr)
        activation->SetMember(step.context.ToString(name), value, 0);
}

// DefineLocal2: declares a variable of the current scope without a value.
void DefineLocal2(KVActionStep& step)
{
    KVRenderActionObject nameValue = PopValue(step);
    KVString name = step.context.ToString(nameValue);
    KVVariableScope* scope = step.context.GetScope();
    KVRenderActionObject* activation = scope ? scope->GetActivation() : nullptr;
    if (activation && !activation->FindMember(name))
        activation->SetMember(name, KVRenderActionObject(), 0);
}

// GetMember
void GetMember(KVActionStep& step)
{
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    KVRenderActionObject result;
    object.Dereference()->GetMemberByKey(name, step.context.GetVersion(), result);
    step.context.GetStack().PushValue(result);
}

// SetMember
void SetMember(KVActionStep& step)
{
    KVRenderActionObject value = PopRaw(step);
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    KVRenderActionObject* target = object.Dereference();
    if (target->IsHeap())
        target->SetMemberByKey(name, step.context.GetVersion(), value);
}

} // namespace kvaction
