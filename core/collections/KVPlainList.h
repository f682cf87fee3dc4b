// A lightweight list of plain values without runtime class, used as a stack and for listener queues.
#pragma once

#include "core/collections/KVNodeList.h"

template <class T>
class KVPlainList : public KVNodeList<T> {
public:
    explicit KVPlainList(int blockSize = 10) : KVNodeList<T>(blockSize) {}

    // Adds at the head.
    KVPOSITION Push(T value) { return this->AddHead(std::move(value)); }

    // Removes and returns the head value; a value-initialised T when empty.
    T Pop() { return this->IsEmpty() ? T() : this->RemoveHead(); }

    // The head value without removing it; a value-initialised T when empty.
    T Peek() const { return this->IsEmpty() ? T() : this->GetHead(); }

    // Removes the value where present and adds it at the head.
    void MoveToHead(const T& value)
    {
        if (KVPOSITION pos = this->Find(value)) {
            if (pos == this->GetHeadPosition())
                return;
            T moved = this->GetAt(pos);
            this->RemoveAt(pos);
            this->AddHead(std::move(moved));
        } else {
            this->AddHead(value);
        }
    }

    // Nodes back to the free list; the blocks are kept.
    void RemoveAll() { this->RemoveAllKeepBlocks(); }

    // RemoveAll, then the blocks are freed.
    void Clear() { KVNodeList<T>::RemoveAll(); }
};
