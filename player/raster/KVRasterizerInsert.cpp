// Pending fill edges: stepped into rows when a pass is walked, on the drawing thread or shared
// among the resolve workers, each stepping every edge's crossings within its own band of rows.
#include <algorithm>

#include "player/raster/KVRasterizer.h"

namespace {
// Fewer crossings than this are stepped on the drawing thread: waking the workers costs more.
constexpr int64_t kParallelInsertMinimum = 8192;
} // namespace

void KVRasterizer::DropPending()
{
    m_pending.clear();
    m_bands.clear();
    m_strokes.clear();
    m_strokeShares.clear();
}

void KVRasterizer::FlushPending()
{
    FlushStrokes();
    if (m_pending.empty())
        return;
    for (const PendingEdge& edge : m_pending)
        StepEdge(edge, m_crossings, edge.rowFirst, edge.rowEnd);
    m_pending.clear();
}

bool KVRasterizer::HasCrossings(int subRow) const
{
    return subRow >= 0 && subRow < m_crossings.GetHeadCount() && m_crossings.GetRowCount(subRow) > 0;
}

bool KVRasterizer::BeginParallelInsert(int workers)
{
    FlushStrokes();
    int64_t total = 0;
    for (const PendingEdge& edge : m_pending)
        total += edge.rowEnd - edge.rowFirst;
    if (workers < 2 || total < kParallelInsertMinimum) {
        FlushPending();
        return false;
    }
    // Crossings per sub-row (as differences first), so that bands hold about equal numbers.
    const int rows = m_crossings.GetHeadCount();
    m_rowCrossings.assign(static_cast<size_t>(rows) + 1, 0);
    for (const PendingEdge& edge : m_pending) {
        ++m_rowCrossings[static_cast<size_t>(edge.rowFirst)];
        --m_rowCrossings[static_cast<size_t>(edge.rowEnd)];
    }
    m_bands.assign(static_cast<size_t>(workers) + 1, rows);
    m_bands[0] = 0;
    int64_t active = 0, done = 0;
    int band = 1;
    for (int r = 0; r < rows && band < workers; ++r) {
        active += m_rowCrossings[static_cast<size_t>(r)];
        done += active;
        while (band < workers && done >= total * band / workers)
            m_bands[static_cast<size_t>(band++)] = r + 1;
    }
    return true;
}

void KVRasterizer::InsertPendingShare(int worker)
{
    const int64_t first = m_bands[static_cast<size_t>(worker)];
    const int64_t end = m_bands[static_cast<size_t>(worker) + 1];
    if (first >= end)
        return;
    // Each row is written by one worker only, in the order the edges were added.
    for (const PendingEdge& edge : m_pending)
        if (edge.rowFirst < end && edge.rowEnd > first)
            StepEdge(edge, m_crossings, first, end);
}

void KVRasterizer::EndParallelInsert()
{
    m_pending.clear();
}
