// The script half of a player: its counted objects, the global object and scope, the prototypes by
// type, the interpreter context, and the limits that keep a script from hanging or overflowing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "script/interpreter/KVActionCode.h"
#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/interpreter/KVVariableScope.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderDoAction;

class KVActionRuntime {
public:
    // A tick's scripts may run this long before the one running is stopped; a ScriptLimits
    // record of the movie, or the host, may change it.
    static constexpr double kDefaultScriptTimeout = 15.0;
    static constexpr int kDefaultMaxCallDepth = 256;
    // Milliseconds of a monotonic clock; tests put in one of their own.
    using Clock = std::function<double()>;
    static constexpr int kMaxStackDepth = 1 << 18;

    // Installs the built-in classes; the host may be null (traces are then dropped).
    explicit KVActionRuntime(KVActionHost* host = nullptr, int swfVersion = 8);
    KVActionRuntime(const KVActionRuntime&) = delete;
    KVActionRuntime& operator=(const KVActionRuntime&) = delete;
    // Destroys every object it still owns, cycles included. Outside holders must let go first.
    ~KVActionRuntime();

    KVActionHost& GetHost() { return m_host ? *m_host : m_quietHost; }
    void SetHost(KVActionHost* host) { m_host = host; }
    // The version of the code running, whose rules hold (member names are case-sensitive from
    // version 7); the root movie's while no script runs.
    int GetSWFVersion() const
    {
        return m_context && m_context->GetNestingDepth() > 0 ? m_context->GetVersion() : m_swfVersion;
    }
    void SetSWFVersion(int version) { m_swfVersion = version; }
    bool IsCaseSensitive() const { return GetSWFVersion() >= 7; }

    // Movies of version 7 and later get built-ins of their own, apart from those of earlier
    // movies: each group has its global object and scope, its prototypes and its class
    // registrations. The code that runs picks its group by its version. A group's built-ins are
    // made the first time something of that group needs them: most players only ever run one.
    static constexpr int kRealmCount = 2;
    static int RealmOf(int version) { return version >= 7 ? 1 : 0; }
    int GetRealm() const { return m_installingRealm >= 0 ? m_installingRealm : RealmOf(GetSWFVersion()); }
    // Runs install once for each group made so far, with that group's built-ins current, and
    // keeps it to run in every group made later, after the same installs in the same order:
    // what a host adds to the built-ins, every group gets.
    void ForEachRealm(std::function<void()> install);
    // Runs visit once for each group made so far, with that group's built-ins current; groups
    // made later do not see it.
    void ForEachBuiltRealm(const std::function<void()>& visit);
    bool IsRealmBuilt(int realm) const { return m_realms[static_cast<size_t>(realm)].global != nullptr; }
    // The member of the running group's global object that holds one of the objects whose state
    // all groups share (Key, Mouse, Stage, Selection); while that group is not made, another's.
    // Null when no group is made yet (nobody has listened). Makes no group.
    KVRenderActionVariable* FindSharedGlobal(const KVString& name);
    // What the global object of each group made so far holds under the name (heap objects only),
    // in the order of the groups. Makes no group.
    std::vector<KVRenderActionObject*> GroupGlobals(const KVString& name);

    // A new counted object owned by this runtime (class prototypes not set).
    template <class T, class... Args>
    KVRef<T> Create(Args&&... args)
    {
        T* object = new T(std::forward<Args>(args)...);
        object->SetFlags(static_cast<uint16_t>(object->GetFlags() | kValueHeap));
        object->SetOwner(this);
        RegisterObject(object);
        return KVRef<T>(object);
    }
    // A plain object whose "__proto__" is Object.prototype.
    KVActionRef NewObject();
    // A new empty Array with the Array prototype.
    KVActionRef NewArray();
    // A counted native function that can carry members (class constructors).
    KVActionRef NewNativeFunction(KVActionNative handler);
    KVScopeRef NewScope(KVRenderActionObject* timeline, KVRenderActionObject* activation, KVVariableScope* parent);
    // The scope of a clip's frame scripts: variables on the clip, the global scope outside.
    KVScopeRef NewClipScope(KVRenderActionObject* clip);
    // The same for a clip of a movie of the given version.
    KVScopeRef NewClipScope(KVRenderActionObject* clip, int version);
    // Takes a scope whose last reference went: cleared and kept for reuse, or deleted.
    void RecycleScope(KVVariableScope* scope);

    // The list keeps each object's place in the object itself: adding and removing cost no search.
    void RegisterObject(KVDynamicObject* object)
    {
        if (IsListed(object))
            return;
        object->SetListIndex(static_cast<uint32_t>(m_objects.size()));
        m_objects.push_back(object);
    }
    void UnregisterObject(KVDynamicObject* object)
    {
        if (!IsListed(object))
            return;
        KVDynamicObject* last = m_objects.back();
        last->SetListIndex(object->GetListIndex());
        m_objects[object->GetListIndex()] = last;
        m_objects.pop_back();
        object->SetListIndex(KVDynamicObject::kNotListed);
    }
    bool IsTearingDown() const { return m_tearingDown; }
    size_t GetObjectCount() const { return m_objects.size(); }
    // Every object the runtime counts, in no particular order (nothing may be created meanwhile).
    template <class Visit>
    void ForEachObject(Visit visit) const
    {
        for (KVDynamicObject* object : m_objects)
            visit(object);
    }
    // Frees the objects that only cycles hold (never while a script runs); returns how many.
    size_t CollectCycles();
    // Collects once the live objects have grown well past what survived the last collection, so
    // that the cost stays in proportion to the objects made.
    size_t CollectCyclesIfGrown();

    KVRenderActionObject* GetTypePrototype(uint32_t type) { return GetTypePrototypeOf(type, GetRealm()); }
    // The prototype a new object of the type gets in the group of a movie of the given version.
    KVRenderActionObject* GetTypePrototypeFor(uint32_t type, int version)
    {
        return GetTypePrototypeOf(type, RealmOf(version));
    }
    void SetTypePrototype(uint32_t type, KVRenderActionObject* prototype);
    KVRenderActionObject* GetGlobal() { return RealmAt(GetRealm()).global.get(); }
    KVVariableScope* GetGlobalScope() { return RealmAt(GetRealm()).globalScope.get(); }
    KVRenderActionObject* GetGlobalFor(int version) { return RealmAt(RealmOf(version)).global.get(); }
    KVVariableScope* GetGlobalScopeFor(int version) { return RealmAt(RealmOf(version)).globalScope.get(); }

    // Object.registerClass: classes by symbol name, in the group of the code that registers them
    // (names compared without regard to case before version 7); null unbinds. A clip finds the class
    // of its symbol in the group of its own movie.
    void RegisterClass(const KVString& symbol, KVRenderActionObject* constructor);
    KVRenderActionObject* GetRegisteredClass(const KVString& symbol, int version) const;
    // A new main movie starts with no registrations.
    void ResetRegistrations();
    KVRenderActionObject* GetSharedRegisters() { return m_registers.data(); }
    KVRenderActionContext& GetContext() { return *m_context; }
    // A class by its global name ("Array"), dereferenced; null when absent.
    KVRenderActionObject* GetClass(const KVString& name);
    // The "prototype" of a global class, or null.
    KVRenderActionObject* GetClassPrototype(const KVString& name);

    // Limits: running time of a tick's scripts (seconds) and nested calls.
    void SetScriptTimeout(double seconds) { m_scriptTimeout = seconds; }
    double GetScriptTimeout() const { return m_scriptTimeout; }
    void SetClock(Clock clock);
    void SetMaxCallDepth(int depth) { m_maxCallDepth = depth; }
    int GetMaxCallDepth() const { return m_maxCallDepth; }
    // A new tick: its scripts' time starts now.
    // The shared registers do not outlive the tick whose scripts set them.
    void BeginTick()
    {
        RestartScriptClock();
        for (KVRenderActionObject& value : m_registers)
            value.SetUndefined();
        m_context->GetStack().RemoveAll();
        m_context->GetStack().ClearFreeSlots();
    }
    // The scripts' time limit starts afresh from now.
    void RestartScriptClock()
    {
        m_actionsThisTick = 0;
        m_tickStart = m_clock();
    }
    // The scripts a player runs for one tick or event share one time limit. A script started
    // outside every such span is a host's step between ticks (a call from the program, a movie
    // it places): it gets the whole limit instead of what the last tick left of it.
    class TickSpan {
    public:
        explicit TickSpan(KVActionRuntime& runtime) : m_runtime(runtime)
        {
            runtime.BeginTick();
            ++runtime.m_openTicks;
        }
        ~TickSpan() { --m_runtime.m_openTicks; }
        TickSpan(const TickSpan&) = delete;
        TickSpan& operator=(const TickSpan&) = delete;

    private:
        KVActionRuntime& m_runtime;
    };
    // False once the tick's scripts have run longer than the time limit. The clock is read every
    // few thousand actions only, which keeps the check cheap.
    bool ChargeAction()
    {
        if ((++m_actionsThisTick & (kActionsPerClockRead - 1)) != 0)
            return true;
        return m_clock() - m_tickStart <= m_scriptTimeout * 1000.0;
    }

    // The shared copy of a block's bytes; the same block gives the same copy while its bytes stay.
    KVActionCodePtr GetCode(const KVRenderDoAction& block, int swfVersion);
    // Forgets the copy of a block that goes away (functions keep theirs).
    void ForgetCode(const KVRenderDoAction& block) { m_codeCache.erase(&block); }
    // Runs code with a this object in a scope. False when it was stopped (budget, depth, bad bytes).
    bool Execute(const KVActionCodePtr& code, KVRenderActionObject* thisObject, KVVariableScope* scope);
    // Runs a block on a clip in the clip's scope.
    bool ExecuteOnClip(const KVRenderDoAction& block, KVRenderActionObject* clip, int swfVersion);

    // Entry points for the player and the built-ins: call with arguments in order.
    bool CallFunction(const KVRenderActionObject& function, KVRenderActionObject* thisObject,
                      const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject* result);
    bool CallMethodByName(KVRenderActionObject& object, const KVString& name,
                          const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject* result);

    // Used by the value model.
    void CallAccessor(KVRenderActionObject* function, KVRenderActionObject& self, const KVRenderActionObject* argument,
                      KVRenderActionObject& result);
    bool CallWatchCallback(KVRenderActionObject& self, const KVRenderActionObject& callback, const KVString& name,
                           const KVRenderActionObject& oldValue, const KVRenderActionObject& newValue,
                           const KVRenderActionObject& userData, KVRenderActionObject& stored);

private:
    bool IsListed(const KVDynamicObject* object) const
    {
        uint32_t index = object->GetListIndex();
        return index < m_objects.size() && m_objects[index] == object;
    }
    bool RunTopLevel(const KVActionCodePtr& code, uint32_t start, uint32_t end);
    // Before a script starts: outside a tick, no script running, the host takes a new step.
    void StartHostStep()
    {
        if (m_openTicks == 0 && m_context->GetNestingDepth() == 0)
            RestartScriptClock();
    }
    KVRenderActionObject* GetTypePrototypeOf(uint32_t type, int realm);

    struct Realm {
        KVActionRef global; // null until the group is made
        KVScopeRef globalScope;
        std::array<KVActionRef, kActionTypeCount> typePrototypes;
        std::vector<std::pair<KVString, KVActionRef>> registeredClasses;
    };
    // A host's install, with the version whose rules held when it first ran.
    struct Install {
        std::function<void()> run;
        int version;
    };
    Realm& RealmAt(int realm)
    {
        Realm& found = m_realms[static_cast<size_t>(realm)];
        if (!found.global) [[unlikely]]
            BuildRealm(realm);
        return found;
    }
    void BuildRealm(int realm);
    void RunInstall(int realm, int version, const std::function<void()>& install);
    void ShareEventObjects(int realm);

    KVActionHost* m_host;
    KVActionHost m_quietHost;
    int m_swfVersion;
    bool m_tearingDown = false;
    size_t m_survivors = 0;
    std::vector<KVDynamicObject*> m_objects;
    std::vector<KVVariableScope*> m_spareScopes; // cleared, unlisted, owned here
    std::array<Realm, kRealmCount> m_realms;
    int m_installingRealm = -1;
    const int m_builtInsVersion; // the version whose rules held while the built-ins were installed
    std::vector<Install> m_installs;
    bool m_closing = false; // no group is made any more
    std::array<KVRenderActionObject, KVVariableScope::kSharedRegisterCount> m_registers;
    std::unique_ptr<KVRenderActionContext> m_context;
    std::unordered_map<const KVRenderDoAction*, KVActionCodePtr> m_codeCache;
    static constexpr uint64_t kActionsPerClockRead = 4096;
    Clock m_clock;
    double m_scriptTimeout = kDefaultScriptTimeout;
    double m_tickStart = 0;
    uint64_t m_actionsThisTick = 0;
    int m_openTicks = 0;
    int m_maxCallDepth = kDefaultMaxCallDepth;
};
