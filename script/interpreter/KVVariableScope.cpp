// Activation records: counting, with blocks and registers.
#include "script/interpreter/KVVariableScope.h"

#include <algorithm>

#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"

KVVariableScope::KVVariableScope(KVActionRuntime* owner, KVRenderActionObject* timeline,
                                 KVRenderActionObject* activation, KVVariableScope* parent)
    : m_owner(owner), m_timeline(timeline), m_activation(activation), m_parent(parent)
{
    if (m_owner)
        m_owner->RegisterObject(this);
}

void KVVariableScope::Reuse(KVRenderActionObject* timeline, KVRenderActionObject* activation,
                            KVVariableScope* parent)
{
    m_refCount = 0;
    m_timeline = timeline;
    m_activation = KVActionRef(activation);
    m_parent = KVRef<KVVariableScope>(parent);
    if (m_owner)
        m_owner->RegisterObject(this);
}

KVVariableScope::~KVVariableScope()
{
    if (m_owner && m_owner->IsTearingDown()) {
        // The runtime destroys every object itself; nothing here may release another.
        m_activation.Detach();
        m_parent.Detach();
        for (WithEntry& entry : m_with) {
            entry.object.Detach();
            entry.thisHolder.Detach();
        }
    }
}

void KVVariableScope::MakeActivation() const
{
    if (!m_owner || m_owner->IsTearingDown())
        return;
    KVActionRef activation = m_owner->Create<KVRenderActionObject>();
    activation->SetObject();
    activation->SetFlags(static_cast<uint16_t>(activation->GetFlags() | kValueBare));
    m_activation = activation;
}

int KVVariableScope::ReleaseLast()
{
    if (m_refCount == 0 || m_refCount == UINT16_MAX)
        return 1;
    if (--m_refCount != 0)
        return 1;
    if (m_owner) {
        if (m_owner->IsTearingDown())
            return 0;
        m_owner->UnregisterObject(this);
        // Calls make and drop a scope each: the runtime keeps a few cleared ones for the next.
        m_owner->RecycleScope(this);
        return 0;
    }
    delete this;
    return 0;
}

void KVVariableScope::Clear()
{
    if (m_owner && m_owner->IsTearingDown()) {
        m_activation.Detach();
        m_parent.Detach();
        for (WithEntry& entry : m_with) {
            entry.object.Detach();
            entry.thisHolder.Detach();
        }
    } else {
        m_activation = nullptr;
        m_parent = nullptr;
        ResetWithStack();
    }
    m_timeline = nullptr;
    m_activationDeferred = false;
    m_withCount = 0;
    m_ownRegisters.reset();
    ClearInlineRegisters();
    m_registers = nullptr;
    m_registerCount = 0;
    m_sharedRegisters = nullptr;
}

bool KVVariableScope::PushWith(KVRenderActionObject* object, uint32_t start, uint32_t end)
{
    if (m_withCount >= kMaxWithEntries)
        return false;
    WithEntry& entry = m_with[static_cast<size_t>(m_withCount++)];
    entry.object = KVActionRef(object);
    entry.start = start;
    entry.end = end;
    return true;
}

void KVVariableScope::TrimWithStack(uint32_t position)
{
    while (m_withCount > 0) {
        WithEntry& top = m_with[static_cast<size_t>(m_withCount - 1)];
        if (position >= top.start && position < top.end)
            break;
        CloseWith(top);
        --m_withCount;
    }
}

void KVVariableScope::NoteThisStore(KVRenderActionObject& holder, const KVString& name)
{
    if (m_withCount == 0)
        return;
    WithEntry& top = m_with[static_cast<size_t>(m_withCount - 1)];
    if (top.thisHolder)
        return;
    top.thisHolder = KVActionRef(&holder);
    top.thisName = name;
    KVRenderActionVariable* before = holder.FindMember(name);
    top.thisWasThere = before != nullptr;
    if (before)
        top.thisBefore = before->GetValue();
}

void KVVariableScope::CloseWith(WithEntry& entry)
{
    entry.object = nullptr;
    if (!entry.thisHolder)
        return;
    KVActionRef holder = std::move(entry.thisHolder);
    if (entry.thisWasThere)
        holder->SetMember(entry.thisName, entry.thisBefore, 0);
    else
        holder->DeleteMember(entry.thisName);
    entry.thisBefore.SetUndefined();
    entry.thisWasThere = false;
}

void KVVariableScope::ClearInlineRegisters()
{
    if (!m_inlineRegistersInUse)
        return;
    m_inlineRegistersInUse = false;
    // Only the registers of the call's count were ever set.
    const int count = std::min(m_registerCount, kInlineRegisterCount);
    for (int i = 0; i < count; ++i)
        m_inlineRegisters[static_cast<size_t>(i)].ClearValue();
}

void KVVariableScope::UseSharedRegisters(KVRenderActionObject* registers, int count)
{
    m_ownRegisters.reset();
    ClearInlineRegisters();
    m_registers = registers;
    m_registerCount = count;
    m_sharedRegisters = nullptr;
}

void KVVariableScope::MakeOwnRegisters(int count)
{
    m_sharedRegisters = m_owner ? m_owner->GetSharedRegisters() : nullptr;
    m_ownRegisters.reset();
    ClearInlineRegisters();
    if (count <= kInlineRegisterCount) {
        // The owner never changes: a reused scope's registers have it already.
        if (m_inlineRegisters[0].GetOwner() != m_owner)
            for (KVRenderActionObject& value : m_inlineRegisters)
                value.SetOwner(m_owner);
        m_inlineRegistersInUse = true;
        m_registers = m_inlineRegisters.data();
    } else {
        m_ownRegisters = std::make_unique<KVRenderActionObject[]>(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            m_ownRegisters[static_cast<size_t>(i)].SetOwner(m_owner);
        m_registers = m_ownRegisters.get();
    }
    m_registerCount = count;
}

void KVVariableScope::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    if (m_activation)
        out.push_back(m_activation.get());
    if (m_parent)
        out.push_back(m_parent.get());
    for (int i = 0; i < m_withCount; ++i)
        if (KVRenderActionObject* object = m_with[static_cast<size_t>(i)].object.get())
            out.push_back(object);
    if (m_ownRegisters || m_inlineRegistersInUse)
        for (int i = 0; i < m_registerCount; ++i)
            KVRenderActionObject::CollectHeldBy(m_registers[i], out);
}
