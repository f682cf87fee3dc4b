// The state of the running interpreter and the operations every action uses: variables, target
// paths, calls, construction and the conversions that may run a script's valueOf or toString.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "script/interpreter/KVActionCode.h"
#include "script/interpreter/KVRenderActionStack.h"
#include "script/interpreter/KVVariableScope.h"
#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;
class KVRenderActionFunction;

class KVRenderActionContext {
public:
    using KVActionPoolPtr = std::shared_ptr<const KVActionConstantPool>;
    // What a block execution or a call saves and restores. The code and the pool are held by whoever
    // runs them (the executed block, the called function, the code's pool table) for as long as they
    // run, so the state points at those holders instead of counting them again.
    struct State {
        const KVActionCodePtr* code = nullptr;
        const KVActionPoolPtr* pool = nullptr;
        KVScopeRef scope;
        KVActionRef thisObject;
        // A frame script's own "this" once the script stores a variable of that name: it lasts for
        // the script's run only and never becomes a member of the clip.
        KVActionRef thisVariable;
        KVRenderActionFunction* function = nullptr;
        int superRegister = -1;
        int version = 8;
    };

    explicit KVRenderActionContext(KVActionRuntime& runtime);
    KVRenderActionContext(const KVRenderActionContext&) = delete;
    KVRenderActionContext& operator=(const KVRenderActionContext&) = delete;
    ~KVRenderActionContext();

    KVActionRuntime& GetRuntime() { return m_runtime; }
    KVRenderActionStack& GetStack() { return m_stack; }
    State& GetState() { return m_state; }
    int GetVersion() const { return m_state.version; }
    KVVariableScope* GetScope() const { return m_state.scope.get(); }
    KVRenderActionObject* GetThis() const { return m_state.thisObject.get(); }
    KVRenderActionObject* GetGlobal() const;
    const KVActionCodePtr& GetCode() const { return m_state.code ? *m_state.code : NoCode(); }
    const KVActionConstantPool* GetConstantPool() const { return m_state.pool ? m_state.pool->get() : nullptr; }
    // The pool and its holder, which must outlive the code's run (a code's own pool table does).
    const KVActionPoolPtr& GetConstantPoolPtr() const { return m_state.pool ? *m_state.pool : NoPool(); }
    void SetConstantPool(const KVActionPoolPtr& pool) { m_state.pool = &pool; }
    KVRenderActionFunction* GetRunningFunction() const { return m_state.function; }
    int GetSuperRegister() const { return m_state.superRegister; }
    int GetNestingDepth() const { return m_nestingDepth; }

    // Natives: pops one argument (dereferenced copy) while any are left, else undefined.
    KVRenderActionObject PopArgument(int& remaining);
    void PopArguments(int count);
    // The this object of a native when it is of the type (references followed), else null.
    KVRenderActionObject* GetThisOfType(uint32_t type) const;

    // Conversions that run a script's valueOf/toString on objects.
    KVString ToString(const KVRenderActionObject& value);
    double ToNumber(const KVRenderActionObject& value);
    bool ToBoolean(const KVRenderActionObject& value) const;
    // An object's primitive: valueOf for numbers, toString for text (or when valueOf gives an object).
    KVRenderActionObject ToPrimitive(const KVRenderActionObject& value, bool preferString);

    // Target and variables.
    void SetTarget(KVRenderActionObject* target, bool unresolved);
    bool HasTarget() const { return m_target || m_targetUnresolved; }
    KVRenderActionObject* GetTargetClip() const;
    // Where a target action's plain name ("mc3") is looked up: the target clip, or the level root
    // while a named target was not found.
    KVRenderActionObject* GetNameHolder() const;
    bool ResolveSpecialIdentifier(const KVString& name, KVRenderActionObject& result);
    // "_global", when no variable of that name is found first.
    bool ResolveGlobalName(const KVString& name, KVRenderActionObject& result);
    bool LookupVariable(const KVString& name, KVRenderActionObject& result, KVActionRef* foundIn);
    // Walks a path of "/", ":" or "." segments; the text keeps its last segment.
    // Inside a path a clip's child wins over a variable of its name; for a target (read as a
    // target), and for a slash path read as a value (lastChildFirst), the last segment's too.
    bool ResolveTargetPath(KVString& path, KVRenderActionObject& result, KVActionRef* foundIn,
                           bool childLast = false, bool lastChildFirst = false);
    bool ResolveName(const KVRenderActionObject& name, KVRenderActionObject& result, KVActionRef* foundIn);
    // ResolveName for a name its caller keeps unchanged until it returns (still on the stack, say):
    // a plain variable name is then looked up without a copy of its text.
    bool ResolveStableName(const KVRenderActionObject& name, KVRenderActionObject& result, KVActionRef* foundIn);
    void SetVariable(const KVRenderActionObject& name, const KVRenderActionObject& value);
    // The object that holds a path's last segment ("a.b" for "a.b.c") and that segment; false
    // when the text is no path or its holder is not found.
    bool ResolvePathHolder(const KVString& name, KVRenderActionObject& holder, KVString& member);
    // The holder a path before its variable names ("" the target clip, ".." its parent); a target's
    // path (a frame's) ends in a clip.
    bool ResolveHolderPath(const KVString& holderPath, KVRenderActionObject& holder, bool target = false);

    // Version-4 movies know slash paths only: a dot or colon is part of a name (but the last colon,
    // which names a variable), "_root" and "this" name nothing, and no clip is a variable's value.
    bool UsesSlashPaths() const { return GetVersion() < 5; }
    // The clip a slash path names from the target clip ("" the target clip itself).
    bool ResolveSlashTarget(const KVString& path, KVRenderActionObject& result);
    bool ResolveSlashName(const KVString& name, KVRenderActionObject& result, KVActionRef* foundIn);
    // Stores through "path:name" or "path.name"; false for a plain name, which the caller stores.
    bool SetSlashVariable(const KVString& name, const KVRenderActionObject& value);
    // The super object of the running method, which also becomes the pending super.
    bool GetSuper(KVRenderActionObject& result);
    void SetPendingSuper(KVRenderActionObject* value, KVRenderActionObject* thisObject = nullptr)
    {
        m_pendingSuper = KVActionRef(value);
        m_pendingSuperThis = KVActionRef(thisObject);
    }
    // A pushed value that may be super: the next call on its prototype is one through super.
    void SetPendingSuperValue(KVRenderActionObject* pushed);
    // Whether the running native function was called through super (a class's super(...)).
    bool IsNativeSuperCall() const { return m_nativeSuperCall; }
    // The prototype the running method was found on (null outside methods).
    KVRenderActionObject* GetMethodHome()
    {
        if (m_constructors.empty())
            return nullptr;
        MethodHome& top = m_constructors.back();
        if (top.function)
            FindPendingMethodHome(top);
        return top.home.get();
    }

    // The clip whose timeline the running code belongs to; once that clip has left the stage, the
    // clip now at its path, else the this clip, else the level root.
    KVRenderActionObject* GetBaseClip() const;
    // The clip that stands for a clip, as above, for code whose this object is self.
    KVRenderActionObject* GetLiveClip(KVRenderActionObject* clip, KVRenderActionObject* self);
    // Whether the clip whose timeline the running code belongs to has left the stage.
    bool IsBaseClipRemoved() const;
    // Ends the running code (as a Return of undefined) when its clip has left the stage.
    bool HaltForRemovedClip();
    // The scope a function defined now keeps: the current one, with the open with blocks on top.
    KVScopeRef CaptureScope();
    // Whether an object holds a variable: a member (own, or through the prototypes when deep) or a
    // property of a clip ("_x").
    static bool HasVariable(KVRenderActionObject& object, const KVString& name, bool deep);
    // The member value SetVariable of a plain name would overwrite as it stands (no setter, watch,
    // protection or class property in the way); null when the store would go anywhere else.
    KVRenderActionObject* FindPlainStoreTarget(const KVString& name);
    // A primitive as an object of its class (new String(s) and the like); null for other values.
    KVActionRef BoxPrimitive(const KVRenderActionObject& value);

    // Calls. The arguments are on the operand stack, the first on top; the call pops them and
    // writes the result. Anything but a function gives undefined.
    void CallValue(const KVRenderActionObject& callee, KVRenderActionObject* thisObject, int argumentCount,
                   KVRenderActionObject& result);
    // special: the player calls, not code (conversions, accessors, watchers).
    void CallScript(KVRenderActionFunction& function, KVRenderActionObject* thisObject, int argumentCount,
                    KVRenderActionObject& result, bool special = false, bool accessor = false);
    void CallNative(KVActionNative handler, KVRenderActionObject* thisObject, int argumentCount,
                    KVRenderActionObject& result);
    // Calls with arguments given in order (pushed here).
    void CallWithArguments(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                           const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject& result);
    // The same for a call the player makes of its own (toString and valueOf of a conversion, an
    // accessor, a watcher): a function runs as a closure whoever's code caused it.
    void CallSpecial(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                     const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject& result);
    // An accessor's getter or setter: wherever it was found, its super is the prototype above the
    // this object's own prototype.
    void CallAccessorFunction(const KVRenderActionObject& callee, KVRenderActionObject* thisObject,
                              const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject& result);
    bool CallMethod(KVRenderActionObject& object, const KVString& name, int argumentCount,
                    KVRenderActionObject& result);
    // new: the object made by the class's allocator (or a plain one) after its constructor ran;
    // null when there is no constructor.
    KVActionRef Construct(const KVRenderActionObject& constructor, int argumentCount);
    // An empty object of a class without running its constructor (InitArray, InitObject).
    KVActionRef Allocate(const KVRenderActionObject& constructor);

    // Unwinding: Return, Throw and a stop of the whole execution.
    bool IsUnwinding() const { return m_unwinding != 0; }
    bool IsThrowing() const { return (m_unwinding & kThrowing) != 0; }
    bool IsAborted() const { return (m_unwinding & kAborted) != 0; }
    void SetReturn(const KVRenderActionObject& value)
    {
        m_returnValue = value;
        m_unwinding |= kReturning;
    }
    void Throw(const KVRenderActionObject& value);
    bool TakeThrown(KVRenderActionObject& value);
    // Takes a Return in progress (its value), so a finally block can run first.
    bool TakePendingReturn(KVRenderActionObject& value) { return TakeReturn(value); }
    // Stops every running script of this execution; the host hears why.
    void Abort(const KVString& reason);
    void ClearAbort() { m_unwinding &= static_cast<uint8_t>(~kAborted); }

    // Bookkeeping of the dispatcher.
    void EnterBlock() { ++m_nestingDepth; }
    void LeaveBlock() { --m_nestingDepth; }
    // Stops the execution once the runtime's action budget ran out (the dispatcher counts).
    void StopForTimeLimit();

private:
    friend class KVActionRuntime;
    struct CallFrame;
    // Where the running method was found. A body that cannot name super rarely needs it: its search
    // waits for the first question (the function is then set, held by the call, and self is the
    // call's this object, held by the state).
    struct MethodHome {
        KVActionRef home;
        KVRenderActionObject* self = nullptr;
        KVRenderActionFunction* function = nullptr;
    };
    void FindPendingMethodHome(MethodHome& entry);

    bool TakeReturn(KVRenderActionObject& value);
    void BindArguments(KVRenderActionFunction& function, KVRenderActionObject* thisObject,
                       std::span<const KVRenderActionObject*> arguments, KVVariableScope& scope,
                       KVRenderActionObject* argumentsArray, KVRenderActionObject* superClass);
    bool EnterCall();
    // The object that stands for a clip's scope: the SetTarget target, else the (live) clip.
    KVRenderActionObject* GetScopeClipObject(KVVariableScope& scope) const;
    // The SetTarget target while it is set and, for a clip, still on the stage.
    KVRenderActionObject* GetLiveTarget() const;
    // The objects searched for a variable, innermost first; false to stop.
    template <class Visit> bool VisitScopeObjects(Visit&& visit);
    // Walks the segments of a path from an object; the text keeps the segment it stopped at.
    bool WalkPath(KVRenderActionObject current, KVString text, char16_t separator, KVString& path,
                  KVRenderActionObject& result, KVActionRef* foundIn, bool childLast);
    void LeaveCall() { --m_callDepth; }
    // Whether a text is a plain variable name (no path, no special name), remembered by its buffer.
    bool IsPlainName(const KVString& name);

    static const KVActionCodePtr& NoCode();
    static const KVActionPoolPtr& NoPool();

    KVActionRuntime& m_runtime;
    KVRenderActionStack m_stack;
    State m_state;
    KVActionRef m_target;
    bool m_targetUnresolved = false;
    bool m_specialCall = false; // the next call is one the player makes
    bool m_accessorCall = false; // the next call runs an accessor's getter or setter
    KVActionRef m_pendingSuper;
    KVActionRef m_pendingSuperThis; // the this a super value was made for
    bool m_nativeSuperCall = false;
    std::vector<MethodHome> m_constructors;
    KVRenderActionObject m_returnValue;
    KVRenderActionObject m_thrownValue;
    // Return, Throw and stop in progress, one bit each: the dispatch loop tests them at once.
    static constexpr uint8_t kReturning = 1;
    static constexpr uint8_t kThrowing = 2;
    static constexpr uint8_t kAborted = 4;
    uint8_t m_unwinding = 0;
    int m_nestingDepth = 0;
    int m_callDepth = 0;
    // Names already classified, by their text: an entry keeps its text, so the buffer cannot be
    // freed and reused (nor changed: texts copy before writing), and the same buffer is the same name.
    struct NameKind {
        KVString text;
        bool plain = false;
    };
    std::array<NameKind, 16> m_nameKinds;
};
