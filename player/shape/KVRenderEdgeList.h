// The edge list of a shape: a doubly linked list of edge copies in node blocks.
#pragma once

#include "core/collections/KVNodeList.h"
#include "player/shape/KVRenderEdge.h"

class KVRenderEdgeList : public KVNodeList<KVRenderEdge> {
public:
    static constexpr int kShapeBlockSize = 16;

    explicit KVRenderEdgeList(int blockSize = kShapeBlockSize) : KVNodeList<KVRenderEdge>(blockSize) {}

    KVPOSITION AddHead(const KVRenderEdge& edge) { return KVNodeList::AddHead(edge); }
    KVPOSITION AddTail(const KVRenderEdge& edge) { return KVNodeList::AddTail(edge); }
    // Copies the head edge out and frees its node.
    KVRenderEdge RemoveHead() { return KVNodeList::RemoveHead(); }
    void ClearWrittenFlags();
    // Replaces the contents by copies of the other list's edges.
    void CopyFrom(const KVRenderEdgeList& other);

    // Range-for over the edges.
    class Iterator {
    public:
        explicit Iterator(KVPOSITION pos) : m_pos(pos) {}
        KVRenderEdge& operator*() const { return KVRenderEdgeList::ToNode(m_pos)->data; }
        Iterator& operator++()
        {
            m_pos = KVRenderEdgeList::Next(m_pos);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_pos != other.m_pos; }

    private:
        KVPOSITION m_pos;
    };
    Iterator begin() const { return Iterator(GetHeadPosition()); }
    Iterator end() const { return Iterator(nullptr); }
};
