// The value of super: every member operation goes to the prototype it stands for.
#include "script/interpreter/KVRenderActionSuper.h"

KVRenderActionSuper::KVRenderActionSuper(KVRenderActionObject* prototype) : m_prototype(prototype)
{
    SetObject();
    SetFlags(static_cast<uint16_t>(GetFlags() | kValueBare));
}

void KVRenderActionSuper::Clear()
{
    m_prototype = nullptr;
    KVRenderActionObject::Clear();
}

void KVRenderActionSuper::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    KVRenderActionObject::CollectHeldObjects(out);
    if (m_prototype)
        out.push_back(m_prototype.get());
}

KVString KVRenderActionSuper::ToString(int version) const
{
    return m_prototype ? m_prototype->ToString(version) : KVRenderActionObject::ToString(version);
}

bool KVRenderActionSuper::GetMember(const KVString& name, KVRenderActionObject& result)
{
    return m_prototype && m_prototype->GetMember(name, result);
}

bool KVRenderActionSuper::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    return m_prototype && m_prototype->SetMember(name, value, flags);
}

bool KVRenderActionSuper::GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result)
{
    return m_prototype && m_prototype->GetMemberByKey(key, version, result);
}

bool KVRenderActionSuper::SetMemberByKey(const KVRenderActionObject& key, int version,
                                         const KVRenderActionObject& value)
{
    return m_prototype && m_prototype->SetMemberByKey(key, version, value);
}

bool KVRenderActionSuper::DeleteMember(const KVString& name)
{
    return m_prototype && m_prototype->DeleteMember(name);
}

void KVRenderActionSuper::CollectEnumerableNames(std::vector<KVString>& names) const
{
    if (m_prototype)
        m_prototype->CollectEnumerableNames(names);
}
