// The interpreter context: calling script and native functions, and constructing objects.
#include <algorithm>
#include <utility>

#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionDispatcher.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/interpreter/KVRenderActionSuper.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

// The object of a this object's prototype chain that holds the function as a member (a super call
// searches from the super prototype). A constructor's home is the new object's prototype.
KVRenderActionObject* FindMethodHome(KVRenderActionObject* self, KVRenderActionObject& function, bool superCall)
{
    if (!self || !self->IsHeap())
        return nullptr;
    static const KVString kConstructor(u"constructor");
    static const KVString kHiddenConstructor(u"__constructor__");
    KVRenderActionObject* object = self;
    for (int depth = 0; object && depth < 256; ++depth) {
        for (KVRenderActionVariable* node = object->GetFirstMember(); node; node = node->GetNext()) {
            // Most members are no references: those are compared without following.
            const KVRenderActionObject* value = &node->GetValue();
            if (value->IsReference())
                value = value->Dereference();
            if (value == &function && !object->NamesEqual(node->GetName(), kConstructor) &&
                !object->NamesEqual(node->GetName(), kHiddenConstructor))
                // A method the object holds itself counts as its class's: super is above that.
                return depth == 0 && !superCall ? self->GetProto() : object;
        }
        object = object->GetProto();
    }
    return superCall ? self : self->GetProto();
}

KVRenderActionFunction* AsScriptFunction(KVRenderActionObject* value)
{
    if (!value || value->GetType() != kActionFunction)
        return nullptr;
    // Script functions are only made by the runtime, as counted objects of their class; the tag alone
    // proves the class then.
    if (value->IsHeap())
        return static_cast<KVRenderActionFunction*>(value);
    return dynamic_cast<KVRenderActionFunction*>(value);
}

// The built-in class a script class extends, through the classes between: each prototype made
// by Extends names its super constructor in its own "__constructor__". Null for a constructor
// whose prototype is an instance of a built-in kind, or any other object.
KVRenderActionObject* ExtendedBuiltInClass(KVRenderActionObject* constructor)
{
    constexpr int kDeepestClassChain = 64;
    for (int depth = 0; constructor && depth < kDeepestClassChain; ++depth) {
        if (!AsScriptFunction(constructor))
            return constructor;
        KVRenderActionObject prototype;
        if (!constructor->GetMember(KVString(u"prototype"), prototype))
            return nullptr;
        KVRenderActionObject* object = prototype.Dereference();
        if (!object->IsHeap() || object->GetType() != kActionObject)
            return nullptr;
        KVRenderActionVariable* superConstructor = object->FindMember(KVString(u"__constructor__"));
        if (!superConstructor)
            return nullptr;
        KVRenderActionObject* next = superConstructor->GetValue().Dereference();
        constructor = next->IsHeap() && next->IsFunction() && next != constructor ? next : nullptr;
    }
    return nullptr;
}

} // namespace

bool KVRenderActionContext::TakeReturn(KVRenderActionObject& value)
{
    if (!(m_unwinding & kReturning)) {
        value.SetUndefined();
        return false;
    }
    // The value moves out of the context uncounted (a heap object as the receiver is only assigned).
    if (value.IsHeap()) {
        value = m_returnValue;
        m_returnValue.SetUndefined();
    } else {
        value.SetUndefined();
        value.SwapValue(m_returnValue);
    }
    m_unwinding &= static_cast<uint8_t>(~kReturning);
    return true;
}

bool KVRenderActionContext::EnterCall()
{
    if (m_callDepth >= m_runtime.GetMaxCallDepth()) {
        Abort(KVString(u"Script calls nested too deeply; the script was stopped."));
        return false;
    }
    ++m_callDepth;
    return true;
}

void KVRenderActionContext::FindPendingMethodHome(MethodHome& entry)
{
    entry.home = KVActionRef(FindMethodHome(entry.self, *entry.function, false));
    entry.self = nullptr;
    entry.function = nullptr;
}

void KVRenderActionContext::CallValue(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                                      int argumentCount, KVRenderActionObject& result)
{
    KVRenderActionObject* function = const_cast<KVRenderActionObject*>(callee.Dereference());
    const bool special = std::exchange(m_specialCall, false);
    const bool accessor = std::exchange(m_accessorCall, false);
    if (KVRenderActionFunction* script = AsScriptFunction(function)) {
        CallScript(*script, thisObject, argumentCount, result, special, accessor);
        return;
    }
    if (KVActionNative native = function->GetNative()) {
        KVActionRef keep(function);
        CallNative(native, thisObject, argumentCount, result);
        return;
    }
    PopArguments(argumentCount);
    result.SetUndefined();
}

void KVRenderActionContext::CallWithArguments(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                                              const std::vector<KVRenderActionObject>& arguments,
                                              KVRenderActionObject& result)
{
    for (size_t i = arguments.size(); i-- > 0;)
        m_stack.PushValue(arguments[i]);
    CallValue(callee, thisObject, static_cast<int>(arguments.size()), result);
}

void KVRenderActionContext::CallSpecial(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                                        const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject& result)
{
    m_specialCall = true;
    CallWithArguments(callee, thisObject, arguments, result);
    m_specialCall = false;
}

void KVRenderActionContext::CallAccessorFunction(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                                                 const std::vector<KVRenderActionObject>& arguments,
                                                 KVRenderActionObject& result)
{
    m_accessorCall = true;
    CallSpecial(callee, thisObject, arguments, result);
    m_accessorCall = false;
}

bool KVRenderActionContext::CallMethod(KVRenderActionObject& object, const KVString& name, int argumentCount,
                                       KVRenderActionObject& result)
{
    KVRenderActionObject method;
    if (!object.GetMember(name, method) || !method.Dereference()->IsFunction()) {
        PopArguments(argumentCount);
        result.SetUndefined();
        return false;
    }
    CallValue(method, &object, argumentCount, result);
    return true;
}

void KVRenderActionContext::CallNative(KVActionNative handler, KVRenderActionObject* thisObject, int argumentCount,
                                       KVRenderActionObject& result)
{
    argumentCount = std::max(0, std::min(argumentCount, m_stack.GetCount()));
    if (!EnterCall()) {
        PopArguments(argumentCount);
        result.SetUndefined();
        return;
    }
    KVRenderActionObject* self = thisObject ? thisObject->Dereference() : nullptr;
    bool superCall = self && m_pendingSuper && self == m_pendingSuper.get();
    KVActionRef superThis = superCall ? m_pendingSuperThis : KVActionRef();
    SetPendingSuper(nullptr);
    KVActionRef savedThis = m_state.thisObject;
    m_constructors.push_back({KVActionRef(self), nullptr, nullptr});
    if (self && !superCall)
        m_state.thisObject = KVActionRef(self);
    else if (superThis)
        m_state.thisObject = superThis;
    int base = m_stack.GetCount() - argumentCount;
    bool outerSuperCall = std::exchange(m_nativeSuperCall, superCall);
    handler(*this, argumentCount);
    m_nativeSuperCall = outerSuperCall;
    if (m_stack.GetCount() > base)
        result = *m_stack.GetTop();
    else
        result.SetUndefined();
    m_stack.TruncateTo(base);
    m_state.thisObject = savedThis;
    m_constructors.pop_back();
    LeaveCall();
}

void KVRenderActionContext::CallScript(KVRenderActionFunction& function, KVRenderActionObject* thisObject,
                                       int argumentCount, KVRenderActionObject& result, bool special, bool accessor)
{
    argumentCount = std::max(0, std::min(argumentCount, m_stack.GetCount()));
    result.SetUndefined();
    if (!EnterCall()) {
        PopArguments(argumentCount);
        return;
    }
    KVActionRef keepFunction(&function);
    // The arguments are read where they lie (the first on top) until they are bound; nothing in
    // between pushes. They are popped before the body runs.
    constexpr int kInlineArguments = 8;
    const KVRenderActionObject* inlineArguments[kInlineArguments];
    std::vector<const KVRenderActionObject*> manyArguments;
    std::span<const KVRenderActionObject*> arguments(inlineArguments, static_cast<size_t>(argumentCount));
    if (argumentCount > kInlineArguments) {
        manyArguments.resize(static_cast<size_t>(argumentCount));
        arguments = manyArguments;
    }
    for (int i = 0; i < argumentCount; ++i)
        arguments[static_cast<size_t>(i)] = m_stack.Peek(i);
    int stackBase = m_stack.GetCount() - argumentCount;

    KVRenderActionObject* self = thisObject ? thisObject->Dereference() : nullptr;
    bool superCall = self && m_pendingSuper && self == m_pendingSuper.get();
    KVActionRef superThis = superCall && m_pendingSuperThis ? m_pendingSuperThis : KVActionRef(GetThis());
    SetPendingSuper(nullptr);
    KVRenderActionObject* callThis = superCall ? superThis.get() : (self ? self : GetThis());
    // The prototype the method was found on: super of the call is the one above it. A body that
    // can name super (by name or in a register) has it found now; for any other the search waits.
    const uint16_t flags = function.GetFlags2();
    const bool seesSuper = !function.IsFunction2() || (flags & KVRenderActionFunction::kPreloadSuper) ||
                           !(flags & KVRenderActionFunction::kSuppressSuper);
    MethodHome methodHome;
    if (accessor && callThis && callThis->IsHeap()) {
        // Reached through super or not, an accessor's super is above its this object's prototype.
        methodHome.home = KVActionRef(callThis->GetProto());
    } else if (seesSuper || superCall || !self || !self->IsHeap()) {
        methodHome.home = KVActionRef(FindMethodHome(self, function, superCall));
    } else {
        methodHome.self = self;
        methodHome.function = &function;
    }

    // The caller decides how the function binds. Code of version 6 and later, and the player's own
    // calls (conversions, accessors, watchers), run it as a closure: in the scope it was defined in,
    // on the timeline it was defined on, by its own movie's version. Earlier code runs it as those
    // movies' functions always ran: on the clip it is called on, or else on the caller's timeline,
    // in that clip's scope and by that clip's movie's version.
    KVVariableScope* current = GetScope();
    KVRenderActionObject* timeline = current ? current->GetTimeline() : nullptr;
    KVActionClip* thisClip = callThis ? callThis->AsClip() : nullptr;
    int callerVersion = m_state.version;
    if (m_nestingDepth == 0)
        callerVersion = thisClip && thisClip->GetMovieVersion() > 0 ? thisClip->GetMovieVersion() : m_runtime.GetSWFVersion();
    KVVariableScope* enclosing = function.GetDefiningScope();
    KVScopeRef clipScope;
    int version = function.GetCode()->GetSWFVersion();
    if (callerVersion >= 6 || special) {
        if (function.GetBaseClip())
            timeline = GetLiveClip(function.GetBaseClip(), callThis);
    } else {
        if (thisClip && !thisClip->IsClipGone())
            timeline = callThis;
        KVActionClip* base = timeline ? timeline->AsClip() : nullptr;
        version = base && base->GetMovieVersion() > 0 ? base->GetMovieVersion() : callerVersion;
        if (timeline) {
            // Names the clip lacks are the caller's globals.
            clipScope = m_runtime.NewScope(timeline, timeline, m_runtime.GetGlobalScope());
            enclosing = clipScope.get();
        }
    }
    KVScopeRef newScope = m_runtime.NewScope(timeline, nullptr, enclosing);
    KVVariableScope* scope = newScope.get(); // held by the state until the call ends
    scope->DeferActivation();

    State saved = std::move(m_state); // every field is set again below
    // A target set by the caller (tellTarget) is not the body's: its names resolve along its own
    // scope chain, and the caller's target comes back when it returns.
    KVActionRef savedTarget = std::move(m_target);
    const bool savedUnresolved = std::exchange(m_targetUnresolved, false);
    KVRenderActionObject* home = methodHome.home.get();
    m_constructors.push_back(std::move(methodHome));
    // The function, kept for the call, holds its code and pool.
    m_state.code = &function.GetCode();
    m_state.pool = &function.GetConstantPool();
    m_state.scope = std::move(newScope);
    m_state.thisObject = KVActionRef(callThis);
    m_state.function = &function;
    m_state.superRegister = -1;
    // Defined functions are a version 5 construct: their bodies never run with version 4 rules.
    m_state.version = std::max(version, 5);

    KVActionRef argumentsArray;
    bool wantArguments = !function.IsFunction2() ||
                         !(function.GetFlags2() & KVRenderActionFunction::kSuppressArguments) ||
                         (function.GetFlags2() & KVRenderActionFunction::kPreloadArguments);
    if (wantArguments) {
        argumentsArray = m_runtime.NewArray();
        auto* array = static_cast<KVRenderActionArray*>(argumentsArray.get());
        for (const KVRenderActionObject* argument : arguments)
            array->Append(*argument);
        argumentsArray->SetMember(KVString(u"callee"), KVRenderActionObject::Reference(&function), kMemberHidden);
        KVRenderActionObject caller;
        if (saved.function)
            caller.SetReference(saved.function);
        else
            caller.SetNull();
        argumentsArray->SetMember(KVString(u"caller"), caller, kMemberHidden);
        if (!function.IsFunction2() || !(function.GetFlags2() & (KVRenderActionFunction::kSuppressArguments |
                                                                 KVRenderActionFunction::kPreloadArguments)))
            scope->GetActivation()->SetMember(KVString(u"arguments"),
                                              KVRenderActionObject::Reference(argumentsArray.get()), 0);
    }
    BindArguments(function, callThis, arguments, *scope, argumentsArray.get(), home);
    m_stack.TruncateTo(stackBase);

    RunActions(*this, function.GetBodyStart(), function.GetBodyEnd());

    TakeReturn(result);
    m_stack.TruncateTo(stackBase);
    scope->ResetWithStack();
    m_state = std::move(saved);
    m_target = std::move(savedTarget);
    m_targetUnresolved = savedUnresolved;
    m_constructors.pop_back();
    LeaveCall();
}

void KVRenderActionContext::BindArguments(KVRenderActionFunction& function, KVRenderActionObject* thisObject,
                                          std::span<const KVRenderActionObject*> arguments, KVVariableScope& scope,
                                          KVRenderActionObject* argumentsArray, KVRenderActionObject* constructor)
{
    const auto& parameters = function.GetParameters();
    if (!function.IsFunction2()) {
        scope.UseSharedRegisters(m_runtime.GetSharedRegisters(), KVVariableScope::kSharedRegisterCount);
        for (size_t i = 0; i < parameters.size(); ++i)
            scope.GetActivation()->SetMember(parameters[i].name, i < arguments.size() ? *arguments[i] : KVRenderActionObject(), 0);
        return;
    }
    // A count of 0 leaves every register number to the shared registers.
    scope.MakeOwnRegisters(function.GetRegisterCount());
    uint16_t flags = function.GetFlags2();
    int next = 1;
    auto preload = [&](const KVRenderActionObject& value) {
        if (KVRenderActionObject* slot = scope.GetOwnRegister(next))
            *slot = value;
        ++next;
    };
    // The registers start undefined: a reference is set straight into its register.
    auto preloadReference = [&](KVRenderActionObject* target) {
        if (KVRenderActionObject* slot = scope.GetOwnRegister(next)) {
            if (target)
                slot->SetReference(target);
            else
                slot->SetUndefined();
        }
        ++next;
    };
    // A suppressed this or super still takes its register, left undefined.
    if (flags & KVRenderActionFunction::kPreloadThis)
        preloadReference(thisObject && !(flags & KVRenderActionFunction::kSuppressThis) && !thisObject->IsUndefined()
                             ? thisObject
                             : nullptr);
    if (flags & KVRenderActionFunction::kPreloadArguments)
        preloadReference(argumentsArray);
    if (flags & KVRenderActionFunction::kPreloadSuper) {
        KVRenderActionObject* superPrototype = constructor && !(flags & KVRenderActionFunction::kSuppressSuper)
                                                   ? constructor->GetProto()
                                                   : nullptr;
        // With no class above, super is still an object: one of no class at all.
        KVActionRef noClass;
        if (!superPrototype && constructor && !(flags & KVRenderActionFunction::kSuppressSuper)) {
            noClass = m_runtime.Create<KVRenderActionObject>();
            noClass->SetObject();
            noClass->SetFlags(static_cast<uint16_t>(noClass->GetFlags() | kValueBare));
            superPrototype = noClass.get();
        }
        m_state.superRegister = next;
        preload(superPrototype ? KVRenderActionObject::Reference(m_runtime.Create<KVRenderActionSuper>(superPrototype, thisObject).get())
                               : KVRenderActionObject());
    }
    KVRenderActionObject* timeline = scope.GetTimeline();
    KVActionClip* timelineClip = timeline && (flags & (KVRenderActionFunction::kPreloadRoot |
                                                       KVRenderActionFunction::kPreloadParent))
                                     ? timeline->AsClip()
                                     : nullptr;
    if (flags & KVRenderActionFunction::kPreloadRoot) {
        KVRenderActionObject* root = timelineClip ? timelineClip->GetRootClip() : nullptr;
        preloadReference(root);
    }
    if (flags & KVRenderActionFunction::kPreloadParent) {
        // The parent a name lookup of _parent finds: that of the function's timeline, whatever
        // this is. Without a parent no register is taken: _global moves up into it.
        KVActionClip* clip = timelineClip;
        if (KVRenderActionObject* parent = clip ? clip->GetParentClip() : nullptr)
            preloadReference(parent);
    }
    if (flags & KVRenderActionFunction::kPreloadGlobal)
        preloadReference(GetGlobal());
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].registerNumber != 0) {
            if (KVRenderActionObject* slot = scope.GetOwnRegister(parameters[i].registerNumber)) {
                if (i < arguments.size())
                    *slot = *arguments[i];
                else
                    slot->SetUndefined();
            }
        } else {
            scope.GetActivation()->SetMember(parameters[i].name,
                                             i < arguments.size() ? *arguments[i] : KVRenderActionObject(), 0);
        }
    }
}

KVActionRef KVRenderActionContext::Allocate(const KVRenderActionObject& constructorValue)
{
    KVRenderActionObject* constructor = const_cast<KVRenderActionObject*>(constructorValue.Dereference());
    if (!constructor->IsFunction() || !constructor->IsHeap())
        return nullptr;
    KVRenderActionObject prototype;
    constructor->GetMember(KVString(u"prototype"), prototype);
    KVRenderActionObject* prototypeObject = prototype.Dereference()->IsHeap() ? prototype.Dereference() : nullptr;
    KVActionRef object;
    KVRenderActionObject allocator;
    // A script constructor makes a plain object, but for a class that extends a built-in class: its
    // super() call makes the object of that class's kind.
    KVRenderActionObject* allocatorHolder = prototypeObject;
    if (prototypeObject && AsScriptFunction(constructor)) {
        KVRenderActionObject* builtIn = ExtendedBuiltInClass(constructor);
        KVRenderActionObject builtInPrototype;
        allocatorHolder = builtIn && builtIn->GetMember(KVString(u"prototype"), builtInPrototype) &&
                                  builtInPrototype.Dereference()->IsHeap()
                              ? builtInPrototype.Dereference()
                              : nullptr;
    }
    if (allocatorHolder && allocatorHolder->GetMember(KVString(u"allocator"), allocator) &&
        allocator.Dereference()->GetNative()) {
        KVRenderActionObject made;
        CallNative(allocator.Dereference()->GetNative(), nullptr, 0, made);
        KVRenderActionObject* target = made.Dereference();
        if (target->IsHeap())
            object = KVActionRef(target);
    }
    if (!object) {
        object = m_runtime.Create<KVRenderActionObject>();
        object->SetObject();
    }
    if (prototypeObject)
        object->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototypeObject),
                          kMemberHidden | kMemberForce);
    object->SetMember(KVString(u"__constructor__"), KVRenderActionObject::Reference(constructor),
                      kMemberHidden | kMemberForce);
    // From version 7 an instance inherits "constructor" from its prototype.
    if (GetVersion() < 7)
        object->SetMember(KVString(u"constructor"), KVRenderActionObject::Reference(constructor),
                          kMemberHidden | kMemberForce);
    return object;
}

KVActionRef KVRenderActionContext::Construct(const KVRenderActionObject& constructor, int argumentCount)
{
    KVActionRef object = Allocate(constructor);
    if (!object) {
        PopArguments(argumentCount);
        return nullptr;
    }
    KVRenderActionObject returned;
    CallValue(constructor, object.get(), argumentCount, returned);
    // A built-in constructor may answer an object of its own (new Object(o) is o itself);
    // what a script constructor returns is dropped.
    KVRenderActionObject* answer = returned.Dereference();
    if (!AsScriptFunction(const_cast<KVRenderActionObject*>(constructor.Dereference())) && answer->IsHeap() &&
        answer != object.get())
        return KVActionRef(answer);
    return object;
}

KVActionRef KVRenderActionContext::BoxPrimitive(const KVRenderActionObject& value)
{
    const KVRenderActionObject* primitive = value.Dereference();
    const char16_t* className = primitive->IsString() ? u"String"
                              : primitive->GetType() == kActionBoolean ? u"Boolean"
                              : primitive->IsNumeric() ? u"Number" : nullptr;
    KVRenderActionObject* constructor = className ? m_runtime.GetClass(KVString(className)) : nullptr;
    if (!constructor)
        return nullptr;
    m_stack.PushValue(*primitive);
    return Construct(KVRenderActionObject::Reference(constructor), 1);
}
