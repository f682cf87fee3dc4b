// A worker's edges of the current sub-row in crossing order, carried down from sub-row to sub-row.
#include "player/raster/KVRasterEdgeCursor.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little && offsetof(KVRasterActiveEdge, edge) == 0 &&
                  offsetof(KVRasterActiveEdge, x) == 4,
              "an edge's order key is its first eight bytes");

// x, then the edge number, as one number.
inline int64_t OrderKey(const KVRasterActiveEdge& a)
{
    int64_t key;
    std::memcpy(&key, &a, sizeof key);
    return key;
}

bool Before(const KVRasterActiveEdge& a, const KVRasterActiveEdge& b)
{
    return OrderKey(a) < OrderKey(b);
}

// Sorts by insertion (the entries before `from` are in order) while it takes at most `budget`
// moves; false (the entries still all there, in some order) when it would take more.
bool InsertionSortWithin(std::vector<KVRasterActiveEdge>& edges, size_t from, size_t budget)
{
    size_t moves = 0;
    KVRasterActiveEdge* e = edges.data();
    for (size_t i = std::max<size_t>(from, 1); i < edges.size(); ++i) {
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
    const int32_t base = static_cast<int32_t>(rows.offset - rows.first);
    m_fresh.push_back({edge, table.Crossings()[int64_t(base) + row], base, rows.end, KVRasterActiveEdge::kNoState, 0,
                       nullptr});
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
    // Edges that go on take their next crossing; those that ended drop out. Each is compared
    // with the one kept before it as it goes: the list is sorted again only from the first edge
    // out of order, and only when there is one.
    const int row = m_row;
    const int32_t* xs = table.Crossings();
    KVRasterActiveEdge* e = m_edges.data();
    size_t kept = 0;
    size_t unordered = SIZE_MAX;
    int64_t lastKey = INT64_MIN;
    for (size_t i = 0, n = m_edges.size(); i < n; ++i) {
        if (e[i].end <= row)
            continue;
        // Until an edge drops out, each stays where it is and only its crossing moves on.
        if (kept != i)
            e[kept] = e[i];
        KVRasterActiveEdge& a = e[kept];
        const int32_t* at = xs + (int64_t(a.base) + row);
        const int32_t x = *at;
        // Each edge's crossings lie one after another, often written by another worker's core:
        // asking for those two lines on hides the wait for them (the address is only a hint, it
        // may lie past the table).
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at) + 128));
        a.x = x;
        // OrderKey(a), from the registers (reading it back would wait for the store).
        const int64_t key = static_cast<int64_t>((uint64_t(uint32_t(x)) << 32) | a.edge);
        if (key < lastKey) [[unlikely]]
            unordered = std::min(unordered, kept);
        lastKey = key;
        ++kept;
    }
    m_edges.resize(kept);
    if (unordered != SIZE_MAX && !InsertionSortWithin(m_edges, unordered, 4 * kept + 16))
        std::sort(m_edges.begin(), m_edges.end(), Before);
    m_fresh.clear();
    // A starting edge's first crossing is this sub-row's.
    for (const KVRasterCrossingTable::Start* s = table.StartsBegin(row); s != table.StartsEnd(row); ++s) {
        m_fresh.push_back({s->edge, xs[s->offset], static_cast<int32_t>(s->offset - row), s->end,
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
