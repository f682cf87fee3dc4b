// Listener lists of the built-in objects: add, remove, clear and broadcast.
#include "script/library/KVRenderActionListenerObject.h"

#include <algorithm>

#include "player/display/KVRenderActionDisplayObject.h"
#include "script/builtins/KVListenerSearch.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"

KVRenderActionArray* KVRenderActionListenerObject::Listeners()
{
    if (!m_listeners && GetOwner()) {
        m_listeners = GetOwner()->NewArray();
        // Scripts read the list as _listeners, as on any broadcaster.
        SetMember(KVString(u"_listeners"), Reference(m_listeners.get()), kMemberHidden);
    }
    return static_cast<KVRenderActionArray*>(m_listeners.get());
}

bool AddListenerToArray(KVRenderActionArray& listeners, const KVRenderActionObject& object)
{
    const KVRenderActionObject* wanted = object.Dereference();
    for (int32_t i = 0; i < listeners.GetCount(); ++i) {
        const KVRenderActionObject* element = listeners.GetAt(i);
        if (element && (element->Dereference() == wanted || StrictEquals(*element->Dereference(), *wanted)))
            return false;
    }
    listeners.Append(object);
    return true;
}

void KVRenderActionListenerObject::AddListener(const KVRenderActionObject& listener)
{
    if (KVRenderActionArray* listeners = Listeners())
        AddListenerToArray(*listeners, listener);
}

bool KVRenderActionListenerObject::RemoveListener(const KVRenderActionObject& listener)
{
    KVRenderActionArray* listeners = m_listeners ? static_cast<KVRenderActionArray*>(m_listeners.get()) : nullptr;
    if (!listeners)
        return false;
    for (int32_t i = 0; i < listeners->GetCount(); ++i) {
        KVRenderActionObject* element = listeners->GetAt(i);
        if (element && StrictEquals(*element, listener)) {
            listeners->Splice(i, 1, {});
            return true;
        }
    }
    return false;
}

void KVRenderActionListenerObject::ClearListeners()
{
    if (m_listeners)
        static_cast<KVRenderActionArray*>(m_listeners.get())->SetLength(0);
}

int32_t KVRenderActionListenerObject::GetListenerCount() const
{
    return m_listeners ? static_cast<KVRenderActionArray*>(m_listeners.get())->GetCount() : 0;
}

bool KVRenderActionListenerObject::CallMember(KVRenderActionObject& object, const KVString& method,
                                              const std::vector<KVRenderActionObject>& arguments)
{
    KVActionRuntime* runtime = GetOwner();
    KVRenderActionObject function;
    if (!runtime || !object.IsHeap() || !object.GetMember(method, function) || !function.Dereference()->IsFunction())
        return false;
    // A clip taken off the stage stays listed but hears nothing.
    if (auto* display = dynamic_cast<KVRenderActionDisplayObject*>(&object); display && display->IsRemoved())
        return false;
    runtime->CallFunction(function, &object, arguments, nullptr);
    return true;
}

void KVRenderActionListenerObject::Broadcast(const KVString& method, const std::vector<KVRenderActionObject>& arguments)
{
    // The groups' objects over one state tell their listeners in the order of the groups; one
    // that a script took out of _global still tells its own.
    std::vector<KVActionRef> objects;
    KVRenderActionListenerObject* holder = StateHolder();
    if (KVActionRuntime* runtime = GetOwner())
        for (KVRenderActionListenerObject* object : InEveryGroup(*runtime, GetType()))
            if (object->StateHolder() == holder)
                objects.emplace_back(object);
    if (std::find(objects.begin(), objects.end(), static_cast<const KVRenderActionObject*>(this)) == objects.end())
        objects.insert(objects.begin(), KVActionRef(this));
    for (KVActionRef& object : objects)
        static_cast<KVRenderActionListenerObject*>(object.get())->BroadcastOwn(method, arguments);
}

const char16_t* KVRenderActionListenerObject::GlobalName(uint32_t type)
{
    switch (type) {
    case kActionKey:
        return u"Key";
    case kActionMouse:
        return u"Mouse";
    case kActionStage:
        return u"Stage";
    case kActionSelection:
        return u"Selection";
    default:
        return nullptr;
    }
}

std::vector<KVRenderActionListenerObject*> KVRenderActionListenerObject::InEveryGroup(KVActionRuntime& runtime,
                                                                                     uint32_t type)
{
    std::vector<KVRenderActionListenerObject*> found;
    const char16_t* name = GlobalName(type);
    if (!name)
        return found;
    for (KVRenderActionObject* object : runtime.GroupGlobals(KVString(name))) {
        auto* listenerObject = object->GetType() == type ? dynamic_cast<KVRenderActionListenerObject*>(object) : nullptr;
        if (listenerObject && std::find(found.begin(), found.end(), listenerObject) == found.end())
            found.push_back(listenerObject);
    }
    return found;
}

void KVRenderActionListenerObject::BroadcastOwn(const KVString& method,
                                                const std::vector<KVRenderActionObject>& arguments)
{
    if (GetListenerCount() == 0)
        return;
    // A listener may add or remove listeners while it runs: the call goes to those present now.
    auto* listeners = static_cast<KVRenderActionArray*>(m_listeners.get());
    std::vector<KVActionRef> snapshot;
    for (int32_t i = 0; i < listeners->GetCount(); ++i) {
        KVRenderActionObject* element = listeners->GetAt(i);
        if (element && element->Dereference()->IsHeap())
            snapshot.emplace_back(element->Dereference());
    }
    KVActionRef keep(this);
    for (KVActionRef& listener : snapshot)
        CallMember(*listener, method, arguments);
}

void KVRenderActionListenerObject::Clear()
{
    m_listeners = nullptr;
    m_stateHolder = nullptr;
    KVRenderActionObject::Clear();
}

// addListener(object): an equal listener already there goes, the new one is added last.
void KVRenderActionListenerObject::AddListenerNative(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject listener = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* self = context.GetThis() ? context.GetThis()->Dereference() : nullptr;
    auto* owner = dynamic_cast<KVRenderActionListenerObject*>(self);
    if (!owner)
        return;
    if (KVRenderActionArray* listeners = owner->Listeners()) {
        const int32_t index = FindEqualListener(context, *listeners, listener);
        if (index >= 0)
            listeners->Splice(index, 1, {});
        listeners->Append(listener);
    }
    context.GetStack().PushBoolean(true);
}

// removeListener(object): the last listener equal to it goes; false when none is.
void KVRenderActionListenerObject::RemoveListenerNative(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject listener = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* self = context.GetThis() ? context.GetThis()->Dereference() : nullptr;
    auto* owner = dynamic_cast<KVRenderActionListenerObject*>(self);
    if (!owner)
        return;
    auto* listeners = static_cast<KVRenderActionArray*>(owner->m_listeners.get());
    const int32_t index = listeners ? FindEqualListener(context, *listeners, listener) : -1;
    if (index >= 0)
        listeners->Splice(index, 1, {});
    context.GetStack().PushBoolean(index >= 0);
}
