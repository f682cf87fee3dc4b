// Node blocks for lists and maps: a chain of blocks carved into fixed-size nodes.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// One block: the link word, then the nodes.
struct alignas(std::max_align_t) KVPlex {
    KVPlex* pNext;

    void* data() { return this + 1; }

    // Allocates a block of count elements of elementSize bytes and links it at the head of the chain.
    static KVPlex* Create(KVPlex*& head, size_t count, size_t elementSize);
    // Frees this block and every block after it.
    void FreeDataChain();
};

// The free list and block chain of one container. Nodes are constructed when taken and
// destroyed when given back; blocks are only freed by FreeAll.
template <class Node>
class KVNodePool {
public:
    explicit KVNodePool(int blockSize) : m_blockSize(blockSize > 0 ? blockSize : 1) {}
    KVNodePool(const KVNodePool&) = delete;
    KVNodePool& operator=(const KVNodePool&) = delete;
    ~KVNodePool() { FreeAll(); }

    template <class... Args>
    Node* New(Args&&... args)
    {
        if (!m_free)
            Grow();
        Slot* slot = m_free;
        m_free = slot->nextFree;
        try {
            return ::new (static_cast<void*>(slot->storage)) Node(std::forward<Args>(args)...);
        } catch (...) {
            slot->nextFree = m_free;
            m_free = slot;
            throw;
        }
    }

    void Delete(Node* node)
    {
        node->~Node();
        Slot* slot = reinterpret_cast<Slot*>(node);
        slot->nextFree = m_free;
        m_free = slot;
    }

    // Frees every block. Every node taken must have been given back (or never constructed).
    void FreeAll()
    {
        if (m_blocks)
            m_blocks->FreeDataChain();
        m_blocks = nullptr;
        m_free = nullptr;
    }

    bool HasBlocks() const { return m_blocks != nullptr; }
    int GetBlockSize() const { return m_blockSize; }
    // Takes effect for the blocks allocated from now on.
    void SetBlockSize(int blockSize) { m_blockSize = blockSize > 0 ? blockSize : 1; }

private:
    union Slot {
        Slot* nextFree;
        alignas(Node) unsigned char storage[sizeof(Node)];
    };
    static_assert(alignof(Slot) <= alignof(KVPlex), "node alignment exceeds the block header's");

    void Grow()
    {
        KVPlex* block = KVPlex::Create(m_blocks, static_cast<size_t>(m_blockSize), sizeof(Slot));
        Slot* slots = static_cast<Slot*>(block->data());
        // Thread the slots so that the first one of the block is taken first.
        for (int i = m_blockSize - 1; i >= 0; --i) {
            slots[i].nextFree = m_free;
            m_free = &slots[i];
        }
    }

    KVPlex* m_blocks = nullptr;
    Slot* m_free = nullptr;
    int m_blockSize;
};
