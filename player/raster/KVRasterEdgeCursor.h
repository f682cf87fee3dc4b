// A worker's edges of the current sub-row in crossing order, carried down from sub-row to sub-row.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "player/raster/KVRasterCrossingTable.h"

struct KVRasterStyleSet;

// An edge crossing the cursor's sub-row: its x there, where its crossings are, and the walk step
// it took last (from and to are walk states of the worker's resolve; kNoState: none yet).
// `edge` and `x` come first and in that order: read as one signed 64-bit number (x times 2^32
// plus edge) they order edges by x, then by edge number.
struct KVRasterActiveEdge {
    static constexpr uint32_t kNoState = 0xFFFFFFFFu;
    uint32_t edge;
    int32_t x;
    int32_t base;   // the crossing of sub-row r is the table's crossing base + r
    int32_t end;    // the sub-row after its last crossing
    uint32_t from;
    uint32_t to;
    KVRasterStyleSet* toSet;   // the visible set of `to`
};
static_assert(sizeof(KVRasterActiveEdge) == 32, "two active edges to a cache line");

// The first half of a fresh edge's entry: the rest is the same for every fresh edge, so fresh
// edges are put in order as halves and written out whole once.
struct KVRasterFreshEdge {
    uint32_t edge;
    int32_t x;
    int32_t base;
    int32_t end;
};
static_assert(sizeof(KVRasterFreshEdge) == 16, "a fresh edge moves as one 16-byte unit");

// Edges keep their order from one sub-row to the next except where they cross, so the list of
// the last sub-row, stepped on, is mostly still in order: an edge found out of place as it steps
// is moved back into place at once.
// Edges that start in the sub-row are sorted apart and merged in as the list is stepped. A move
// to any other sub-row starts the list afresh from the table's index.
// As it steps, the list may also compare each edge's next four sub-rows with its neighbour's:
// those sub-rows where no pair changes places (and no edge ends) only take their crossings.
// Each list keeps one entry before its first whose key is the least there is: the steps compare
// every edge with the entry before it, the first one too.
class KVRasterEdgeCursor {
public:
    KVRasterEdgeCursor() { Clear(m_edges); }
    // Forgets the list (a new pass, or a table that changed).
    void Reset()
    {
        m_row = -1;
        m_quietEnd = 0;
        m_lookWait = m_lookBackoff = 0;
        m_chained = 0;
        Clear(m_edges);
    }
    // Moves to sub-row `row` of the table (its index built); the edges crossing it, ordered by
    // x, then by edge number.
    void MoveTo(const KVRasterCrossingTable& table, int row);
    KVRasterActiveEdge* Edges() { return m_edges.data() + 1; }
    int Count() const { return static_cast<int>(m_edges.size()) - 1; }
    // How many of the first edges still hold the walk steps of one walk through them in turn
    // (each step starting where the one before it ended): the walk sets it after a walk, and the
    // cursor's moves cut it back to the first edge that moved, dropped out or had an edge put
    // before it. A walk takes those edges' steps without testing them.
    size_t Chained() const { return m_chained; }
    void SetChained(size_t n) { m_chained = n; }

private:
    void Start(const KVRasterCrossingTable& table, int row);
    void Step(const KVRasterCrossingTable& table);
    // Steps the listed edges on to the cursor's sub-row and puts them in order; kDrops: some of
    // them may have ended above it; kLook: sets m_quietEnd from the next sub-rows; kAhead: asks
    // for the crossings some sub-rows on.
    template <bool kDrops, bool kLook, bool kAhead>
    void StepOn(const int32_t* xs);
#if defined(__x86_64__)
    // StepOn<true> built for AVX2: the entries kept after the first that drops move in one
    // 32-byte copy.
    template <bool kAhead>
    [[gnu::target("avx2,bmi,bmi2")]] void StepDropsWide(const int32_t* xs);
#endif
    template <bool kDrops, bool kLook, bool kAhead, bool kWide>
    void StepOnBody(const int32_t* xs);
    // A sub-row below m_quietEnd: every edge only takes its crossing.
    void StepQuiet(const int32_t* xs);
    // StepOn<true> on a sub-row where edges start: the fresh edges are merged in as the list is
    // stepped into m_merged, which then becomes the list.
    template <bool kAhead>
    void StepMerging(const KVRasterCrossingTable& table);
#if defined(__x86_64__)
    // The same built for AVX2, where an entry is copied in one 32-byte move.
    template <bool kAhead>
    [[gnu::target("avx2,bmi,bmi2")]] void StepMergingWide(const KVRasterCrossingTable& table);
#endif
    template <bool kAhead, bool kWide>
    void StepMergingBody(const KVRasterCrossingTable& table);
    // StepMerging on a sub-row where no listed edge ends: the list is stepped in place and the
    // fresh edges are moved in from its end, so only the edges after the first fresh one move.
    template <bool kAhead>
    void StepInFresh(const KVRasterCrossingTable& table);
    // Puts the edges that start on the cursor's sub-row in m_fresh, in order, and counts their
    // ends; how many there are.
    size_t MakeFresh(const KVRasterCrossingTable& table);
    template <bool kAhead>
    void StepAny(const KVRasterCrossingTable& table);
    void AddFresh(const KVRasterCrossingTable& table, uint32_t edge, int row);

    int m_row = -1;
    size_t m_chained = 0;
    // By sub-row, how many listed edges end there (their `end`): a step knows whether any drops
    // out, and a look how far the next end lies.
    std::vector<int32_t> m_endCounts;
    // Sub-rows after m_row and before this keep the list's order: no neighbours change places or
    // tie the wrong way, and no edge ends (edges may start there).
    int m_quietEnd = 0;
    // Where looks ahead find nothing quiet they are left out for a while: the next m_lookWait
    // steps do not look, and each look that fails again doubles the wait.
    int m_lookWait = 0;
    int m_lookBackoff = 0;
    // Entries that resizing adds are left unset, not zeroed: every one is written before it is
    // read (the merging step sizes its output for all edges and cuts it to those kept).
    template <class T>
    struct UnsetAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <class U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept
        {
        }
        template <class U>
        void construct(U* p) noexcept
        {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using List = std::vector<KVRasterActiveEdge, UnsetAllocator<KVRasterActiveEdge>>;
    // Empties `list` down to the entry before its first.
    static void Clear(List& list);
    List m_edges;
    std::vector<KVRasterFreshEdge, UnsetAllocator<KVRasterFreshEdge>> m_fresh;
    List m_merged;
};
