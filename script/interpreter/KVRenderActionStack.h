// The interpreter's operand stack: slots in blocks of 64 that never move, so a popped value stays
// readable until the next push.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVRenderActionStack {
public:
    static constexpr int kBlockSize = 64;

    explicit KVRenderActionStack(KVActionRuntime* owner = nullptr) : m_owner(owner) {}
    KVRenderActionStack(const KVRenderActionStack&) = delete;
    KVRenderActionStack& operator=(const KVRenderActionStack&) = delete;

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Takes a slot, clears it and returns it (undefined).
    KVRenderActionObject& Push()
    {
        KVRenderActionObject& slot = Take();
        slot.ClearValue();
        return slot;
    }
    // The setters free what a reused slot still held, so the slot is not cleared twice.
    KVRenderActionObject& PushNull() { return Take().SetNull(); }
    KVRenderActionObject& PushBoolean(bool value) { return Take().SetBoolean(value); }
    KVRenderActionObject& PushInteger(int32_t value) { return Take().SetInteger(value); }
    KVRenderActionObject& PushNumber(double value) { return Take().SetNumber(value); }
    KVRenderActionObject& PushString(const KVString& value) { return Take().SetString(value); }
    KVRenderActionObject& PushString(KVString&& value) { return Take().SetString(std::move(value)); }
    // A text whose owner outlives the slot's use (see KVRenderActionObject::SetBorrowedString).
    KVRenderActionObject& PushBorrowedString(const KVString& value) { return Take().SetBorrowedString(value); }
    // A reference to the value; a slot value is copied instead (a reference would dangle).
    KVRenderActionObject& PushReference(KVRenderActionObject* value);
    // A heap object as a reference, anything else as a copy. Assigning takes the value's references
    // before it lets go of what the slot still held, so a value that hangs off the slot's old target
    // survives; the slot itself keeps its value.
    KVRenderActionObject& PushValue(const KVRenderActionObject& value)
    {
        KVRenderActionObject& slot = Take();
        if (&slot != &value)
            slot = value;
        return slot;
    }

    // The top value without popping, null when empty.
    KVRenderActionObject* GetTop() { return m_count == 0 ? nullptr : &SlotAt(m_count - 1); }
    // The slot at a depth below the top (0 the top), null past the bottom.
    KVRenderActionObject* Peek(int depth)
    {
        if (depth < 0 || depth >= m_count)
            return nullptr;
        return &SlotAt(m_count - 1 - depth);
    }
    // The two top slots, false when fewer than two are on the stack.
    bool PeekTwo(KVRenderActionObject*& top, KVRenderActionObject*& below)
    {
        if (m_count < 2)
            return false;
        top = &SlotAt(m_count - 1);
        below = &SlotAt(m_count - 2);
        return true;
    }
    // Pops two slots whose values the caller has read (two Pops).
    void DropTwo()
    {
        m_count -= 2;
        m_dirtyFree += 2;
    }
    // Removes the top slot and returns its value (valid until the next push), null when empty.
    KVRenderActionObject* Pop()
    {
        if (m_count == 0)
            return nullptr;
        ++m_dirtyFree;
        return &SlotAt(--m_count);
    }
    // Pop followed by Dereference, but for a clip reference.
    KVRenderActionObject* PopValue()
    {
        KVRenderActionObject* value = Pop();
        // A clip reference stays one, so that a copy keeps the path it finds its clip by.
        return value && !value->IsClipReference() ? value->Dereference() : value;
    }
    void Swap();
    // Pops down to a count (extra values a call left behind); the values stay in their slots, as
    // popped values do.
    void TruncateTo(int count)
    {
        count = count < 0 ? 0 : count;
        if (m_count > count) {
            m_dirtyFree += m_count - count;
            m_count = count;
        }
    }
    void RemoveAll() { TruncateTo(0); }
    // Clears the values of the free slots, releasing what popped values still hold.
    void ClearFreeSlots();
    // Makes every borrowed text on the stack counted (values left for later blocks).
    void OwnTexts();

private:
    KVRenderActionObject& SlotAt(int index)
    {
        const auto slot = static_cast<size_t>(static_cast<uint32_t>(index));
        return m_blocks[slot / kBlockSize][slot % kBlockSize];
    }
    // The next slot, as it stands (a popped value may still be in it).
    KVRenderActionObject& Take()
    {
        if (m_count == m_capacity)
            Grow();
        if (m_dirtyFree > 0)
            --m_dirtyFree;
        return SlotAt(m_count++);
    }
    void Grow();

    KVActionRuntime* m_owner;
    std::vector<std::unique_ptr<KVRenderActionObject[]>> m_blocks;
    int m_count = 0;
    int m_capacity = 0;
    int m_dirtyFree = 0; // free slots above the count that may still hold values
};
