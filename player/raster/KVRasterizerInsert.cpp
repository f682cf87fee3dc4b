// Pending fill edges: stepped when a pass is walked, on the drawing thread or shared among the
// resolve workers, each stepping every crossing of its own run of edges.
#include <algorithm>
#include <iterator>

#include "player/raster/KVRasterizer.h"
#include "player/raster/KVRasterSplit.h"

namespace {
// Fewer crossings than this are stepped on the drawing thread: waking the workers costs more.
constexpr int64_t kParallelInsertMinimum = 8192;
} // namespace

void KVRasterizer::DropPending()
{
    m_pending.clear();
    m_openEdge.open = false;
    m_lastKindValid = false;
    m_strokes.clear();
    m_strokeShares.clear();
    m_shares.clear();
    for (StrokeList& list : m_strokeLists) {
        list.pieces.clear();
        list.queued = false;
    }
}

void KVRasterizer::FlushPending()
{
    FlushStrokes();
    CloseEdge();
    m_crossings.PrepareCrossings();
    for (const PendingEdge& edge : m_pending)
        StepEdge(edge, m_crossings);
    m_pending.clear();
    StepStrokeLists();
    m_crossings.BuildIndex();
}

bool KVRasterizer::BeginParallelInsert(int workers)
{
    FlushStrokes();
    CloseEdge();
    int64_t total = 0, lists = 0;
    for (const PendingEdge& edge : m_pending)
        total += edge.rowEnd - edge.rowFirst;
    for (const StrokeList& list : m_strokeLists)
        lists += list.queued ? list.crossings : 0;
    if (workers < 2 || total + lists < kParallelInsertMinimum) {
        FlushPending();
        return false;
    }
    m_crossings.PrepareCrossings();
    // Runs of about equal numbers of crossings; each edge's crossings are written by one worker.
    SplitByWeight(size_t(0), m_pending.size(), workers, total,
                  [&](size_t i) { return int64_t(m_pending[i].rowEnd - m_pending[i].rowFirst); }, m_shares);
    return true;
}

void KVRasterizer::InsertPendingShare(int share)
{
    const size_t first = m_shares[static_cast<size_t>(share)];
    const size_t end = m_shares[static_cast<size_t>(share) + 1];
    for (size_t i = first; i < end; ++i)
        StepEdge(m_pending[i], m_crossings);
    // The outline pieces of the stroke share with this number go along; there are fewer stroke
    // shares than insert shares, and any list left is stepped when the phase ends.
    if (static_cast<size_t>(share) < std::size(m_strokeLists))
        StepStrokeList(m_strokeLists[share]);
}

void KVRasterizer::EndParallelInsert()
{
    m_pending.clear();
    // Lists of workers beyond this resolve's are stepped here.
    StepStrokeLists();
    m_crossings.BuildIndex();
}
