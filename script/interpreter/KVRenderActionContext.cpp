// The interpreter context: argument helpers, script-aware conversions and unwinding.
#include "script/interpreter/KVRenderActionContext.h"

#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"

KVRenderActionContext::KVRenderActionContext(KVActionRuntime& runtime) : m_runtime(runtime), m_stack(&runtime)
{
    m_state.version = runtime.GetSWFVersion();
}

KVRenderActionContext::~KVRenderActionContext()
{
    m_stack.RemoveAll();
    m_stack.ClearFreeSlots();
}

KVRenderActionObject* KVRenderActionContext::GetGlobal() const
{
    return m_runtime.GetGlobal();
}

KVRenderActionObject KVRenderActionContext::PopArgument(int& remaining)
{
    if (remaining <= 0)
        return KVRenderActionObject();
    --remaining;
    KVRenderActionObject* value = m_stack.PopValue();
    return value ? KVRenderActionObject(*value) : KVRenderActionObject();
}

void KVRenderActionContext::PopArguments(int count)
{
    for (int i = 0; i < count && !m_stack.IsEmpty(); ++i)
        m_stack.Pop();
}

KVRenderActionObject* KVRenderActionContext::GetThisOfType(uint32_t type) const
{
    KVRenderActionObject* self = GetThis();
    if (!self)
        return nullptr;
    self = self->Dereference();
    return self->GetType() == type ? self : nullptr;
}

KVString KVRenderActionContext::ToString(const KVRenderActionObject& value)
{
    const KVRenderActionObject* object = value.Dereference();
    int version = GetVersion();
    if (!object->IsHeap() || IsDisplayObjectType(object->GetType()))
        return object->ToString(version);
    // The global object is no object of a class: it reads as its type.
    if (object == GetGlobal())
        return KVString(u"[type Object]");
    KVRenderActionObject* self = const_cast<KVRenderActionObject*>(object);
    KVRenderActionObject method;
    if (self->GetMember(KVString(u"toString"), method) && method.Dereference()->IsFunction()) {
        KVRenderActionObject result;
        CallSpecial(method, self, {}, result);
        const KVRenderActionObject* primitive = result.Dereference();
        // A toString that answers anything but a text leaves the object reading as its type.
        if (primitive->IsString())
            return primitive->FormatString(version);
        if (IsDisplayObjectType(primitive->GetType()))
            return primitive->ToString(version);
        return KVString(u"[type Object]");
    }
    // Without a toString to call, an object reads as its type.
    if (object->IsFunction())
        return KVString(u"[type Function]");
    if (object->GetType() == kActionObject || object->GetType() == kActionDate)
        return KVString(u"[type Object]");
    return object->ToString(version);
}

KVRenderActionObject KVRenderActionContext::ToPrimitive(const KVRenderActionObject& value, bool preferString)
{
    const KVRenderActionObject* object = value.Dereference();
    if (!object->IsHeap())
        return *object;
    if (preferString)
        return KVRenderActionObject(ToString(value));
    KVRenderActionObject* self = const_cast<KVRenderActionObject*>(object);
    KVRenderActionObject method;
    if (self->GetMember(KVString(u"valueOf"), method) && method.Dereference()->IsFunction()) {
        KVRenderActionObject result;
        CallSpecial(method, self, {}, result);
        return result;
    }
    return KVRenderActionObject::Reference(self);
}

double KVRenderActionContext::ToNumber(const KVRenderActionObject& value)
{
    const KVRenderActionObject* object = value.Dereference();
    if (!object->IsHeap())
        return object->AsNumber(GetVersion());
    if (KVActionClip* clip = const_cast<KVRenderActionObject*>(object)->AsClip(); clip && clip->IsClipGone()) {
        KVRenderActionObject live = LiveValue(*this, value);
        if (live.IsUndefined())
            return live.AsNumber(GetVersion());
    }
    KVRenderActionObject primitive = ToPrimitive(value, false);
    const KVRenderActionObject* result = primitive.Dereference();
    if (result->IsHeap())
        return result->ToNumber(GetVersion());
    return result->AsNumber(GetVersion());
}

bool KVRenderActionContext::ToBoolean(const KVRenderActionObject& value) const
{
    return value.Dereference()->ToBoolean(GetVersion());
}

const KVActionCodePtr& KVRenderActionContext::NoCode()
{
    static const KVActionCodePtr none;
    return none;
}

const KVRenderActionContext::KVActionPoolPtr& KVRenderActionContext::NoPool()
{
    static const KVActionPoolPtr none;
    return none;
}

void KVRenderActionContext::Throw(const KVRenderActionObject& value)
{
    m_thrownValue = value;
    m_unwinding |= kThrowing;
}

bool KVRenderActionContext::TakeThrown(KVRenderActionObject& value)
{
    if (!(m_unwinding & kThrowing))
        return false;
    value = m_thrownValue;
    m_thrownValue.SetUndefined();
    m_unwinding &= static_cast<uint8_t>(~kThrowing);
    return true;
}

void KVRenderActionContext::Abort(const KVString& reason)
{
    if (!IsAborted())
        m_runtime.GetHost().ReportScriptError(reason);
    m_unwinding |= kAborted;
}

void KVRenderActionContext::StopForTimeLimit()
{
    Abort(KVString(u"A script ran too long and was stopped."));
}

void KVRenderActionContext::SetTarget(KVRenderActionObject* target, bool unresolved)
{
    m_target = KVActionRef(target ? target->Dereference() : nullptr);
    m_targetUnresolved = unresolved;
}
