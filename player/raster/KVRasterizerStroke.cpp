// Strokes: segments are kept in the order they were added and outlined when the pass is walked,
// chain by chain (segments joined end to start), on the drawing thread or shared among the
// workers, which also prepare their outline edges (rows, orientation, kind); each worker's
// prepared edges are added after the last worker's, so the pass is the same.
#include "player/raster/KVRasterizer.h"

namespace {
// Fewer stroked segments than this are outlined on the drawing thread: waking the workers costs more.
constexpr size_t kParallelStrokeMinimum = 256;
} // namespace

void KVRasterizer::StrokeSegment(const KVRasterEdgeWide& e, KVRasterFillStyle* line, int32_t width, bool curved)
{
    KVRasterStrokeSegment s;
    s.x0 = e.x0;
    s.y0 = e.y0;
    s.cx = curved ? e.cx : e.x0;
    s.cy = curved ? e.cy : e.y0;
    s.x1 = e.x1;
    s.y1 = e.y1;
    s.line = line;
    s.width = width;
    s.curved = curved;
    s.noStartCap = e.noStartCap != 0;
    s.noEndCap = e.noEndCap != 0;
    if (!m_strokes.empty()) {
        const KVRasterStrokeSegment& prev = m_strokes.back();
        s.chainStart = prev.line != line || prev.width != width || prev.x1 != s.x0 || prev.y1 != s.y0;
    }
    m_strokes.push_back(s);
}

KVRasterStrokeOutliner& KVRasterizer::GetOutliner(int worker)
{
    auto& outliner = m_outliners[worker];
    if (!outliner)
        outliner = std::make_unique<KVRasterStrokeOutliner>();
    return *outliner;
}

void KVRasterizer::OutlineStrokes(size_t first, size_t end, KVRasterStrokeOutliner& outliner,
                                  std::vector<KVRasterEdgeWide>& edges, std::vector<PendingEdge>& prepared) const
{
    for (size_t i = first; i < end;) {
        size_t next = i + 1;
        while (next < end && !m_strokes[next].chainStart)
            ++next;
        outliner.OutlineChain(&m_strokes[i], next - i, edges);
        for (const KVRasterEdgeWide& e : edges)
            PrepareFillEdgeClipped(e, prepared);
        edges.clear();
        i = next;
    }
}

void KVRasterizer::FlushStrokes()
{
    if (m_strokes.empty())
        return;
    KVRasterStrokeOutliner& outliner = GetOutliner(0);
    std::vector<KVRasterEdgeWide>& edges = m_strokeEdges[0];
    edges.clear();
    // Each chain's edges are prepared straight into the pending list and queued there.
    for (size_t i = 0; i < m_strokes.size();) {
        size_t next = i + 1;
        while (next < m_strokes.size() && !m_strokes[next].chainStart)
            ++next;
        const size_t first = m_pending.size();
        OutlineStrokes(i, next, outliner, edges, m_pending);
        QueuePendingFrom(first);
        i = next;
    }
    m_strokes.clear();
}

bool KVRasterizer::BeginParallelStrokes(int workers)
{
    if (workers < 2 || m_strokes.size() < kParallelStrokeMinimum)
        return false;
    // Shares of about equal numbers of segments, each starting at a chain.
    const size_t total = m_strokes.size();
    m_strokeShares.assign(static_cast<size_t>(workers) + 1, total);
    m_strokeShares[0] = 0;
    for (int w = 1; w < workers; ++w) {
        size_t at = std::max(total * static_cast<size_t>(w) / static_cast<size_t>(workers),
                             m_strokeShares[static_cast<size_t>(w) - 1]);
        while (at < total && !m_strokes[at].chainStart)
            ++at;
        m_strokeShares[static_cast<size_t>(w)] = at;
    }
    // Lists left by a pass whose outlining failed are dropped.
    for (int w = 0; w < workers; ++w) {
        GetOutliner(w);
        m_strokeEdges[w].clear();
        m_strokePrepared[w].clear();
    }
    return true;
}

void KVRasterizer::OutlineStrokeShare(int worker)
{
    const size_t first = m_strokeShares[static_cast<size_t>(worker)];
    const size_t end = m_strokeShares[static_cast<size_t>(worker) + 1];
    if (first < end)
        OutlineStrokes(first, end, *m_outliners[worker], m_strokeEdges[worker], m_strokePrepared[worker]);
}

void KVRasterizer::EndParallelStrokes()
{
    for (size_t w = 0; w + 1 < m_strokeShares.size(); ++w) {
        const size_t first = m_pending.size();
        m_pending.insert(m_pending.end(), m_strokePrepared[w].begin(), m_strokePrepared[w].end());
        m_strokePrepared[w].clear();
        QueuePendingFrom(first);
    }
    m_strokeShares.clear();
    m_strokes.clear();
}
