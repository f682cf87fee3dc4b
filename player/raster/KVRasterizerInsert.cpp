// Pending fill edges: stepped when a pass is walked, on the drawing thread or shared among the
// resolve workers, each stepping the pieces of a run of edges that lie in one band of rows.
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
    m_insertLists.clear();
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

bool KVRasterizer::BeginParallelInsert(int shares)
{
    FlushStrokes();
    CloseEdge();
    int64_t total = 0, lists = 0;
    for (const PendingEdge& edge : m_pending)
        total += edge.rowEnd - edge.rowFirst;
    for (const StrokeList& list : m_strokeLists)
        lists += list.queued ? list.crossings : 0;
    if (shares < 2 || total + lists < kParallelInsertMinimum) {
        FlushPending();
        return false;
    }
    m_crossings.PrepareCrossings();
    // Every edge is in the table: the index (and the resolve's bands) need only their rows.
    m_crossings.BuildIndex();
    // Runs of about equal numbers of crossings, then each queued stroke list.
    SplitByWeight(size_t(0), m_pending.size(), shares, total,
                  [&](size_t i) { return int64_t(m_pending[i].rowEnd - m_pending[i].rowFirst); }, m_shares);
    m_insertLists.clear();
    for (int i = 0; i < kRasterMaxWorkers; ++i)
        if (m_strokeLists[i].queued)
            m_insertLists.push_back(i);
    return true;
}

int KVRasterizer::GetInsertRunCount() const
{
    return static_cast<int>(m_shares.size() - 1 + m_insertLists.size());
}

void KVRasterizer::InsertPendingPart(int run, int firstSubRow, int endSubRow)
{
    // A piece belongs to the band of its middle sub-row.
    auto inBand = [&](const PendingEdge& e) {
        const int middle = static_cast<int>((int64_t(e.rowFirst) + e.rowEnd) >> 1);
        return middle >= firstSubRow && middle < endSubRow;
    };
    const size_t pendingRuns = m_shares.size() - 1;
    if (static_cast<size_t>(run) < pendingRuns) {
        const size_t end = m_shares[static_cast<size_t>(run) + 1];
        for (size_t i = m_shares[static_cast<size_t>(run)]; i < end; ++i)
            if (inBand(m_pending[i]))
                StepEdge(m_pending[i], m_crossings);
        return;
    }
    const StrokeList& list = m_strokeLists[m_insertLists[static_cast<size_t>(run) - pendingRuns]];
    for (const PendingEdge& p : list.pieces)
        if (inBand(p))
            StepEdge(p, m_crossings, list.edgeBase);
}

void KVRasterizer::EndParallelInsert()
{
    m_pending.clear();
    for (int i : m_insertLists) {
        m_strokeLists[i].queued = false;
        m_strokeLists[i].pieces.clear();
    }
    m_insertLists.clear();
}
