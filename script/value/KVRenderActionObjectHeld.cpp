// KVRenderActionObject: the counted objects a value holds, for the cycle collector.
#include "script/value/KVRenderActionObject.h"
#include "script/value/KVRenderActionVariable.h"

int KVRenderActionObject::GetHeldCount() const
{
    if (!IsHeap() || m_refCount == UINT16_MAX)
        return -1;
    return m_refCount;
}

void KVRenderActionObject::CollectHeldBy(const KVRenderActionObject& value, std::vector<KVDynamicObject*>& out)
{
    if (value.m_type == kActionReference && (value.m_flags & kValueHoldsReference) && value.m_payload.target) {
        out.push_back(value.m_payload.target);
    } else if (value.m_type == kActionScriptProperty) {
        if (value.m_payload.property.getter)
            out.push_back(value.m_payload.property.getter);
        if (value.m_payload.property.setter)
            out.push_back(value.m_payload.property.setter);
    }
}

void KVRenderActionObject::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    CollectHeldBy(*this, out);
    for (const KVRenderActionVariable* node = m_membersHead; node; node = node->GetNext()) {
        CollectHeldBy(node->GetValue(), out);
        if (const KVRenderActionObject* plain = node->GetPlainValue())
            CollectHeldBy(*plain, out);
    }
    // Watch callbacks and interfaces are left out: what they hold simply stays alive.
}
