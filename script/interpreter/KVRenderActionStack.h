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
    KVRenderActionObject& Push();
    KVRenderActionObject& PushNull();
    KVRenderActionObject& PushBoolean(bool value);
    KVRenderActionObject& PushInteger(int32_t value);
    KVRenderActionObject& PushNumber(double value);
    KVRenderActionObject& PushString(const KVString& value);
    // A reference to the value; a slot value is copied instead (a reference would dangle).
    KVRenderActionObject& PushReference(KVRenderActionObject* value);
    // A heap object as a reference, anything else as a copy.
    KVRenderActionObject& PushValue(const KVRenderActionObject& value);

    // The top value without popping, null when empty.
    KVRenderActionObject* GetTop();
    // The slot at a depth below the top (0 the top), null past the bottom.
    KVRenderActionObject* Peek(int depth);
    // Removes the top slot and returns its value (valid until the next push), null when empty.
    KVRenderActionObject* Pop();
    // Pop followed by Dereference.
    KVRenderActionObject* PopValue();
    void Swap();
    // Pops down to a count (extra values a call left behind).
    void TruncateTo(int count);
    void RemoveAll() { TruncateTo(0); }
    // Clears the values of the free slots, releasing what popped values still hold.
    void ClearFreeSlots();

private:
    KVRenderActionObject& SlotAt(int index);

    KVActionRuntime* m_owner;
    std::vector<std::unique_ptr<KVRenderActionObject[]>> m_blocks;
    int m_count = 0;
    int m_dirtyFree = 0; // free slots above the count that may still hold values
};
