// Calls, construction and function definitions.
#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/interpreter/KVRenderActionSuper.h"
#include "script/value/KVActionConversions.h"

namespace kvaction {

namespace {

bool IsSuperName(const KVString& name)
{
    static constexpr char16_t kSuper[] = u"super";
    if (name.GetLength() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        char16_t c = name[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        if (c != kSuper[i])
            return false;
    }
    return true;
}

int32_t PopCount(KVActionStep& step)
{
    // A primitive converts without running a script, so it is read where it lies.
    KVRenderActionObject* popped = step.context.GetStack().PopValue();
    double number = 0;
    if (popped && popped->ReadPlainNumber(number)) {
        // A number as it stands.
    } else if (popped && !popped->IsHeap()) {
        number = popped->AsNumber(step.context.GetVersion());
    } else {
        number = step.context.ToNumber(popped ? KVRenderActionObject(*popped) : KVRenderActionObject());
    }
    // The count wraps to an unsigned 32-bit number (a count in range is itself); the call takes what
    // the stack holds of it.
    uint32_t value = number >= 0 && number < 2147483648.0 ? static_cast<uint32_t>(number)
                                                          : static_cast<uint32_t>(WrapToInt32(number));
    return static_cast<int32_t>(std::min<uint32_t>(value, static_cast<uint32_t>(step.context.GetStack().GetCount())));
}

// The method of an object by name; an empty or undefined name is the object itself.
bool ResolveCallee(KVActionStep& step, KVRenderActionObject& object, const KVRenderActionObject& name,
                   KVRenderActionObject& callee)
{
    if (name.IsUndefined() || (name.IsString() && name.GetStringPayload().IsEmpty())) {
        callee = object;
        // super(): the constructor of the class above the running method's.
        KVRenderActionObject* target = object.Dereference();
        KVRenderActionObject* home = target->IsFunction() ? nullptr : step.context.GetMethodHome();
        if (home && home->GetProto() == target) {
            callee.SetUndefined();
            home->GetMember(KVString(u"__constructor__"), callee);
        }
        return true;
    }
    KVRenderActionObject* self = object.Dereference();
    // undefined and null have no methods, not even Object's.
    if (self->IsUndefinedOrNull())
        return false;
    if (name.Dereference()->IsHeap()) {
        // An object key is named by its text; an empty text is the object itself too.
        KVString key = step.context.ToString(name);
        if (key.IsEmpty()) {
            callee = object;
            return true;
        }
        KVRenderActionObject* live = ReferredObject(step.context, self);
        if (live && live->GetMember(key, callee))
            return true;
    } else if (GetMemberOrResolve(step.context, *self, name, callee)) {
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
    // Before version 6 a function keeps no closure: whatever encloses its definition (another
    // call's variables, with blocks), it sees the timeline's variables only.
    KVVariableScope* base = scope;
    while (base && !(base->GetTimeline() && base->PeekActivation() == base->GetTimeline()))
        base = base->GetParent();
    if (context.GetVersion() < 6 && base)
        function->SetDefiningScope(base);
    else
        function->SetDefiningScope(context.CaptureScope().get());
    function->SetConstantPool(context.GetConstantPoolPtr());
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
    KVRenderActionObject* activation = scope ? scope->GetActivation() : nullptr;
    // A name given as a path ("/:f") in a frame script stores the function where the path leads.
    if (activation && activation == scope->GetTimeline() && function->GetName().FindOneOf(u"/:.") >= 0)
        context.SetVariable(KVRenderActionObject(function->GetName()), KVRenderActionObject::Reference(function.get()));
    else if (activation)
        activation->SetMember(function->GetName(), KVRenderActionObject::Reference(function.get()), 0);
}

} // namespace

// CallFunction: a function found by name, called with the object that held it.
void CallFunction(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionStack& stack = context.GetStack();
    KVRenderActionObject callee;
    KVActionRef foundIn;
    bool resolved = false;
    bool superName = false;
    int32_t count = 0;
    KVRenderActionObject* top = stack.Peek(0);
    KVRenderActionObject* below = stack.Peek(1);
    if (top && below && top->IsString() && !below->Dereference()->IsHeap()) {
        // A text name over a primitive count (which converts without a script): the name stays on
        // the stack while it is resolved (a getter pushes above it), so it is not copied.
        resolved = context.ResolveStableName(*top, callee, &foundIn);
        superName = IsSuperName(top->GetStringPayload());
        stack.Pop();
        count = PopCount(step);
    } else {
        KVRenderActionObject name = PopValue(step);
        count = PopCount(step);
        resolved = context.ResolveName(name, callee, &foundIn);
        superName = name.IsString() && IsSuperName(name.GetStringPayload());
    }
    // super(): the constructor of the class above the running method's, on the same this.
    if (resolved && superName && KVRenderActionSuper::IsSuper(callee.Dereference())) {
        KVActionRef prototype(KVRenderActionSuper::Unwrap(callee.Dereference()));
        callee.SetReference(prototype.get());
    }
    KVRenderActionObject* home = resolved && superName ? context.GetMethodHome() : nullptr;
    if (home && !callee.Dereference()->IsFunction() && callee.Dereference() == home->GetProto()) {
        KVRenderActionObject superPrototype = callee;
        callee.SetUndefined();
        home->GetMember(KVString(u"__constructor__"), callee);
        foundIn = KVActionRef(superPrototype.Dereference());
    }
    if (!resolved || !callee.Dereference()->IsFunction()) {
        context.PopArguments(count);
        context.GetStack().Push();
        return;
    }
    KVRenderActionObject* self = foundIn.get();
    KVRenderActionObject result;
    context.CallValue(callee, self, count, result);
    context.GetStack().Push().SwapValue(result);
}

// CallMethod
void CallMethod(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionStack& stack = context.GetStack();
    KVRenderActionObject object;
    KVRenderActionObject callee;
    int32_t count = 0;
    bool resolved = false;
    bool unnamed = false;
    KVRenderActionObject* nameSlot = stack.Peek(0);
    KVRenderActionObject* objectSlot = stack.Peek(1);
    KVRenderActionObject* countSlot = stack.Peek(2);
    // A call through super runs on the prototype super stands for, with the this super was made for.
    KVActionRef superValue;
    if (objectSlot && KVRenderActionSuper::IsSuper(objectSlot->Dereference())) {
        superValue = KVActionRef(objectSlot->Dereference());
        KVActionRef prototype(KVRenderActionSuper::Unwrap(objectSlot->Dereference()));
        objectSlot->SetReference(prototype.get());
    }
    if (nameSlot && objectSlot && countSlot && nameSlot->IsString() &&
        (objectSlot->Dereference()->IsHeap() || objectSlot->Dereference()->IsString()) &&
        !countSlot->Dereference()->IsHeap()) {
        // A text name of an object's (or a text's) method over a primitive count (which converts
        // without a script): the name and the object stay on the stack while the method is found (a
        // getter pushes above them), so the name is not copied; the object then moves out.
        unnamed = nameSlot->GetStringPayload().IsEmpty();
        resolved = ResolveCallee(step, *objectSlot, *nameSlot, callee);
        objectSlot->OwnText();
        object.SwapValue(*objectSlot);
        stack.Pop();
        stack.Pop();
        count = PopCount(step);
    } else {
        KVRenderActionObject name = PopValue(step);
        object = PopValue(step);
        count = PopCount(step);
        unnamed = name.IsUndefined() || (name.IsString() && name.GetStringPayload().IsEmpty());
        resolved = ResolveCallee(step, object, name, callee);
    }
    if (!resolved) {
        context.PopArguments(count);
        context.GetStack().Push();
        return;
    }
    KVRenderActionObject result;
    KVRenderActionObject* self = object.Dereference();
    // A method found through a clip that has left the stage runs on the clip now at its path.
    if (KVRenderActionObject* live = ReferredObject(context, self))
        self = live;
    // A function called as its own unnamed method runs without a this.
    KVActionRef noThis;
    if (unnamed && self->IsFunction() && callee.Dereference() == self) {
        noThis = context.GetRuntime().Create<KVRenderActionObject>();
        self = noThis.get();
    }
    // Finding the method may have run a getter, which took the pending super.
    if (superValue)
        context.SetPendingSuperValue(superValue.get());
    context.CallValue(callee, self->IsUndefinedOrNull() && !noThis ? nullptr : self, count, result);
    context.GetStack().Push().SwapValue(result);
}

namespace {

// new F(...): the object made, or undefined when F is no function. new Function(value) answers
// the value itself, whatever its type, as Function(value) does.
void PushConstructed(KVRenderActionContext& context, const KVRenderActionObject& constructor, int32_t count)
{
    KVRenderActionObject* functionClass = context.GetRuntime().GetClass(KVString(u"Function"));
    if (count > 0 && functionClass && constructor.Dereference() == functionClass) {
        KVRenderActionObject result;
        context.CallValue(constructor, nullptr, count, result);
        context.GetStack().Push().SwapValue(result);
        return;
    }
    KVActionRef object = context.Construct(constructor, count);
    if (object)
        context.GetStack().PushReference(object.get());
    else
        context.GetStack().Push();
}

} // namespace

// NewObject
void NewObject(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionObject name = PopValue(step);
    int32_t count = PopCount(step);
    KVRenderActionObject constructor;
    context.ResolveName(name, constructor, nullptr);
    PushConstructed(context, constructor, count);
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
    PushConstructed(context, constructor, count);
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
