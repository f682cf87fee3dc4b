// Edges ordered by angle around each vertex, so that the SWF writer can chain edges into paths.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "player/shape/KVPointArray.h"
#include "player/shape/KVRenderEdgeList.h"

// The edges that meet at one point, sorted by the angle at which they leave it.
class KVRenderVertexList {
public:
    int GetCount() const { return static_cast<int>(m_edges.size()); }
    KVRenderEdge* GetAt(int i) const { return m_edges[static_cast<size_t>(i)]; }
    const std::vector<KVRenderEdge*>& GetEdges() const { return m_edges; }

private:
    friend class KVRenderEdgeMap;
    std::vector<KVRenderEdge*> m_edges;
};

class KVRenderEdgeMap {
public:
    static constexpr int kHashBuckets = 1000;

    KVRenderEdgeMap() = default;
    KVRenderEdgeMap(const KVRenderEdgeMap&) = delete;
    KVRenderEdgeMap& operator=(const KVRenderEdgeMap&) = delete;
    ~KVRenderEdgeMap() { RemoveAllVertices(); }

    // Sets every edge's outgoing angles from the points, then builds the map.
    void ComputeEdgeAngles(KVRenderEdgeList& edges, const KVPointArray& points);
    // Lists every edge at both of its points; edges that start where they end leave the list.
    void Build(KVRenderEdgeList& edges);
    // The vertex list of a point; null when no edge meets there.
    const KVRenderVertexList* Lookup(uint32_t point) const;
    // The unwritten edge at the vertex that best continues the current one: the one that keeps
    // most of the current edge's fills (as written), the first on ties. Null when none is left.
    static KVRenderEdge* BestContinuation(const KVRenderVertexList& vertex, const KVRenderEdge& current);
    void RemoveAllVertices() { m_vertices.clear(); }
    int GetCount() const { return static_cast<int>(m_vertices.size()); }

    // The angle of an edge straight from (dx, dy), in 1/10000 radian.
    static uint16_t AngleOf(double dx, double dy);

private:
    void InsertSorted(KVRenderVertexList& vertex, KVRenderEdge* edge, uint32_t point);

    std::unordered_map<uint32_t, KVRenderVertexList> m_vertices;
};
