// Edges ordered by angle around each vertex, so that the SWF writer can chain edges into paths.
#include "player/shape/KVRenderEdgeMap.h"

#include <cmath>
#include <numbers>

uint16_t KVRenderEdgeMap::AngleOf(double dx, double dy)
{
    // Measured in the opposite sense to atan2, in (0, 2pi].
    double theta = std::atan2(dy, dx);
    double alpha = theta >= 0 ? 2 * std::numbers::pi - theta : -theta;
    return static_cast<uint16_t>(alpha * 10000);
}

void KVRenderEdgeMap::ComputeEdgeAngles(KVRenderEdgeList& edges, const KVPointArray& points)
{
    auto at = [&points](uint32_t i) -> KVPoint {
        return i < static_cast<uint32_t>(points.GetCount()) ? points[static_cast<int>(i)] : KVPoint();
    };
    for (KVRenderEdge& edge : edges) {
        KVPoint start = at(edge.m_start);
        KVPoint end = at(edge.m_end);
        if (edge.IsCurved()) {
            KVPoint control = at(edge.m_control);
            edge.m_startAngle = AngleOf(double(control.x) - start.x, double(control.y) - start.y);
            edge.m_endAngle = AngleOf(double(control.x) - end.x, double(control.y) - end.y);
        } else {
            double theta = std::atan2(double(end.y) - start.y, double(end.x) - start.x);
            double alpha = theta >= 0 ? 2 * std::numbers::pi - theta : -theta;
            double back = alpha < std::numbers::pi ? alpha + std::numbers::pi : alpha - std::numbers::pi;
            edge.m_startAngle = static_cast<uint16_t>(alpha * 10000);
            edge.m_endAngle = static_cast<uint16_t>(back * 10000);
        }
    }
    Build(edges);
}

void KVRenderEdgeMap::Build(KVRenderEdgeList& edges)
{
    RemoveAllVertices();
    KVPOSITION pos = edges.GetHeadPosition();
    while (pos) {
        KVPOSITION here = pos;
        KVRenderEdge& edge = edges.GetNext(pos);
        if (edge.m_start == edge.m_end) {
            edges.RemoveAt(here);
            continue;
        }
        InsertSorted(m_vertices[edge.m_start], &edge, edge.m_start);
        InsertSorted(m_vertices[edge.m_end], &edge, edge.m_end);
    }
}

namespace {

uint16_t AngleAt(const KVRenderEdge& edge, uint32_t point)
{
    return edge.m_start == point ? edge.m_startAngle : edge.m_endAngle;
}

bool SameCurve(const KVRenderEdge& a, const KVRenderEdge& b)
{
    if (a.m_control != b.m_control)
        return false;
    return (a.m_start == b.m_start && a.m_end == b.m_end) || (a.m_start == b.m_end && a.m_end == b.m_start);
}

} // namespace

void KVRenderEdgeMap::InsertSorted(KVRenderVertexList& vertex, KVRenderEdge* edge, uint32_t point)
{
    std::vector<KVRenderEdge*>& list = vertex.m_edges;
    uint16_t angle = AngleAt(*edge, point);
    size_t i = 0;
    while (i < list.size() && AngleAt(*list[i], point) < angle)
        ++i;
    // Among equal angles an identical curve is kept next to its twin, else the new edge goes last.
    size_t sameAngleEnd = i;
    while (sameAngleEnd < list.size() && AngleAt(*list[sameAngleEnd], point) == angle) {
        if (SameCurve(*list[sameAngleEnd], *edge)) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(sameAngleEnd), edge);
            return;
        }
        ++sameAngleEnd;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(sameAngleEnd), edge);
}

const KVRenderVertexList* KVRenderEdgeMap::Lookup(uint32_t point) const
{
    auto it = m_vertices.find(point);
    return it == m_vertices.end() ? nullptr : &it->second;
}

KVRenderEdge* KVRenderEdgeMap::BestContinuation(const KVRenderVertexList& vertex, const KVRenderEdge& current)
{
    bool reversed = current.m_written == KVRenderEdge::kReversed;
    uint32_t pen = reversed ? current.m_start : current.m_end;
    int32_t fill0 = reversed ? current.m_fill1 : current.m_fill0;
    int32_t fill1 = reversed ? current.m_fill0 : current.m_fill1;
    KVRenderEdge* best = nullptr;
    int bestScore = -1;
    for (KVRenderEdge* candidate : vertex.m_edges) {
        if (candidate == &current || candidate->IsWritten())
            continue;
        bool forward = candidate->m_start == pen;
        int32_t c0 = forward ? candidate->m_fill0 : candidate->m_fill1;
        int32_t c1 = forward ? candidate->m_fill1 : candidate->m_fill0;
        int score = (c0 == fill0 ? 1 : 0) + (c1 == fill1 ? 1 : 0);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
            if (score == 2)
                break;
        }
    }
    return best;
}
