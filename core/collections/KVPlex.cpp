// Node blocks for lists and maps.
#include "core/collections/KVPlex.h"

KVPlex* KVPlex::Create(KVPlex*& head, size_t count, size_t elementSize)
{
    void* memory = ::operator new(sizeof(KVPlex) + count * elementSize);
    KVPlex* block = ::new (memory) KVPlex{head};
    head = block;
    return block;
}

void KVPlex::FreeDataChain()
{
    KVPlex* block = this;
    while (block) {
        KVPlex* next = block->pNext;
        ::operator delete(static_cast<void*>(block));
        block = next;
    }
}
