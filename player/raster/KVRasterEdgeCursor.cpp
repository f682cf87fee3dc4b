// A worker's edges of the current sub-row in crossing order, carried down from sub-row to sub-row.
#include "player/raster/KVRasterEdgeCursor.h"

#include <algorithm>

namespace {

bool Before(const KVRasterActiveEdge& a, const KVRasterActiveEdge& b)
{
    return a.x < b.x || (a.x == b.x && a.edge < b.edge);
}

// Sorts by insertion while it takes at most `budget` moves; false (the entries still all there,
// in some order) when it would take more.
bool InsertionSortWithin(std::vector<KVRasterActiveEdge>& edges, size_t budget)
{
    size_t moves = 0;
    KVRasterActiveEdge* e = edges.data();
    for (size_t i = 1; i < edges.size(); ++i) {
        if (!Before(e[i], e[i - 1]))
            continue;
        const KVRasterActiveEdge item = e[i];
        size_t j = i;
        do {
            e[j] = e[j - 1];
            --j;
            if (++moves > budget) {
                e[j] = item;
                return false;
            }
        } while (j > 0 && Before(item, e[j - 1]));
        e[j] = item;
    }
    return true;
}

} // namespace

void KVRasterEdgeCursor::MoveTo(const KVRasterCrossingTable& table, int row)
{
    if (row == m_row)
        return;
    if (m_row >= 0 && row == m_row + 1 && row < table.GetHeadCount()) {
        m_row = row;
        Step(table);
        return;
    }
    Start(table, row);
}

void KVRasterEdgeCursor::AddFresh(const KVRasterCrossingTable& table, uint32_t edge, int row)
{
    const KVRasterCrossingTable::EdgeRows& rows = table.GetEdgeRows(edge);
    const int64_t at = rows.offset + (row - rows.first);
    m_fresh.push_back({table.Crossings()[at], edge, static_cast<uint32_t>(at + 1), rows.end - row - 1,
                       KVRasterActiveEdge::kNoState, 0, nullptr});
}

void KVRasterEdgeCursor::Start(const KVRasterCrossingTable& table, int row)
{
    m_row = row;
    m_edges.clear();
    m_fresh.clear();
    if (row < 0 || row >= table.GetHeadCount() - 1)
        return;
    const int block = row >> KVRasterCrossingTable::kBlockShift;
    for (const uint32_t* e = table.GoingOnBegin(block); e != table.GoingOnEnd(block); ++e)
        if (table.GetEdgeRows(*e).end > row)
            AddFresh(table, *e, row);
    for (int r = block << KVRasterCrossingTable::kBlockShift; r <= row; ++r)
        for (const KVRasterCrossingTable::Start* s = table.StartsBegin(r); s != table.StartsEnd(r); ++s)
            if (s->end > row)
                AddFresh(table, s->edge, row);
    std::sort(m_fresh.begin(), m_fresh.end(), Before);
    m_edges.swap(m_fresh);
}

void KVRasterEdgeCursor::Step(const KVRasterCrossingTable& table)
{
    // Edges that go on take their next crossing; those that ended drop out.
    const int32_t* xs = table.Crossings();
    KVRasterActiveEdge* e = m_edges.data();
    size_t kept = 0;
    for (size_t i = 0, n = m_edges.size(); i < n; ++i) {
        if (e[i].left == 0)
            continue;
        // Until an edge drops out, each stays where it is and only its crossing moves on.
        if (kept != i)
            e[kept] = e[i];
        KVRasterActiveEdge& a = e[kept++];
        a.x = xs[a.next++];
        --a.left;
    }
    m_edges.resize(kept);
    if (!InsertionSortWithin(m_edges, 4 * kept + 16))
        std::sort(m_edges.begin(), m_edges.end(), Before);
    m_fresh.clear();
    // A starting edge's first crossing is this sub-row's.
    for (const KVRasterCrossingTable::Start* s = table.StartsBegin(m_row); s != table.StartsEnd(m_row); ++s) {
        m_fresh.push_back({xs[s->offset], s->edge, static_cast<uint32_t>(s->offset + 1), s->end - m_row - 1,
                           KVRasterActiveEdge::kNoState, 0, nullptr});
    }
    if (!m_fresh.empty())
        MergeFresh();
}

void KVRasterEdgeCursor::MergeFresh()
{
    // A few are put in place one by one (each a block move); more are merged in one pass.
    if (m_fresh.size() <= 4) {
        for (const KVRasterActiveEdge& f : m_fresh)
            m_edges.insert(std::upper_bound(m_edges.begin(), m_edges.end(), f, Before), f);
        return;
    }
    std::sort(m_fresh.begin(), m_fresh.end(), Before);
    m_merged.resize(m_edges.size() + m_fresh.size());
    std::merge(m_edges.begin(), m_edges.end(), m_fresh.begin(), m_fresh.end(), m_merged.begin(), Before);
    m_edges.swap(m_merged);
}
