// The script half of a player: object ownership, globals, code copies and the entry points.
#include "script/interpreter/KVActionRuntime.h"

#include <algorithm>

#include "script/interpreter/KVActionCycleCollector.h"
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionDispatcher.h"
#include "script/value/KVRenderActionVariable.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/library/KVRenderActionListenerObject.h"
#include "swf/tags/KVRenderDoAction.h"

#include <chrono>

KVActionRuntime::KVActionRuntime(KVActionHost* host, int swfVersion)
    : m_host(host), m_swfVersion(swfVersion), m_builtInsVersion(swfVersion)
{
    SetClock(nullptr);
    m_context = std::make_unique<KVRenderActionContext>(*this);
    for (KVRenderActionObject& value : m_registers)
        value.SetOwner(this);
}

void KVActionRuntime::BuildRealm(int realm)
{
    if (m_closing)
        return;
    Realm& made = m_realms[static_cast<size_t>(realm)];
    made.global = Create<KVRenderActionObject>();
    made.global->SetObject();
    made.globalScope = NewScope(nullptr, made.global.get(), nullptr);
    made.globalScope->UseSharedRegisters(m_registers.data(), KVVariableScope::kSharedRegisterCount);
    RunInstall(realm, m_builtInsVersion, [this] { InstallActionBuiltins(*this); });
    ShareEventObjects(realm);
    // An install added while these run has already run here by itself.
    const size_t count = m_installs.size();
    for (size_t i = 0; i < count; ++i) {
        const Install install = m_installs[i];
        RunInstall(realm, install.version, install.run);
    }
}

void KVActionRuntime::RunInstall(int realm, int version, const std::function<void()>& install)
{
    // Member rules depend on the version (letter case, members hidden from early movies): a group
    // made while other code runs is built by the rules the first group was built by.
    const int outerRealm = m_installingRealm;
    const int outerVersion = m_swfVersion;
    const int outerCodeVersion = m_context->GetState().version;
    m_installingRealm = realm;
    m_swfVersion = version;
    m_context->GetState().version = version;
    install();
    m_context->GetState().version = outerCodeVersion;
    m_swfVersion = outerVersion;
    m_installingRealm = outerRealm;
}

void KVActionRuntime::ShareEventObjects(int realm)
{
    // Each group has its own Key, Mouse, Stage and Selection, with listeners of its own; the state
    // behind them is the first group's, so that every group sees the same keys, pointer, view and
    // focus, and the player's events reach the listeners of both.
    static_assert(kRealmCount == 2);
    const int other = 1 - realm;
    if (!IsRealmBuilt(other))
        return;
    KVRenderActionObject* from = m_realms[static_cast<size_t>(other)].global.get();
    KVRenderActionObject* to = m_realms[static_cast<size_t>(realm)].global.get();
    for (uint32_t type : {kActionKey, kActionMouse, kActionStage, kActionSelection}) {
        const KVString name(KVRenderActionListenerObject::GlobalName(type));
        KVRenderActionVariable* first = from->FindMember(name);
        KVRenderActionVariable* made = to->FindMember(name);
        auto* firstObject = first ? dynamic_cast<KVRenderActionListenerObject*>(first->GetValue().Dereference()) : nullptr;
        auto* madeObject = made ? dynamic_cast<KVRenderActionListenerObject*>(made->GetValue().Dereference()) : nullptr;
        if (firstObject && madeObject && firstObject->GetType() == type && madeObject->GetType() == type)
            madeObject->ShareStateOf(firstObject->StateHolder());
    }
}

std::vector<KVRenderActionObject*> KVActionRuntime::GroupGlobals(const KVString& name)
{
    std::vector<KVRenderActionObject*> found;
    for (const Realm& realm : m_realms) {
        if (!realm.global)
            continue;
        KVRenderActionVariable* member = realm.global->FindMember(name);
        KVRenderActionObject* object = member ? member->GetValue().Dereference() : nullptr;
        if (object && object->IsHeap())
            found.push_back(object);
    }
    return found;
}

KVRenderActionVariable* KVActionRuntime::FindSharedGlobal(const KVString& name)
{
    static_assert(kRealmCount == 2);
    const int running = GetRealm();
    for (int realm : {running, 1 - running})
        if (IsRealmBuilt(realm))
            return m_realms[static_cast<size_t>(realm)].global->FindMember(name);
    return nullptr;
}

void KVActionRuntime::ForEachRealm(std::function<void()> install)
{
    const int version = GetSWFVersion();
    std::array<bool, kRealmCount> built{};
    for (int realm = 0; realm < kRealmCount; ++realm)
        built[static_cast<size_t>(realm)] = IsRealmBuilt(realm);
    m_installs.push_back(Install{install, version});
    for (int realm = 0; realm < kRealmCount; ++realm)
        if (built[static_cast<size_t>(realm)])
            RunInstall(realm, version, install);
}

void KVActionRuntime::ForEachBuiltRealm(const std::function<void()>& visit)
{
    const int outer = m_installingRealm;
    for (int realm = 0; realm < kRealmCount; ++realm) {
        if (!IsRealmBuilt(realm))
            continue;
        m_installingRealm = realm;
        visit();
    }
    m_installingRealm = outer;
}

void KVActionRuntime::SetClock(Clock clock)
{
    if (!clock) {
        clock = [] {
            auto now = std::chrono::steady_clock::now().time_since_epoch();
            return std::chrono::duration<double, std::milli>(now).count();
        };
    }
    m_clock = std::move(clock);
    m_tickStart = m_clock();
}

KVActionRuntime::~KVActionRuntime()
{
    // First every holder lets go, with every object pinned so that nothing is deleted while the
    // references unwind; then every object goes, cycles included.
    m_context->GetStack().RemoveAll();
    m_context->GetStack().ClearFreeSlots();
    m_context->m_state = {};
    m_context->m_target = nullptr;
    m_context->SetPendingSuper(nullptr);
    m_context->m_constructors.clear();
    m_context->m_returnValue.SetUndefined();
    m_context->m_thrownValue.SetUndefined();
    for (KVRenderActionObject& value : m_registers)
        value.SetUndefined();
    m_codeCache.clear();
    m_closing = true;
    m_installs.clear();
    std::vector<KVDynamicObject*> objects = m_objects;
    for (KVDynamicObject* object : objects)
        object->AddRef();
    for (KVDynamicObject* object : objects)
        object->Clear();
    for (Realm& realm : m_realms) {
        for (KVActionRef& prototype : realm.typePrototypes)
            prototype = nullptr;
        realm.registeredClasses.clear();
        realm.global = nullptr;
        realm.globalScope = nullptr;
    }
    m_tearingDown = true;
    m_objects.clear();
    for (KVDynamicObject* object : objects)
        delete object;
    for (KVVariableScope* scope : m_spareScopes)
        delete scope;
}

size_t KVActionRuntime::CollectCycles()
{
    if (m_tearingDown)
        return 0;
    const size_t freed = KVActionCycleCollector::Collect(m_objects);
    m_survivors = m_objects.size();
    return freed;
}

size_t KVActionRuntime::CollectCyclesIfGrown()
{
    constexpr size_t kMinimumGrowth = 512;
    if (m_objects.size() < m_survivors + std::max(m_survivors / 2, kMinimumGrowth))
        return 0;
    return CollectCycles();
}

KVActionRef KVActionRuntime::NewObject()
{
    KVActionRef object = Create<KVRenderActionObject>();
    object->SetObject();
    if (KVRenderActionObject* prototype = GetTypePrototype(kActionObject))
        object->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype), kMemberHidden);
    return object;
}

KVActionRef KVActionRuntime::NewArray()
{
    KVActionRef array = Create<KVRenderActionArray>();
    if (KVRenderActionObject* prototype = GetTypePrototype(kActionArray))
        array->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype), kMemberHidden);
    return array;
}

KVActionRef KVActionRuntime::NewNativeFunction(KVActionNative handler)
{
    KVActionRef function = Create<KVRenderActionObject>();
    function->SetNative(handler);
    if (KVRenderActionObject* prototype = GetTypePrototype(kActionNativeFunction))
        function->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype), kMemberHidden);
    return function;
}

KVScopeRef KVActionRuntime::NewScope(KVRenderActionObject* timeline, KVRenderActionObject* activation,
                                     KVVariableScope* parent)
{
    if (!m_spareScopes.empty() && !m_tearingDown) {
        KVVariableScope* scope = m_spareScopes.back();
        m_spareScopes.pop_back();
        scope->Reuse(timeline, activation, parent);
        return KVScopeRef(scope);
    }
    return KVScopeRef(new KVVariableScope(this, timeline, activation, parent));
}

void KVActionRuntime::RecycleScope(KVVariableScope* scope)
{
    // Clearing may let go of other scopes, which come back here first.
    scope->Clear();
    constexpr size_t kSpareScopes = 64;
    if (m_spareScopes.size() < kSpareScopes && !m_tearingDown)
        m_spareScopes.push_back(scope);
    else
        delete scope;
}

KVScopeRef KVActionRuntime::NewClipScope(KVRenderActionObject* clip)
{
    KVScopeRef scope = NewScope(clip, clip, GetGlobalScope());
    scope->UseSharedRegisters(m_registers.data(), KVVariableScope::kSharedRegisterCount);
    return scope;
}

KVScopeRef KVActionRuntime::NewClipScope(KVRenderActionObject* clip, int version)
{
    KVScopeRef scope = NewScope(clip, clip, GetGlobalScopeFor(version));
    scope->UseSharedRegisters(m_registers.data(), KVVariableScope::kSharedRegisterCount);
    return scope;
}

KVRenderActionObject* KVActionRuntime::GetTypePrototypeOf(uint32_t type, int realm)
{
    const auto& prototypes = RealmAt(realm).typePrototypes;
    return type < kActionTypeCount ? prototypes[type].get() : prototypes[kActionObject].get();
}

void KVActionRuntime::SetTypePrototype(uint32_t type, KVRenderActionObject* prototype)
{
    if (type < kActionTypeCount)
        RealmAt(GetRealm()).typePrototypes[type] = KVActionRef(prototype);
}

namespace {
// Symbol names of the earlier group are compared without regard to case.
KVString RegistryKey(const KVString& symbol, int realm)
{
    KVString key = symbol;
    if (realm == 0)
        key.MakeLower();
    return key;
}
} // namespace

void KVActionRuntime::RegisterClass(const KVString& symbol, KVRenderActionObject* constructor)
{
    const int realm = GetRealm();
    auto& classes = m_realms[static_cast<size_t>(realm)].registeredClasses;
    const KVString key = RegistryKey(symbol, realm);
    auto found = std::find_if(classes.begin(), classes.end(), [&](const auto& entry) { return entry.first == key; });
    if (!constructor) {
        if (found != classes.end())
            classes.erase(found);
    } else if (found != classes.end()) {
        found->second = KVActionRef(constructor);
    } else {
        classes.emplace_back(key, KVActionRef(constructor));
    }
}

KVRenderActionObject* KVActionRuntime::GetRegisteredClass(const KVString& symbol, int version) const
{
    const int realm = RealmOf(version);
    const KVString key = RegistryKey(symbol, realm);
    for (const auto& [name, constructor] : m_realms[static_cast<size_t>(realm)].registeredClasses)
        if (name == key)
            return constructor.get();
    return nullptr;
}

void KVActionRuntime::ResetRegistrations()
{
    for (Realm& realm : m_realms)
        realm.registeredClasses.clear();
}

KVRenderActionObject* KVActionRuntime::GetClass(const KVString& name)
{
    KVRenderActionObject value;
    KVRenderActionObject* global = GetGlobal();
    if (!global)
        return nullptr;
    if (!global->GetMember(name, value)) {
        // A class the movie's version does not see (Function before version 6) still serves
        // the built-ins.
        KVRenderActionVariable* node = global->FindMember(name);
        if (!node)
            return nullptr;
        value = node->GetValue();
    }
    // A local value only ever refers to a heap object.
    KVRenderActionObject* target = value.IsReference() ? value.Dereference() : nullptr;
    return target && target->IsHeap() ? target : nullptr;
}

KVRenderActionObject* KVActionRuntime::GetClassPrototype(const KVString& name)
{
    KVRenderActionObject* constructor = GetClass(name);
    KVRenderActionObject prototype;
    if (!constructor || !constructor->GetMember(KVString(u"prototype"), prototype))
        return nullptr;
    KVRenderActionObject* target = prototype.IsReference() ? prototype.Dereference() : nullptr;
    return target && target->IsHeap() ? target : nullptr;
}

KVActionCodePtr KVActionRuntime::GetCode(const KVRenderDoAction& block, int swfVersion)
{
    const uint8_t* bytes = block.GetActionBytes();
    uint32_t length = block.GetLength();
    auto found = m_codeCache.find(&block);
    if (found != m_codeCache.end() && found->second->GetSWFVersion() == swfVersion &&
        found->second->HasSameBytes(bytes, length))
        return found->second;
    auto code = std::make_shared<const KVActionCode>(bytes, length, swfVersion);
    m_codeCache[&block] = code;
    return code;
}

bool KVActionRuntime::Execute(const KVActionCodePtr& code, KVRenderActionObject* thisObject, KVVariableScope* scope)
{
    if (!code || code->GetLength() == 0)
        return true;
    StartHostStep();
    KVRenderActionContext& context = *m_context;
    KVRenderActionContext::State saved = context.m_state;
    KVActionRef savedTarget = context.m_target;
    bool savedUnresolved = context.m_targetUnresolved;
    int stackBase = context.GetStack().GetCount();
    KVActionCodePtr running = code; // held here for the whole run, whatever the caller's holder does
    context.m_state.code = &running;
    context.m_state.pool = nullptr;
    context.m_state.scope = KVScopeRef(scope);
    context.m_state.thisObject = KVActionRef(thisObject);
    context.m_state.thisVariable = KVActionRef();
    context.m_state.function = nullptr;
    context.m_state.superRegister = -1;
    context.m_state.version = code->GetSWFVersion();
    context.SetPendingSuper(nullptr);
    context.SetTarget(nullptr, false);

    RunActions(context, 0, code->GetLength());

    bool completed = !context.IsAborted();
    KVRenderActionObject ignored;
    context.TakeReturn(ignored);
    context.TakeThrown(ignored);
    // What a top-level block leaves on the stack stays for the next blocks of the tick.
    if (context.GetNestingDepth() != 0)
        context.GetStack().TruncateTo(stackBase);
    if (context.GetNestingDepth() == 0) {
        // A stopped execution leaves nothing behind. Texts borrowed from the code's constant pool
        // are counted before the values outlive the run.
        if (context.IsAborted())
            context.GetStack().RemoveAll();
        context.GetStack().OwnTexts();
        context.GetStack().ClearFreeSlots();
        context.ClearAbort();
    }
    context.m_state = saved;
    context.m_target = savedTarget;
    context.m_targetUnresolved = savedUnresolved;
    return completed;
}

bool KVActionRuntime::ExecuteOnClip(const KVRenderDoAction& block, KVRenderActionObject* clip, int swfVersion)
{
    KVActionClip* timeline = clip ? clip->AsClip() : nullptr;
    KVVariableScope* scope = timeline ? timeline->GetClipScope() : GetGlobalScopeFor(swfVersion);
    // A removed clip that let go of its scope runs nothing more.
    if (!scope)
        return true;
    return Execute(GetCode(block, swfVersion), clip, scope);
}

bool KVActionRuntime::CallFunction(const KVRenderActionObject& function, KVRenderActionObject* thisObject,
                                   const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject* result)
{
    if (!function.Dereference()->IsFunction())
        return false;
    StartHostStep();
    KVRenderActionContext& context = *m_context;
    KVRenderActionObject value;
    bool topLevel = context.GetNestingDepth() == 0;
    context.CallWithArguments(function, thisObject, arguments, value);
    bool completed = !context.IsAborted();
    if (topLevel) {
        KVRenderActionObject ignored;
        context.TakeThrown(ignored);
        context.ClearAbort();
        context.GetStack().ClearFreeSlots();
    }
    if (result)
        *result = value;
    return completed;
}

bool KVActionRuntime::CallMethodByName(KVRenderActionObject& object, const KVString& name,
                                       const std::vector<KVRenderActionObject>& arguments, KVRenderActionObject* result)
{
    KVRenderActionObject method;
    if (!object.GetMember(name, method) || !method.Dereference()->IsFunction())
        return false;
    return CallFunction(method, &object, arguments, result);
}

void KVActionRuntime::CallAccessor(KVRenderActionObject* function, KVRenderActionObject& self,
                                   const KVRenderActionObject* argument, KVRenderActionObject& result)
{
    if (!function)
        return;
    std::vector<KVRenderActionObject> arguments;
    if (argument)
        arguments.push_back(*argument);
    m_context->CallAccessorFunction(KVRenderActionObject::Reference(function), &self, arguments, result);
}

bool KVActionRuntime::CallWatchCallback(KVRenderActionObject& self, const KVRenderActionObject& callback,
                                        const KVString& name, const KVRenderActionObject& oldValue,
                                        const KVRenderActionObject& newValue, const KVRenderActionObject& userData,
                                        KVRenderActionObject& stored)
{
    if (!callback.Dereference()->IsFunction())
        return false;
    m_context->CallSpecial(callback, &self, {KVRenderActionObject(name), oldValue, newValue, userData}, stored);
    return true;
}
