// The operand stack of the interpreter.
#include "script/interpreter/KVRenderActionStack.h"

#include <algorithm>
#include <utility>

void KVRenderActionStack::Grow()
{
    auto block = std::make_unique<KVRenderActionObject[]>(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i) {
        block[static_cast<size_t>(i)].SetFlags(kValueStackSlot);
        block[static_cast<size_t>(i)].SetOwner(m_owner);
    }
    m_blocks.push_back(std::move(block));
    m_capacity += kBlockSize;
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

void KVRenderActionStack::Swap()
{
    if (m_count < 2)
        return;
    SlotAt(m_count - 1).SwapValue(SlotAt(m_count - 2));
}

void KVRenderActionStack::ClearFreeSlots()
{
    int capacity = static_cast<int>(m_blocks.size()) * kBlockSize;
    int end = std::min(capacity, m_count + m_dirtyFree);
    for (int i = m_count; i < end; ++i)
        SlotAt(i).ClearValue();
    m_dirtyFree = 0;
}

void KVRenderActionStack::OwnTexts()
{
    for (int i = 0; i < m_count; ++i)
        SlotAt(i).OwnText();
}
