// The value of super: every member operation goes to the prototype it stands for.
#include "script/interpreter/KVRenderActionSuper.h"

#include "script/interpreter/KVActionRuntime.h"

KVRenderActionSuper::KVRenderActionSuper(KVRenderActionObject* prototype, KVRenderActionObject* thisObject)
    : m_prototype(prototype), m_this(thisObject)
{
    SetObject();
    SetFlags(static_cast<uint16_t>(GetFlags() | kValueBare));
}

void KVRenderActionSuper::Clear()
{
    m_prototype = nullptr;
    m_this = nullptr;
    KVRenderActionObject::Clear();
}

void KVRenderActionSuper::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    KVRenderActionObject::CollectHeldObjects(out);
    if (m_prototype)
        out.push_back(m_prototype.get());
    if (m_this)
        out.push_back(m_this.get());
}

KVString KVRenderActionSuper::ToString(int version) const
{
    return m_prototype ? m_prototype->ToString(version) : KVRenderActionObject::ToString(version);
}

template <typename Read>
bool KVRenderActionSuper::ReadThrough(Read read)
{
    if (!m_prototype)
        return false;
    // A getter found through super runs on the this super was made for.
    KVActionRuntime* runtime = GetOwner();
    if (runtime)
        runtime->GetContext().SetPendingSuper(m_prototype.get(), m_this.get());
    KVActionRef prototype = m_prototype; // the getter may clear this value
    bool found = read(*prototype);
    if (runtime)
        runtime->GetContext().SetPendingSuper(nullptr);
    return found;
}

bool KVRenderActionSuper::GetMember(const KVString& name, KVRenderActionObject& result)
{
    return ReadThrough([&](KVRenderActionObject& prototype) { return prototype.GetMember(name, result); });
}

bool KVRenderActionSuper::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    return m_prototype && m_prototype->SetMember(name, value, flags);
}

bool KVRenderActionSuper::GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result)
{
    return ReadThrough(
        [&](KVRenderActionObject& prototype) { return prototype.GetMemberByKey(key, version, result); });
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
