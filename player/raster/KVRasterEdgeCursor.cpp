// A worker's edges of the current sub-row in crossing order, carried down from sub-row to sub-row.
#include "player/raster/KVRasterEdgeCursor.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "player/raster/KVRasterWideBuild.h"

// Forced inlining of a lambda's call: g++ takes the standard spelling after the parameters, clang
// only the GNU one there.
#if defined(__clang__)
#define KV_INLINE_LAMBDA __attribute__((always_inline))
#else
#define KV_INLINE_LAMBDA [[gnu::always_inline]]
#endif

namespace {

// Where an edge's crossing on sub-row `row` is read from: rowXs[base], with base = offset - row.
// The address is worked out as an integer, since it may lie outside the table until the base is
// added; the empty asm keeps the compiler from adding the row to each base instead.
const int32_t* RowCrossings(const int32_t* xs, int row)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(xs) + static_cast<uintptr_t>(intptr_t(row) * intptr_t(sizeof(int32_t)));
    asm("" : "+r"(address));
    return reinterpret_cast<const int32_t*>(address);
}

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

// OrderKey of an edge whose x was just stepped, from the registers (reading it back would wait
// for the store).
inline int64_t OrderKeyOf(int32_t x, uint32_t edge)
{
    return static_cast<int64_t>((uint64_t(uint32_t(x)) << 32) | edge);
}

// A function object, so that the sorts inline the compare.
struct Before {
    bool operator()(const KVRasterActiveEdge& a, const KVRasterActiveEdge& b) const { return OrderKey(a) < OrderKey(b); }
};

// The entry before a list's first: no edge's key is below it.
constexpr KVRasterActiveEdge kLeast = {0, INT32_MIN, 0, 0, KVRasterActiveEdge::kNoState, 0, nullptr};
constexpr int64_t kGreatestKey = INT64_MAX;

static_assert(offsetof(KVRasterFreshEdge, edge) == 0 && offsetof(KVRasterFreshEdge, x) == 4 &&
                  offsetof(KVRasterFreshEdge, base) == offsetof(KVRasterActiveEdge, base) &&
                  offsetof(KVRasterFreshEdge, end) == offsetof(KVRasterActiveEdge, end),
              "a fresh edge is the first half of its entry");

inline int64_t OrderKey(const KVRasterFreshEdge& a)
{
    int64_t key;
    std::memcpy(&key, &a, sizeof key);
    return key;
}

// An entry as one 32-byte value: copied whole where the processor has 32-byte moves (a copy
// through memcpy would be cut to the bytes not written again after it).
using WholeEntry [[gnu::vector_size(32), gnu::aligned(8), gnu::may_alias]] = long long;
static_assert(sizeof(WholeEntry) == sizeof(KVRasterActiveEdge), "an entry is one 32-byte value");

// Copies an entry, with kWide as one 32-byte value.
template <bool kWide>
[[gnu::always_inline]] inline void CopyEntry(KVRasterActiveEdge* to, const KVRasterActiveEdge* from)
{
    if constexpr (kWide)
        *reinterpret_cast<WholeEntry*>(to) = *reinterpret_cast<const WholeEntry*>(from);
    else
        *to = *from;
}

// Writes a fresh edge out as a whole entry: no walk step taken yet.
[[gnu::always_inline]] inline void PutFresh(KVRasterActiveEdge* out, const KVRasterFreshEdge& fresh)
{
    std::memcpy(out, &fresh, sizeof fresh);
    out->from = KVRasterActiveEdge::kNoState;
    out->to = 0;
    out->toSet = nullptr;
}

// Moves entry i (its order key `key`) back to its place among the entries before it (in order)
// while that takes at most `budget` moves (counted down); false (the entries still all there, in
// some order) when it would take more. e[-1] is the least entry, so no edge moves past it.
// kChained: `chained` is cut to the place it goes to.
template <bool kChained>
bool PlaceBack(KVRasterActiveEdge* e, size_t i, int64_t key, size_t& budget, size_t& chained)
{
    const KVRasterActiveEdge item = e[i];
    size_t j = i;
    while (key < OrderKey(e[j - 1])) {
        if (budget == 0) {
            e[j] = item;
            return false;
        }
        --budget;
        e[j] = e[j - 1];
        --j;
    }
    e[j] = item;
    if constexpr (kChained)
        chained = std::min(chained, j);
    return true;
}

// PlaceBack where entry i - 1 is the greatest before it: an edge out of order has mostly just
// passed that one, and trading places with it is done here rather than in the call.
template <bool kChained>
[[gnu::always_inline]] inline bool PutBack(KVRasterActiveEdge* e, size_t i, int64_t key, size_t& budget,
                                           size_t& chained)
{
    if (budget != 0 && OrderKey(e[i - 2]) < key) [[likely]] {
        --budget;
        std::swap(e[i - 1], e[i]);
        if constexpr (kChained)
            chained = std::min(chained, i - 1);
        return true;
    }
    return PlaceBack<kChained>(e, i, key, budget, chained);
}

} // namespace

void KVRasterEdgeCursor::Clear(List& list)
{
    list.resize(1);
    list[0] = kLeast;
}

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

// Inline: Start's loops call it once an edge.
[[gnu::always_inline]] inline void KVRasterEdgeCursor::AddFresh(const KVRasterCrossingTable& table, uint32_t edge, int row)
{
    const KVRasterCrossingTable::EdgeRows& rows = table.GetEdgeRows(edge);
    const int32_t base = static_cast<int32_t>(rows.offset - rows.first);
    m_edges.push_back({edge, table.Crossings()[int64_t(base) + row], base, rows.end, KVRasterActiveEdge::kNoState, 0,
                       nullptr});
    ++m_endCounts[static_cast<size_t>(rows.end)];
}

void KVRasterEdgeCursor::Start(const KVRasterCrossingTable& table, int row)
{
    m_row = row;
    m_quietEnd = 0;
    m_chained = 0;
    Clear(m_edges);
    // Room for the looks past the last sub-row.
    m_endCounts.assign(static_cast<size_t>(std::max(table.GetHeadCount(), 0)) + 5, 0);
    if (row < 0 || row >= table.GetHeadCount() - 1)
        return;
    // The long edges are all looked at; a short edge that crosses the row started at most
    // kShortRows sub-rows up to it.
    for (const uint32_t* e = table.LongEdgesBegin(); e != table.LongEdgesEnd(); ++e)
        if (table.GetEdgeRows(*e).first <= row && table.GetEdgeRows(*e).end > row)
            AddFresh(table, *e, row);
    constexpr int kShortRows = KVRasterCrossingTable::kShortRows;
    for (int r = std::max(row - kShortRows + 1, 0); r <= row; ++r)
        for (const KVRasterCrossingTable::Start* s = table.StartsBegin(r); s != table.StartsEnd(r); ++s)
            if (s->end > row && s->end - r <= kShortRows)
                AddFresh(table, s->edge, row);
    std::sort(m_edges.begin() + 1, m_edges.end(), Before());
}

void KVRasterEdgeCursor::Step(const KVRasterCrossingTable& table)
{
    // The steps ask for an edge's crossings 32 sub-rows on; a cache line holds 16 of them, so
    // asking on every fourth sub-row still asks for each line four times before it is read.
    if ((m_row & 3) == 0)
        StepAny<true>(table);
    else
        StepAny<false>(table);
}

template <bool kAhead>
[[gnu::always_inline]] inline void KVRasterEdgeCursor::StepAny(const KVRasterCrossingTable& table)
{
    // Kept small (no frame of its own on the usual path): sub-rows where edges start are rare
    // in most shapes and take their own function.
    const int row = m_row;
    if (table.StartsBegin(row) != table.StartsEnd(row)) {
#if defined(__x86_64__)
        if (KVRasterHasWideBuild()) {
            StepMergingWide<kAhead>(table);
            return;
        }
#endif
        StepMerging<kAhead>(table);
        return;
    }
    if (row < m_quietEnd) {
        StepQuiet(table.Crossings());
        return;
    }
    // Most sub-rows see no edge end: only those that do look for ended edges.
    const int32_t* ends = m_endCounts.data() + row;
    if (ends[0] != 0) {
#if defined(__x86_64__)
        if (KVRasterHasWideBuild()) {
            StepDropsWide<kAhead>(table.Crossings());
            return;
        }
#endif
        StepOn<true, false, kAhead>(table.Crossings());
    } else if ((ends[1] | ends[2]) != 0 || m_lookWait > 0) {
        // A look pays where it may find two quiet sub-rows or more.
        m_lookWait -= m_lookWait > 0;
        StepOn<false, false, kAhead>(table.Crossings());
    } else {
        StepOn<false, true, kAhead>(table.Crossings());
    }
}

void KVRasterEdgeCursor::StepQuiet(const int32_t* xs)
{
    const int32_t* rowXs = RowCrossings(xs, m_row);
    KVRasterActiveEdge* const end = m_edges.data() + m_edges.size();
#pragma GCC unroll 2
    for (KVRasterActiveEdge* a = m_edges.data() + 1; a != end; ++a)
        a->x = rowXs[a->base];
}

template <bool kDrops, bool kLook, bool kAhead>
void KVRasterEdgeCursor::StepOn(const int32_t* xs)
{
    StepOnBody<kDrops, kLook, kAhead, false>(xs);
}

#if defined(__x86_64__)
template <bool kAhead>
[[gnu::target("avx2,bmi,bmi2")]] void KVRasterEdgeCursor::StepDropsWide(const int32_t* xs)
{
    StepOnBody<true, false, kAhead, true>(xs);
}
#endif

template <bool kDrops, bool kLook, bool kAhead, bool kWide>
[[gnu::always_inline]] inline void KVRasterEdgeCursor::StepOnBody(const int32_t* xs)
{
    // Edges that go on take their next crossing; those that ended drop out. Each is compared with
    // the one kept before it as it goes, and one out of order is put in place at once (edges
    // mostly keep their order, so these are few).
    const int row = m_row;
    KVRasterActiveEdge* const e = m_edges.data() + 1;
    KVRasterActiveEdge* const end = m_edges.data() + m_edges.size();
    size_t budget = 4 * (m_edges.size() - 1) + 16;
    bool ordered = true;
    // Sub-row `row` of every edge: an edge's crossing there is rowXs[base], its address formed in
    // the load.
    const int32_t* rowXs = RowCrossings(xs, row);
    // The same a row 32 crossings on (128 bytes), for the prefetch: it and the load then each
    // take their address in the instruction rather than from one worked out before.
    [[maybe_unused]] const int32_t* aheadXs = RowCrossings(xs, row + 32);
#if defined(__SSE2__)
    // kLook: the next four sub-rows of the edge before (the first compares with none). A lane of
    // `bad` is set from the first sub-row where some edge would not stay after the one before
    // it: x below its x, or equal with a lower number. The table keeps room past its last edge
    // for the lanes past an edge's own crossings, which are not counted.
    static_assert(KVRasterCrossingTable::kReadPast >= 4, "four sub-rows read at once");
    __m128i before = _mm_set1_epi32(INT32_MIN);
    __m128i bad = _mm_setzero_si128();
    bool moved = false;
#endif
    // Steps the edge whose entry is at `a`, after one whose key was `last`; returns the last key
    // after it.
    const auto step = [&](KVRasterActiveEdge* a, int64_t last) KV_INLINE_LAMBDA {
        const int32_t base = a->base;
        const int32_t x = rowXs[base];
        // Each edge's crossings lie one after another, often written by another worker's core:
        // asking for those two lines on hides the wait for them (the address is only a hint, it
        // may lie past the table).
        if constexpr (kAhead)
            __builtin_prefetch(aheadXs + base);
        a->x = x;
        const uint32_t edge = a->edge;
        const int64_t key = OrderKeyOf(x, edge);
#if defined(__SSE2__)
        if constexpr (kLook) {
            // The edge before is the last key's (its number the key's low half).
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowXs + base + 1));
            const __m128i tie = _mm_set1_epi32(-static_cast<int32_t>(static_cast<uint32_t>(last) > edge));
            bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpgt_epi32(before, next),
                                                 _mm_and_si128(_mm_cmpeq_epi32(before, next), tie)));
            before = next;
        }
#endif
        // The last key stays the greatest so far, also after an edge is put in place before it.
        if (key < last) [[unlikely]] {
            // Far out of order: the rest are only stepped, then all are sorted.
            ordered = ordered && PutBack<true>(e, static_cast<size_t>(a - e), key, budget, m_chained);
#if defined(__SSE2__)
            moved = true;
#endif
            return last;
        }
        return key;
    };
    if constexpr (kDrops) {
        // The count of edges that end here is known: those before the first stay where they are,
        // and those after the last only move, without the end test.
        int drops = m_endCounts[static_cast<size_t>(row)];
        m_endCounts[static_cast<size_t>(row)] = 0;
        int64_t lastKey = INT64_MIN;
        KVRasterActiveEdge* in = e;
        for (; in != end && in->end > row; ++in)
            lastKey = step(in, lastKey);
        m_chained = std::min(m_chained, static_cast<size_t>(in - e));
        KVRasterActiveEdge* kept = in;
        for (; in != end; ++in) {
            if (in->end <= row) {
                if (--drops == 0) {
                    ++in;
                    break;
                }
                continue;
            }
            CopyEntry<kWide>(kept, in);
            lastKey = step(kept++, lastKey);
        }
        // Two edges a round: one loop test for both.
#pragma GCC unroll 2
        for (; in != end; ++in) {
            CopyEntry<kWide>(kept, in);
            lastKey = step(kept++, lastKey);
        }
        m_edges.resize(static_cast<size_t>(kept - m_edges.data()));
    } else if (e != end) {
        // In place, the entry before an edge holds the last key (the greatest, also after a
        // put-back): it is compared from there rather than carried in a register. The first is
        // stepped apart all the same (with it in the loop, the look took more).
        step(e, INT64_MIN);
        // Two edges a round: one loop test for both.
#pragma GCC unroll 2
        for (KVRasterActiveEdge* in = e + 1; in != end; ++in)
            step(in, OrderKey(in[-1]));
    }
    if constexpr (kLook) {
        // Sub-rows up to the first bad lane, before the first edge ends; none where edges were
        // put back (their neighbours were not the ones compared).
        const int32_t* ends = m_endCounts.data() + row;
        const int rows = ends[3] != 0 ? 2 : ends[4] != 0 ? 3 : 4;
        int quiet = 0;
#if defined(__SSE2__)
        if (!moved) {
            const uint32_t mask = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(bad)));
            quiet = std::min(mask ? std::countr_zero(mask) : 4, rows);
        }
#endif
        m_quietEnd = row + 1 + quiet;
        // A look costs about what one quiet sub-row saves.
        if (quiet < 2 && quiet < rows) {
            m_lookBackoff = std::min(2 * m_lookBackoff + 1, 63);
            m_lookWait = m_lookBackoff;
        } else {
            m_lookBackoff = 0;
        }
    }
    if (!ordered) {
        std::sort(m_edges.begin() + 1, m_edges.end(), Before());
        m_chained = 0;
    }
}

[[gnu::always_inline]] inline size_t KVRasterEdgeCursor::MakeFresh(const KVRasterCrossingTable& table)
{
    const int row = m_row;
    const int32_t* xs = table.Crossings();
    // A starting edge's first crossing is this sub-row's.
    const KVRasterCrossingTable::Start* const starts = table.StartsBegin(row);
    const size_t freshCount = static_cast<size_t>(table.StartsEnd(row) - starts);
    // The fresh edges are put in order as they are made: each moves the ones made before it that
    // it precedes (a few; the least entry before the first stops it), rather than being written
    // and then moved again by a sort. Only their first halves are moved here.
    // An entry after the last, its key the greatest, ends the fresh edges for the merge.
    m_fresh.resize(freshCount + 2);
    m_fresh[0] = {kLeast.edge, kLeast.x, 0, 0};
    std::memcpy(&m_fresh[freshCount + 1], &kGreatestKey, sizeof kGreatestKey);
    KVRasterFreshEdge* const freshBegin = m_fresh.data() + 1;
    int32_t* const endCounts = m_endCounts.data();
    KVRasterFreshEdge* slot = freshBegin;
    for (const KVRasterCrossingTable::Start* s = starts; s != starts + freshCount; ++s, ++slot) {
        const uint32_t edge = s->edge;
        const int32_t end = s->end;
        const int64_t offset = s->offset;
        const int32_t x = xs[offset];
        const int64_t key = OrderKeyOf(x, edge);
        KVRasterFreshEdge* at = slot;
        while (key < OrderKey(at[-1])) {
            *at = at[-1];
            --at;
        }
        // The key from its register; the rest field by field (as one entry, x and the base were
        // packed in a vector register first).
        std::memcpy(at, &key, sizeof key);
        at->base = static_cast<int32_t>(offset - row);
        at->end = end;
        ++endCounts[end];
    }
    return freshCount;
}

template <bool kAhead>
void KVRasterEdgeCursor::StepInFresh(const KVRasterCrossingTable& table)
{
    StepOn<false, false, kAhead>(table.Crossings());
    const size_t freshCount = MakeFresh(table);
    // The fresh edges were not looked at ahead.
    m_quietEnd = 0;
    const size_t count = m_edges.size() - 1;
    m_edges.resize(count + 1 + freshCount);
    KVRasterActiveEdge* const e = m_edges.data() + 1;
    // From the last fresh edge back: the listed edges after it move up as one block, past the
    // places of the fresh edges not yet out; its place is found by halving.
    KVRasterActiveEdge* listedEnd = e + count;
    KVRasterActiveEdge* out = e + count + freshCount;
    for (const KVRasterFreshEdge* fresh = m_fresh.data() + freshCount; fresh != m_fresh.data(); --fresh) {
        const int64_t key = OrderKey(*fresh);
        KVRasterActiveEdge* const at = std::partition_point(
            e, listedEnd, [key](const KVRasterActiveEdge& a) { return OrderKey(a) < key; });
        const size_t moved = static_cast<size_t>(listedEnd - at);
        out -= moved;
        std::memmove(static_cast<void*>(out), at, moved * sizeof *at);
        listedEnd = at;
        PutFresh(--out, *fresh);
    }
    // The edges before the first fresh one keep their places and steps.
    m_chained = std::min(m_chained, static_cast<size_t>(out - e));
}

template <bool kAhead>
void KVRasterEdgeCursor::StepMerging(const KVRasterCrossingTable& table)
{
    StepMergingBody<kAhead, false>(table);
}

#if defined(__x86_64__)
template <bool kAhead>
[[gnu::target("avx2,bmi,bmi2")]] void KVRasterEdgeCursor::StepMergingWide(const KVRasterCrossingTable& table)
{
    StepMergingBody<kAhead, true>(table);
}
#endif

template <bool kAhead, bool kWide>
[[gnu::always_inline]] inline void KVRasterEdgeCursor::StepMergingBody(const KVRasterCrossingTable& table)
{
    const int row = m_row;
    if (m_endCounts[static_cast<size_t>(row)] == 0) {
        StepInFresh<kAhead>(table);
        return;
    }
    const int32_t* xs = table.Crossings();
    // The fresh edges were not looked at ahead. Where edges start they mostly start all over the
    // list, so the walk's chain is not followed through this step: the walk tests every step.
    m_quietEnd = 0;
    m_chained = 0;
    const size_t freshCount = MakeFresh(table);
    KVRasterFreshEdge* const freshBegin = m_fresh.data() + 1;
    // The edges that end here drop out below.
    m_endCounts[static_cast<size_t>(row)] = 0;
    // As StepOn<true>, but into the other list with the fresh edges merged in as it goes: every
    // edge is copied once, where merging afterwards copied the list again.
    const KVRasterActiveEdge* in = m_edges.data() + 1;
    const KVRasterActiveEdge* const inEnd = m_edges.data() + m_edges.size();
    const KVRasterFreshEdge* fresh = freshBegin;
    const KVRasterFreshEdge* const freshEnd = fresh + freshCount;
    m_merged.resize(m_edges.size() + freshCount);
    m_merged[0] = kLeast;
    KVRasterActiveEdge* const e = m_merged.data() + 1;
    KVRasterActiveEdge* out = e;
    size_t budget = 4 * (m_edges.size() - 1) + 16;
    bool ordered = true;
    // The fresh edges not yet out all lie after every edge out so far, so each goes out just
    // before the first stepped edge it precedes.
    int64_t freshKey = OrderKey(*fresh);
    // An edge that ended on the sub-row before reads the table's x past its crossings, so its key
    // is at least kEndedKey: keys above this bound take the rare path, where ended edges drop out
    // (and edges whose x is that high go on).
    constexpr int64_t kEndedKey = int64_t(uint64_t(uint32_t(KVRasterCrossingTable::kEndedX)) << 32);
    int64_t freshBound = std::min(freshKey, kEndedKey - 1);
    const int32_t* rowXs = RowCrossings(xs, row);
    // The prefetch's address as in StepOn.
    [[maybe_unused]] const int32_t* aheadXs = RowCrossings(xs, row + 32);
    for (; in != inEnd; ++in) {
        const int32_t x = rowXs[in->base];
        if constexpr (kAhead)
            __builtin_prefetch(aheadXs + in->base);
        const int64_t key = OrderKeyOf(x, in->edge);
        // The entry's first eight bytes are the key (edge and the new x); the rest is copied
        // (with 32-byte moves, the whole entry and the key over it).
        if constexpr (kWide)
            CopyEntry<true>(out, in);
        else
            std::memcpy(reinterpret_cast<char*>(out) + 8, reinterpret_cast<const char*>(in) + 8, sizeof *out - 8);
        std::memcpy(out, &key, 8);
        // All rare: one test on the usual path. The entry out before holds the last key (the
        // greatest, also after a put-back), compared from there rather than carried in a register.
        if (freshBound < key || key < OrderKey(out[-1])) [[unlikely]] {
            // Written over by the next edge out.
            if (in->end <= row)
                continue;
            if (freshKey < key) {
                // Fresh edges go out before this one, which is written again after them.
                const KVRasterActiveEdge item = *out;
                do {
                    PutFresh(out++, *fresh++);
                    freshKey = OrderKey(*fresh);
                } while (freshKey < key);
                freshBound = std::min(freshKey, kEndedKey - 1);
                *out = item;
            }
            if (key < OrderKey(out[-1])) {
                ordered = ordered && PutBack<false>(e, static_cast<size_t>(out - e), key, budget, m_chained);
                ++out;
                continue;
            }
        }
        ++out;
    }
    for (; fresh != freshEnd; ++fresh)
        PutFresh(out++, *fresh);
    m_merged.resize(static_cast<size_t>(out - m_merged.data()));
    m_edges.swap(m_merged);
    if (!ordered)
        std::sort(m_edges.begin() + 1, m_edges.end(), Before());
}
