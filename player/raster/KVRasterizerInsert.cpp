// Pending fill edges: stepped into rows when a pass is walked, on the drawing thread or shared
// among the resolve workers, each stepping into its own table.
#include <algorithm>

#include "player/raster/KVRasterizer.h"

namespace {
// Fewer crossings than this are stepped on the drawing thread: waking the workers costs more.
constexpr int64_t kParallelInsertMinimum = 8192;
} // namespace

void KVRasterizer::DropPending()
{
    m_pending.clear();
    for (auto& table : m_workerCrossings)
        table->Clear();
    m_workerTablesUsed = 0;
}

void KVRasterizer::FoldWorkerTables()
{
    if (m_workerTablesUsed == 0)
        return;
    const int rows = m_crossings.GetHeadCount();
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < m_workerTablesUsed; ++i) {
            const KVRasterCrossingTable& table = *m_workerCrossings[static_cast<size_t>(i)];
            const KVRasterCrossing* row = table.GetRow(r);
            for (int k = 0, n = table.GetRowCount(r); k < n; ++k)
                m_crossings.Append(r, row[k]);
        }
    for (int i = 0; i < m_workerTablesUsed; ++i)
        m_workerCrossings[static_cast<size_t>(i)]->Clear();
    m_workerTablesUsed = 0;
}

void KVRasterizer::FlushPending()
{
    if (m_pending.empty())
        return;
    FoldWorkerTables();
    for (const PendingEdge& edge : m_pending)
        StepEdge(edge, m_crossings);
    m_pending.clear();
}

bool KVRasterizer::HasCrossings(int subRow) const
{
    if (subRow < 0 || subRow >= m_crossings.GetHeadCount())
        return false;
    if (m_crossings.GetRowCount(subRow) > 0)
        return true;
    for (int i = 0; i < m_workerTablesUsed; ++i)
        if (m_workerCrossings[static_cast<size_t>(i)]->GetRowCount(subRow) > 0)
            return true;
    return false;
}

bool KVRasterizer::BeginParallelInsert(int workers)
{
    int64_t total = 0;
    for (const PendingEdge& edge : m_pending)
        total += edge.rowEnd - edge.rowFirst;
    if (workers < 2 || total < kParallelInsertMinimum) {
        FlushPending();
        return false;
    }
    // A second parallel step in one pass keeps the order: earlier crossings move first.
    FoldWorkerTables();
    while (static_cast<int>(m_workerCrossings.size()) < workers)
        m_workerCrossings.push_back(std::make_unique<KVRasterCrossingTable>());
    for (int i = 0; i < workers; ++i) {
        KVRasterCrossingTable& table = *m_workerCrossings[static_cast<size_t>(i)];
        if (table.GetHeadCount() != m_crossings.GetHeadCount())
            table.SetHeadCount(m_crossings.GetHeadCount());
        table.Clear();
    }
    // Contiguous shares of about equal numbers of crossings, so that reading the tables in
    // worker order reads the crossings in the order their edges were added.
    m_pendingShares.assign(static_cast<size_t>(workers) + 1, m_pending.size());
    m_pendingShares[0] = 0;
    int64_t done = 0;
    int share = 1;
    for (size_t k = 0; k < m_pending.size() && share < workers; ++k) {
        done += m_pending[k].rowEnd - m_pending[k].rowFirst;
        while (share < workers && done >= total * share / workers)
            m_pendingShares[static_cast<size_t>(share++)] = k + 1;
    }
    return true;
}

void KVRasterizer::InsertPendingShare(int worker)
{
    KVRasterCrossingTable& table = *m_workerCrossings[static_cast<size_t>(worker)];
    const size_t first = m_pendingShares[static_cast<size_t>(worker)];
    const size_t last = m_pendingShares[static_cast<size_t>(worker) + 1];
    for (size_t k = first; k < last; ++k)
        StepEdge(m_pending[k], table);
}

void KVRasterizer::EndParallelInsert(int workers)
{
    m_pending.clear();
    m_workerTablesUsed = workers;
}
