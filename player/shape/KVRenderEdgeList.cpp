// The edge list of a shape: a doubly linked list of edge copies in node blocks.
#include "player/shape/KVRenderEdgeList.h"

void KVRenderEdgeList::ClearWrittenFlags()
{
    for (KVRenderEdge& edge : *this)
        edge.m_flags = static_cast<uint16_t>(edge.m_flags & ~KVRenderEdge::kFlagsWritten);
}

void KVRenderEdgeList::CopyFrom(const KVRenderEdgeList& other)
{
    if (&other == this)
        return;
    RemoveAll();
    for (const KVRenderEdge& edge : other)
        AddTail(edge);
}
