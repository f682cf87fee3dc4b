// An activation record: the timeline the code belongs to, its variables, the enclosing scope,
// the open with blocks and the registers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "script/value/KVRenderActionObject.h"

class KVVariableScope : public KVDynamicObject {
public:
    static constexpr int kMaxWithEntries = 8;
    static constexpr int kSharedRegisterCount = 4;
    // Calls that need this few registers keep them in the scope itself, without a heap block.
    static constexpr int kInlineRegisterCount = 4;

    struct WithEntry {
        KVActionRef object;
        uint32_t start = 0;
        uint32_t end = 0;
        // A "this" stored while the block runs lasts until it ends: where it went and what was there.
        KVActionRef thisHolder;
        KVString thisName;
        KVRenderActionObject thisBefore;
        bool thisWasThere = false;
    };

    KVVariableScope(KVActionRuntime* owner, KVRenderActionObject* timeline, KVRenderActionObject* activation,
                    KVVariableScope* parent);
    ~KVVariableScope() override;
    // Makes a cleared scope (one the runtime kept for reuse) a new one.
    void Reuse(KVRenderActionObject* timeline, KVRenderActionObject* activation, KVVariableScope* parent);

    int AddRef() final
    {
        if (m_refCount != UINT16_MAX)
            ++m_refCount;
        return 1;
    }
    int Release() final
    {
        if (m_refCount > 1 && m_refCount != UINT16_MAX) {
            --m_refCount;
            return 1;
        }
        return ReleaseLast();
    }
    // Drops the activation, parent and timeline and the registers (used at teardown).
    void Clear() override;
    int GetHeldCount() const override { return m_refCount == UINT16_MAX ? -1 : m_refCount; }
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;

    KVActionRuntime* GetOwner() const { return m_owner; }
    // Timelines are not counted: a clip's own scope would otherwise keep the clip alive.
    KVRenderActionObject* GetTimeline() const { return m_timeline; }
    // The variables object; a deferred one is made here on first use.
    KVRenderActionObject* GetActivation() const
    {
        if (!m_activation && m_activationDeferred)
            MakeActivation();
        return m_activation.get();
    }
    // The variables object if it exists yet: one not made yet holds no variable, so lookups pass it.
    KVRenderActionObject* PeekActivation() const { return m_activation.get(); }
    // A call's activation is only made once a variable is stored in it: most calls keep theirs in
    // registers.
    void DeferActivation() { m_activationDeferred = true; }
    KVVariableScope* GetParent() const { return m_parent.get(); }

    // With blocks.
    bool PushWith(KVRenderActionObject* object, uint32_t start, uint32_t end);
    int GetWithCount() const { return m_withCount; }
    KVRenderActionObject* GetWithObject(int index) const { return m_with[static_cast<size_t>(index)].object.get(); }
    // Closes the entries whose range no longer holds the position.
    void TrimWithStack(uint32_t position);
    void ResetWithStack()
    {
        while (m_withCount > 0)
            CloseWith(m_with[static_cast<size_t>(--m_withCount)]);
    }
    // Before "this" is stored in the holder under the name: the innermost open block notes what
    // was there, to put it back when the block ends.
    void NoteThisStore(KVRenderActionObject& holder, const KVString& name);

    // Registers: the shared array of the runtime, or an own array of a DefineFunction2 call.
    int GetRegisterCount() const { return m_registerCount; }
    // A register by number: numbers past an own array reach the shared registers.
    KVRenderActionObject* GetRegister(int index)
    {
        if (KVRenderActionObject* own = GetOwnRegister(index))
            return own;
        if (m_sharedRegisters && index >= 0 && index < kSharedRegisterCount)
            return &m_sharedRegisters[index];
        return nullptr;
    }
    // A register of the scope's own array (or the shared one when it has none); null past its count.
    KVRenderActionObject* GetOwnRegister(int index)
    {
        if (index < 0 || index >= m_registerCount)
            return nullptr;
        return &m_registers[index];
    }
    void UseSharedRegisters(KVRenderActionObject* registers, int count);
    void MakeOwnRegisters(int count);

private:
    // Release of an uncounted scope, a stuck count or the last count (which recycles or deletes).
    int ReleaseLast();
    void MakeActivation() const;
    void ClearInlineRegisters();

    uint16_t m_refCount = 0;
    KVActionRuntime* m_owner;
    KVRenderActionObject* m_timeline;
    mutable KVActionRef m_activation;
    bool m_activationDeferred = false;
    KVRef<KVVariableScope> m_parent;
    static void CloseWith(WithEntry& entry);
    std::array<WithEntry, kMaxWithEntries> m_with;
    int m_withCount = 0;
    KVRenderActionObject* m_registers = nullptr;
    int m_registerCount = 0;
    KVRenderActionObject* m_sharedRegisters = nullptr;
    std::unique_ptr<KVRenderActionObject[]> m_ownRegisters;
    std::array<KVRenderActionObject, kInlineRegisterCount> m_inlineRegisters;
    bool m_inlineRegistersInUse = false;
};

using KVScopeRef = KVRef<KVVariableScope>;
