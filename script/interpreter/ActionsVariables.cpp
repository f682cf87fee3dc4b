// Variable and member actions.
#include <algorithm>

#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionFunction.h"

namespace kvaction {

namespace {

// A declared path ("/:a", "_root.b") in a frame script names the variable it leads to; inside a
// function the text is just the local's name.
bool IsPathOnTimeline(KVVariableScope& scope, const KVString& name)
{
    return scope.PeekActivation() && scope.PeekActivation() == scope.GetTimeline() && name.FindOneOf(u"/:.") >= 0;
}

// A name that is empty or made of "." and ":" alone reads no variable (the timeline is reached
// through a path such as "/" or "this").
bool NamesNothing(const KVString& name)
{
    // Most names start with a letter.
    if (!name.IsEmpty() && name[0] != u'.' && name[0] != u':')
        return false;
    return name.View().find_first_not_of(u".:") == std::u16string_view::npos;
}

// Read as a value, a slash path knows no "this": "this/a" is only the name of a variable (a path
// that ends in a variable, "this/a:v", still starts at the this object).
bool IsThisSlashPath(const KVString& name, int version)
{
    const int slash = name.ReverseFind(u'/');
    if (slash < 0 || std::max(name.ReverseFind(u'.'), name.ReverseFind(u':')) > slash)
        return false;
    const KVString head = name.Left(name.FindOneOf(u"/:."));
    return head.GetLength() == 4 && (version >= 7 ? head.View() == std::u16string_view(u"this")
                                                  : EqualsIgnoringCase(head, u"this"));
}

// A member named by an empty text (what converts to it: "", [], undefined before version 7) is
// neither written nor read.
bool NamesNoMember(KVRenderActionContext& context, const KVRenderActionObject& name)
{
    const KVRenderActionObject* value = name.Dereference();
    if (value->IsString())
        return value->GetStringPayload().IsEmpty();
    return !value->IsNumeric() && context.ToString(name).IsEmpty();
}

// A member of no name: nothing, but on a clip, its child a script named with the empty text.
void GetUnnamedMember(KVRenderActionObject& object, KVRenderActionObject& result)
{
    KVRenderActionObject* holder = object.Dereference();
    if (holder->IsHeap() && holder->AsClip())
        holder->GetMember(KVString(), result);
}

// The empty name reads the timeline's child a script named with the empty text, if any.
void GetUnnamedVariable(KVRenderActionContext& context, const KVString& name, KVRenderActionObject& result)
{
    KVRenderActionObject* timeline = context.GetTargetClip();
    if (name.IsEmpty() && timeline)
        GetUnnamedMember(*timeline, result);
}

} // namespace

// GetVariable
void GetVariable(KVActionStep& step)
{
    KVRenderActionStack& stack = step.context.GetStack();
    // A text name stays on the stack while it is resolved (a getter pushes above it), so it is
    // read where it lies; the result is made in the slot above it and then takes its place.
    if (KVRenderActionObject* top = stack.GetTop(); top && top->IsString()) {
        KVRenderActionObject& result = stack.Push();
        if (IsThisSlashPath(top->GetStringPayload(), step.context.GetVersion()))
            step.context.LookupVariable(top->GetStringPayload(), result, nullptr);
        else if (!NamesNothing(top->GetStringPayload()))
            step.context.ResolveStableName(*top, result, nullptr);
        else
            GetUnnamedVariable(step.context, top->GetStringPayload(), result);
        top->SwapValue(result);
        stack.Pop();
        return;
    }
    KVRenderActionObject result;
    {
        KVRenderActionObject* popped = stack.PopValue();
        KVRenderActionObject name = popped ? KVRenderActionObject(*popped) : KVRenderActionObject();
        // Any value names the variable by its text (an object through its toString).
        if (!name.IsString())
            name = KVRenderActionObject(step.context.ToString(name));
        if (IsThisSlashPath(name.GetStringPayload(), step.context.GetVersion()))
            step.context.LookupVariable(name.GetStringPayload(), result, nullptr);
        else if (!NamesNothing(name.GetStringPayload()))
            step.context.ResolveName(name, result, nullptr);
        else
            GetUnnamedVariable(step.context, name.GetStringPayload(), result);
    }
    step.context.GetStack().PushValue(result);
}

// SetVariable
void SetVariable(KVActionStep& step)
{
    // The name and the value stay on the stack while the store runs (a setter or a watch callback
    // pushes above them), so neither is copied; both go once it is done.
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* top = nullptr;
    KVRenderActionObject* below = nullptr;
    if (stack.PeekTwo(top, below)) {
        const int base = stack.GetCount() - 2;
        step.context.SetVariable(*below, *top);
        stack.TruncateTo(base);
        return;
    }
    KVRenderActionObject value = PopRaw(step);
    KVRenderActionObject name = PopValue(step);
    step.context.SetVariable(name, value);
}

namespace {

// A script's delete: the entry that names a clip's child is the display list's, not a variable,
// so deleting it by name removes nothing and answers false.
bool DeleteScriptMember(KVRenderActionObject& object, const KVString& name)
{
    KVRenderActionObject* self = object.Dereference();
    if (!self->IsHeap())
        return false;
    if (const KVRenderActionVariable* node = self->FindMember(name); node && (node->GetMemberFlags() & kMemberChildEntry))
        return false;
    return self->DeleteMember(name);
}

} // namespace

// Delete: a member of an object.
void Delete(KVActionStep& step)
{
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    step.context.GetStack().PushBoolean(DeleteScriptMember(object, step.context.ToString(name)));
}

// Delete2: the first variable of that name along the scope chain.
void Delete2(KVActionStep& step)
{
    KVRenderActionObject nameValue = PopValue(step);
    KVString name = step.context.ToString(nameValue);
    bool deleted = false;
    KVRenderActionObject holder;
    KVString member;
    if (name.FindOneOf(u"/:.") >= 0) {
        // A path names the member of the object it leads to.
        if (step.context.ResolvePathHolder(name, holder, member))
            deleted = DeleteScriptMember(holder, member);
        step.context.GetStack().PushBoolean(deleted);
        return;
    }
    // The first object along the scope chain that has the variable loses it: with objects first.
    for (KVVariableScope* scope = step.context.GetScope(); scope; scope = scope->GetParent()) {
        KVRenderActionObject* found = nullptr;
        for (int i = scope->GetWithCount() - 1; i >= 0 && !found; --i)
            if (KVRenderActionObject* object = scope->GetWithObject(i); object && object->FindMember(name))
                found = object;
        if (KVRenderActionObject* activation = scope->PeekActivation(); !found && activation && activation->FindMember(name))
            found = activation;
        if (found) {
            deleted = DeleteScriptMember(*found, name);
            break;
        }
    }
    step.context.GetStack().PushBoolean(deleted);
}

namespace {

// DefineLocal's store: a variable of the current scope; inside with blocks, an object that already
// has the member of its own takes the value instead.
void DefineLocalValue(KVActionStep& step, const KVString& name, const KVRenderActionObject& value)
{
    KVVariableScope* scope = step.context.GetScope();
    if (!scope)
        return;
    if (IsPathOnTimeline(*scope, name)) {
        step.context.SetVariable(KVRenderActionObject(name), value);
        return;
    }
    for (int i = scope->GetWithCount() - 1; i >= 0; --i) {
        KVRenderActionObject* object = scope->GetWithObject(i);
        if (object && KVRenderActionContext::HasVariable(*object, name, false)) {
            object->SetMember(name, value, 0);
            return;
        }
    }
    if (KVRenderActionObject* activation = scope->GetActivation())
        activation->SetMember(name, value, 0);
}

} // namespace

// DefineLocal
void DefineLocal(KVActionStep& step)
{
    // A text name: the name and the value stay on the stack while the store runs (a setter or a
    // watch callback pushes above them), so neither is copied.
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* top = nullptr;
    KVRenderActionObject* below = nullptr;
    if (stack.PeekTwo(top, below) && below->IsString()) {
        const int base = stack.GetCount() - 2;
        DefineLocalValue(step, below->GetStringPayload(), *top);
        stack.TruncateTo(base);
        return;
    }
    KVRenderActionObject value = PopRaw(step);
    KVRenderActionObject nameValue = PopValue(step);
    DefineLocalValue(step, step.context.ToString(nameValue), value);
}

// DefineLocal2: declares a variable of the current scope without a value.
void DefineLocal2(KVActionStep& step)
{
    KVRenderActionObject nameValue = PopValue(step);
    KVString name = step.context.ToString(nameValue);
    KVVariableScope* scope = step.context.GetScope();
    if (scope && IsPathOnTimeline(*scope, name)) {
        KVRenderActionObject holder;
        KVString member;
        if (step.context.ResolvePathHolder(name, holder, member) && !member.IsEmpty() &&
            !holder.Dereference()->FindMemberDeep(member))
            holder.Dereference()->SetMember(member, KVRenderActionObject(), 0);
        return;
    }
    KVRenderActionObject* activation = scope ? scope->GetActivation() : nullptr;
    if (activation && !activation->FindMemberDeep(name))
        activation->SetMember(name, KVRenderActionObject(), 0);
}

// GetMember
void GetMember(KVActionStep& step)
{
    // A primitive key (a text, an index) of an object's (or a text's) member: both stay on the stack
    // while the member is read (a getter pushes above them), so neither is copied; the result then
    // takes their place.
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* top = stack.Peek(0);
    KVRenderActionObject* below = stack.Peek(1);
    if (top && below && top->IsPrimitive() && (below->Dereference()->IsHeap() || below->Dereference()->IsString())) {
        KVRenderActionObject& result = stack.Push();
        if (!NamesNoMember(step.context, *top))
            GetMemberOrResolve(step.context, *below, *top, result);
        else
            GetUnnamedMember(*below, result);
        below->SwapValue(result);
        stack.Pop();
        stack.Pop();
        return;
    }
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    if (name.Dereference()->IsHeap()) // an object names the member its toString answers
        name = KVRenderActionObject(step.context.ToString(name));
    KVRenderActionObject result;
    if (!NamesNoMember(step.context, name))
        GetMemberOrResolve(step.context, object, name, result);
    else
        GetUnnamedMember(object, result);
    step.context.GetStack().PushValue(result);
}

// SetMember
void SetMember(KVActionStep& step)
{
    // A primitive key (a text, an index): the object, the key and the value stay on the stack while
    // the member is stored (a setter or a watch callback pushes above them), so none is copied.
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* valueSlot = stack.Peek(0);
    KVRenderActionObject* nameSlot = stack.Peek(1);
    KVRenderActionObject* objectSlot = stack.Peek(2);
    if (valueSlot && nameSlot && objectSlot && nameSlot->IsPrimitive()) {
        const int base = stack.GetCount() - 3;
        KVRenderActionObject* target = ReferredObject(step.context, objectSlot->Dereference());
        if (target && target->IsHeap() && !NamesNoMember(step.context, *nameSlot))
            target->SetMemberByKey(*nameSlot, step.context.GetVersion(), *valueSlot);
        stack.TruncateTo(base);
        return;
    }
    KVRenderActionObject value = PopRaw(step);
    KVRenderActionObject name = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    if (name.Dereference()->IsHeap())
        name = KVRenderActionObject(step.context.ToString(name));
    KVRenderActionObject* target = ReferredObject(step.context, object.Dereference());
    if (target && target->IsHeap() && !NamesNoMember(step.context, name))
        target->SetMemberByKey(name, step.context.GetVersion(), value);
}

} // namespace kvaction
