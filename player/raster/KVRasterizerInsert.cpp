// Pending fill edges: input pieces prepared and queued when a pass is walked (by the workers in
// runs when there are several), and every edge stepped then, on the drawing thread or shared among
// the resolve workers, each stepping every crossing of its own run of edges.
#include <algorithm>
#include <iterator>

#include "player/raster/KVRasterizer.h"
#include "player/raster/KVRasterSplit.h"
#include "player/raster/KVRasterWorkerPool.h"

namespace {
// Fewer crossings than this are stepped on the drawing thread: waking the workers costs more.
constexpr int64_t kParallelInsertMinimum = 8192;
} // namespace

void KVRasterizer::DropPending()
{
    m_deferred.clear();
    m_deferredWeight = 0;
    m_deferredShares.clear();
    // Waiting unprepared pays only where workers prepare the pieces.
    m_deferFills = GetPool().GetThreadCount() >= 2;
    for (StrokeList& list : m_fillLists)
        list.Reset();
    m_pending.clear();
    m_queuedPending = 0;
    m_openEdge.open = false;
    m_lastKindValid = false;
    m_strokes.clear();
    m_wholeStrokes.clear();
    m_strokeShares.clear();
    m_shares.clear();
    for (StrokeList& list : m_strokeLists)
        list.Reset();
}

void KVRasterizer::QueueDeferred()
{
    for (const DeferredFill& d : m_deferred) {
        if (d.whole)
            AddWholeFill(d);
        else
            AddFillEdge(d.edge, d.curved);
    }
    m_deferred.clear();
    m_deferredWeight = 0;
}

int KVRasterizer::BeginParallelPrepare(int shares)
{
    if (shares < 2 || m_deferredWeight < int64_t(kParallelPrepareMinimum)) {
        QueueDeferred();
        return 0;
    }
    // Bounds as SplitByWeight would place them, each searched for on the weight before an item
    // (summing every item's weight took more of the drawing thread).
    const size_t count = m_deferred.size();
    auto weightBefore = [&](size_t at) { return at < count ? int64_t(m_deferred[at].weightBefore) : m_deferredWeight; };
    m_deferredShares.assign(static_cast<size_t>(shares) + 1, count);
    m_deferredShares[0] = 0;
    for (int part = 1; part < shares; ++part) {
        const int64_t target = m_deferredWeight * part;   // over `shares`
        size_t at = m_deferredShares[static_cast<size_t>(part) - 1], end = count;
        while (at < end) {
            const size_t middle = at + (end - at) / 2;
            if (weightBefore(middle) * shares < target)
                at = middle + 1;
            else
                end = middle;
        }
        m_deferredShares[static_cast<size_t>(part)] = at;
    }
    for (int i = 0; i < shares; ++i)
        m_fillLists[i].Reset();
    return shares;
}

void KVRasterizer::PrepareDeferredShare(int share)
{
    StrokeList& list = m_fillLists[share];
    PrepareDeferred(m_deferredShares[static_cast<size_t>(share)], m_deferredShares[static_cast<size_t>(share) + 1],
                    list.pieces);
    NumberLocally(list);
}

void KVRasterizer::QueuePreparedShare(int share)
{
    QueueStrokeList(m_fillLists[share]);
}

void KVRasterizer::EndParallelPrepare()
{
    m_deferredShares.clear();
    m_deferred.clear();
    m_deferredWeight = 0;
}

void KVRasterizer::FlushPending()
{
    QueueDeferred();
    FlushStrokes();
    CloseEdge();
    m_crossings.PrepareCrossings();
    StepEdges(m_pending.data(), 0, m_pending.size(), m_crossings);
    m_pending.clear();
    m_queuedPending = 0;
    StepQueuedLists();
    m_crossings.BuildIndex();
    UpdatePassKey();
}

bool KVRasterizer::BeginParallelInsert(int workers)
{
    QueueDeferred();
    FlushStrokes();
    CloseEdge();
    int64_t total = 0, lists = 0;
    for (const PendingEdge& edge : m_pending)
        total += edge.rowEnd - edge.rowFirst;
    for (const StrokeList& list : m_strokeLists)
        lists += list.queued ? list.crossings : 0;
    for (const StrokeList& list : m_fillLists)
        lists += list.queued ? list.crossings : 0;
    if (workers < 2 || total + lists < kParallelInsertMinimum) {
        FlushPending();
        return false;
    }
    m_crossings.PrepareCrossings();
    // Runs of about equal numbers of crossings over the pending edges and then the queued lists'
    // pieces (a list's pieces counted as equal shares of its crossings), so that no share holds a
    // whole list while others hold nothing; every piece writes only its own crossings.
    m_insertLists.clear();
    size_t items = m_pending.size();
    for (StrokeList* group : {m_strokeLists, m_fillLists})
        for (int i = 0; i < kRasterMaxWorkers; ++i)
            if (group[i].queued && !group[i].pieces.empty()) {
                m_insertLists.push_back({&group[i], items});
                items += group[i].pieces.size();
            }
    SplitByWeight(size_t(0), m_pending.size(), workers, total + lists,
                  [&](size_t i) { return int64_t(m_pending[i].rowEnd - m_pending[i].rowFirst); }, m_shares);
    // Bounds that fall after the pending edges are placed among the pieces.
    int64_t done = total;
    int part = 1;
    while (part < workers && m_shares[static_cast<size_t>(part)] < m_pending.size())
        ++part;
    for (const InsertList& entry : m_insertLists) {
        const int64_t weight = entry.list->crossings;
        const int64_t count = static_cast<int64_t>(entry.list->pieces.size());
        for (; part < workers; ++part) {
            const int64_t target = (total + lists) * part;   // over `workers`
            if (target > (done + weight) * workers)
                break;
            const int64_t need = target - done * workers;   // over `workers`
            const int64_t take = weight > 0 ? std::clamp<int64_t>((need * count + weight * workers - 1) / (weight * workers), 0, count) : 0;
            m_shares[static_cast<size_t>(part)] = entry.first + static_cast<size_t>(take);
        }
        done += weight;
    }
    for (; part <= workers; ++part)
        m_shares[static_cast<size_t>(part)] = items;
    return true;
}

void KVRasterizer::InsertPendingShare(int share)
{
    const size_t first = m_shares[static_cast<size_t>(share)];
    const size_t end = m_shares[static_cast<size_t>(share) + 1];
    StepEdges(m_pending.data(), first, std::max(first, std::min(end, m_pending.size())), m_crossings);
    for (const InsertList& entry : m_insertLists) {
        const size_t last = entry.first + entry.list->pieces.size();
        if (last <= first || entry.first >= end)
            continue;
        StepListPieces(*entry.list, std::max(first, entry.first) - entry.first, std::min(end, last) - entry.first);
    }
}

int KVRasterizer::BeginParallelBuild(int runs)
{
    // Strokes too few to share are outlined on one thread when the edges are stepped.
    if (!m_strokes.empty() && m_strokeShares.empty())
        return -1;
    // Numbered now, before every list, as the first list queued would number it.
    CloseEdge();
    if (!m_crossings.FitsInPlace(0, 0))
        return -1;
    m_crossings.PrepareCrossings();
    // Each waiting input piece makes at most one edge, a whole curve mostly one each way.
    m_crossings.ReserveEdges(m_deferred.size() * 2);
    int64_t total = 0;
    for (const PendingEdge& edge : m_pending)
        total += edge.rowEnd - edge.rowFirst;
    runs = m_pending.empty() ? 0 : static_cast<int>(std::clamp<int64_t>(total / kParallelInsertMinimum, 1, runs));
    SplitByWeight(size_t(0), m_pending.size(), runs, total,
                  [&](size_t i) { return int64_t(m_pending[i].rowEnd - m_pending[i].rowFirst); }, m_buildRuns);
    return runs;
}

void KVRasterizer::StepPendingRun(int run)
{
    StepEdges(m_pending.data(), m_buildRuns[static_cast<size_t>(run)], m_buildRuns[static_cast<size_t>(run) + 1], m_crossings);
}

bool KVRasterizer::QueueListInPlace(int list, int preparedRuns)
{
    StrokeList& l = PoolList(list, preparedRuns);
    if (l.pieces.empty())
        return true;
    // A list that fills the pass up is queued piece by piece into the pending edges.
    if (!m_crossings.HasRoom(l.crossings) || !m_crossings.FitsInPlace(l.edges.size(), l.crossings))
        return false;
    QueueStrokeList(l);
    m_crossings.PrepareCrossings();
    return true;
}

void KVRasterizer::StepBuiltList(int list, int preparedRuns)
{
    StepStrokeList(PoolList(list, preparedRuns));
}

void KVRasterizer::EndParallelBuild()
{
    m_pending.clear();
    m_queuedPending = 0;
    m_buildRuns.clear();
}

void KVRasterizer::IndexParallelInsert()
{
    m_crossings.BuildIndex();
    UpdatePassKey();
}

void KVRasterizer::EndParallelInsert()
{
    m_pending.clear();
    m_queuedPending = 0;
    for (const InsertList& entry : m_insertLists)
        DoneWithList(*entry.list);
    m_insertLists.clear();
    // Queued lists without pieces are closed here (they add no edge: the index stands).
    StepQueuedLists();
}
