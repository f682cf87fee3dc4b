// The operand stack of the interpreter.
#include "script/interpreter/KVRenderActionStack.h"

#include <algorithm>
#include <utility>

KVRenderActionObject& KVRenderActionStack::SlotAt(int index)
{
    return m_blocks[static_cast<size_t>(index / kBlockSize)][static_cast<size_t>(index % kBlockSize)];
}

KVRenderActionObject& KVRenderActionStack::Push()
{
    if (m_count == static_cast<int>(m_blocks.size()) * kBlockSize) {
        auto block = std::make_unique<KVRenderActionObject[]>(kBlockSize);
        for (int i = 0; i < kBlockSize; ++i) {
            block[static_cast<size_t>(i)].SetFlags(kValueStackSlot);
            block[static_cast<size_t>(i)].SetOwner(m_owner);
        }
        m_blocks.push_back(std::move(block));
    }
    KVRenderActionObject& slot = SlotAt(m_count++);
    m_dirtyFree = std::max(0, m_dirtyFree - 1);
    slot.ClearValue();
    return slot;
}

KVRenderActionObject& KVRenderActionStack::PushNull()
{
    return Push().SetNull();
}

KVRenderActionObject& KVRenderActionStack::PushBoolean(bool value)
{
    return Push().SetBoolean(value);
}

KVRenderActionObject& KVRenderActionStack::PushInteger(int32_t value)
{
    return Push().SetInteger(value);
}

KVRenderActionObject& KVRenderActionStack::PushNumber(double value)
{
    return Push().SetNumber(value);
}

KVRenderActionObject& KVRenderActionStack::PushString(const KVString& value)
{
    return Push().SetString(value);
}

KVRenderActionObject& KVRenderActionStack::PushReference(KVRenderActionObject* value)
{
    if (!value)
        return Push();
    if (value->GetFlags() & kValueStackSlot) {
        KVRenderActionObject copy = *value; // the slot may be the one the push reuses
        return Push() = copy;
    }
    return Push().SetReference(value);
}

KVRenderActionObject& KVRenderActionStack::PushValue(const KVRenderActionObject& value)
{
    KVRenderActionObject copy = value; // the value may live in the slot the push reuses
    return Push() = copy;
}

KVRenderActionObject* KVRenderActionStack::GetTop()
{
    return m_count == 0 ? nullptr : &SlotAt(m_count - 1);
}

KVRenderActionObject* KVRenderActionStack::Peek(int depth)
{
    if (depth < 0 || depth >= m_count)
        return nullptr;
    return &SlotAt(m_count - 1 - depth);
}

KVRenderActionObject* KVRenderActionStack::Pop()
{
    if (m_count == 0)
        return nullptr;
    ++m_dirtyFree;
    return &SlotAt(--m_count);
}

KVRenderActionObject* KVRenderActionStack::PopValue()
{
    KVRenderActionObject* value = Pop();
    return value ? value->Dereference() : nullptr;
}

void KVRenderActionStack::Swap()
{
    if (m_count < 2)
        return;
    KVRenderActionObject top = SlotAt(m_count - 1);
    SlotAt(m_count - 1) = SlotAt(m_count - 2);
    SlotAt(m_count - 2) = top;
}

void KVRenderActionStack::TruncateTo(int count)
{
    while (m_count > std::max(count, 0))
        Pop();
}

void KVRenderActionStack::ClearFreeSlots()
{
    int capacity = static_cast<int>(m_blocks.size()) * kBlockSize;
    int end = std::min(capacity, m_count + m_dirtyFree);
    for (int i = m_count; i < end; ++i)
        SlotAt(i).ClearValue();
    m_dirtyFree = 0;
}
