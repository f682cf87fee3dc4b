// The doubly linked list shared by every list class: nodes from blocks, positions are nodes.
#pragma once

#include <cassert>
#include <utility>

#include "core/collections/KVPlex.h"
#include "core/collections/KVPosition.h"

template <class T>
class KVNodeList {
public:
    struct Node {
        Node* pNext;
        Node* pPrev;
        T data;
    };

    explicit KVNodeList(int blockSize = 10) : m_pool(blockSize) {}
    KVNodeList(const KVNodeList&) = delete;
    KVNodeList& operator=(const KVNodeList&) = delete;
    ~KVNodeList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    bool HasBlocks() const { return m_pool.HasBlocks(); }
    int GetBlockSize() const { return m_pool.GetBlockSize(); }
    void SetBlockSize(int blockSize) { m_pool.SetBlockSize(blockSize); }

    KVPOSITION GetHeadPosition() const { return ToPos(m_pNodeHead); }
    KVPOSITION GetTailPosition() const { return ToPos(m_pNodeTail); }
    T& GetHead() { assert(m_pNodeHead); return m_pNodeHead->data; }
    const T& GetHead() const { assert(m_pNodeHead); return m_pNodeHead->data; }
    T& GetTail() { assert(m_pNodeTail); return m_pNodeTail->data; }
    const T& GetTail() const { assert(m_pNodeTail); return m_pNodeTail->data; }

    // Returns the value at the position and moves the position on (null after the tail).
    T& GetNext(KVPOSITION& pos)
    {
        Node* node = ToNode(pos);
        pos = ToPos(node->pNext);
        return node->data;
    }
    const T& GetNext(KVPOSITION& pos) const
    {
        const Node* node = ToNode(pos);
        pos = ToPos(node->pNext);
        return node->data;
    }
    T& GetPrev(KVPOSITION& pos)
    {
        Node* node = ToNode(pos);
        pos = ToPos(node->pPrev);
        return node->data;
    }
    const T& GetPrev(KVPOSITION& pos) const
    {
        const Node* node = ToNode(pos);
        pos = ToPos(node->pPrev);
        return node->data;
    }
    static KVPOSITION Next(KVPOSITION pos) { return ToPos(ToNode(pos)->pNext); }
    static KVPOSITION Prev(KVPOSITION pos) { return ToPos(ToNode(pos)->pPrev); }

    T& GetAt(KVPOSITION pos) { return ToNode(pos)->data; }
    const T& GetAt(KVPOSITION pos) const { return ToNode(pos)->data; }
    void SetAt(KVPOSITION pos, T value) { ToNode(pos)->data = std::move(value); }

    KVPOSITION AddHead(T value)
    {
        Node* node = NewNode(nullptr, m_pNodeHead, std::move(value));
        if (m_pNodeHead)
            m_pNodeHead->pPrev = node;
        else
            m_pNodeTail = node;
        m_pNodeHead = node;
        return ToPos(node);
    }

    KVPOSITION AddTail(T value)
    {
        Node* node = NewNode(m_pNodeTail, nullptr, std::move(value));
        if (m_pNodeTail)
            m_pNodeTail->pNext = node;
        else
            m_pNodeHead = node;
        m_pNodeTail = node;
        return ToPos(node);
    }

    // Before the node at the position; a null position means the head.
    KVPOSITION InsertBefore(KVPOSITION pos, T value)
    {
        if (!pos)
            return AddHead(std::move(value));
        Node* old = ToNode(pos);
        Node* node = NewNode(old->pPrev, old, std::move(value));
        if (old->pPrev)
            old->pPrev->pNext = node;
        else
            m_pNodeHead = node;
        old->pPrev = node;
        return ToPos(node);
    }

    // After the node at the position; a null position means the tail.
    KVPOSITION InsertAfter(KVPOSITION pos, T value)
    {
        if (!pos)
            return AddTail(std::move(value));
        Node* old = ToNode(pos);
        Node* node = NewNode(old, old->pNext, std::move(value));
        if (old->pNext)
            old->pNext->pPrev = node;
        else
            m_pNodeTail = node;
        old->pNext = node;
        return ToPos(node);
    }

    T RemoveHead()
    {
        assert(m_pNodeHead);
        T value = std::move(m_pNodeHead->data);
        RemoveAt(ToPos(m_pNodeHead));
        return value;
    }

    T RemoveTail()
    {
        assert(m_pNodeTail);
        T value = std::move(m_pNodeTail->data);
        RemoveAt(ToPos(m_pNodeTail));
        return value;
    }

    // Unlinks the node; the blocks are freed when the list becomes empty.
    void RemoveAt(KVPOSITION pos)
    {
        Node* node = ToNode(pos);
        if (node == m_pNodeHead)
            m_pNodeHead = node->pNext;
        else
            node->pPrev->pNext = node->pNext;
        if (node == m_pNodeTail)
            m_pNodeTail = node->pPrev;
        else
            node->pNext->pPrev = node->pPrev;
        m_pool.Delete(node);
        if (--m_nCount == 0)
            m_pool.FreeAll();
    }

    // Every node back to the free list; the blocks stay for reuse.
    void RemoveAllKeepBlocks()
    {
        Node* node = m_pNodeHead;
        while (node) {
            Node* next = node->pNext;
            m_pool.Delete(node);
            node = next;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
    }

    // Every node and every block freed.
    void RemoveAll()
    {
        RemoveAllKeepBlocks();
        m_pool.FreeAll();
    }

    // The first node after the start position (or from the head) holding the value.
    KVPOSITION Find(const T& value, KVPOSITION startAfter = nullptr) const
    {
        const Node* node = startAfter ? ToNode(startAfter)->pNext : m_pNodeHead;
        for (; node; node = node->pNext) {
            if (node->data == value)
                return ToPos(node);
        }
        return nullptr;
    }

    // The node at a zero-based index; null when out of range.
    KVPOSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        const Node* node = m_pNodeHead;
        while (index-- > 0)
            node = node->pNext;
        return ToPos(node);
    }

    // The zero-based index of a node of this list; -1 for null.
    int IndexOf(KVPOSITION pos) const
    {
        int index = 0;
        for (const Node* node = m_pNodeHead; node; node = node->pNext, ++index) {
            if (ToPos(node) == pos)
                return index;
        }
        return -1;
    }

protected:
    static Node* ToNode(KVPOSITION pos)
    {
        assert(pos);
        return reinterpret_cast<Node*>(pos);
    }
    static KVPOSITION ToPos(const Node* node) { return reinterpret_cast<KVPOSITION>(const_cast<Node*>(node)); }

private:
    Node* NewNode(Node* prev, Node* next, T&& value)
    {
        Node* node = m_pool.New(Node{next, prev, std::move(value)});
        ++m_nCount;
        return node;
    }

    Node* m_pNodeHead = nullptr;
    Node* m_pNodeTail = nullptr;
    int m_nCount = 0;
    KVNodePool<Node> m_pool;
};
