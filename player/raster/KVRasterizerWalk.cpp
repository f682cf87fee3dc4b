// The scanline walk of one sub-row (toggle counters, the active list, visible style sets recorded
// in the row's span list), the clip-chain test, and the two hit tests.
#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "player/raster/KVRasterSpanContext.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVRasterizer.h"

namespace {
// Bounds the walks of clip chains, so a malformed chain cannot loop.
constexpr int kMaxChainSteps = 1 << 16;
// Sorts by insertion while it takes at most `budget` moves; false (the keys still all there, in
// some order) when it would take more.
bool InsertionSortWithin(std::vector<int64_t>& keys, size_t budget)
{
    size_t moves = 0;
    for (size_t i = 1; i < keys.size(); ++i) {
        const int64_t key = keys[i];
        size_t j = i;
        while (j > 0 && keys[j - 1] > key) {
            keys[j] = keys[j - 1];
            --j;
            if (++moves > budget) {
                keys[j] = key;
                return false;
            }
        }
        keys[j] = key;
    }
    return true;
}

// Below this many keys a comparison sort is quicker than counting digits.
constexpr size_t kRadixMinimum = 48;

// Sorts keys (x << 32 | position) by x, keeping equal x in their present order: for keys that
// arrive in position order that is their full order. Bytes of x that all keys share are skipped.
void RadixSortByX(std::vector<int64_t>& keys, std::vector<int64_t>& scratch)
{
    const size_t n = keys.size();
    scratch.resize(n);
    auto high = [](int64_t key) { return static_cast<uint32_t>(static_cast<uint64_t>(key) >> 32) ^ 0x80000000u; };
    uint32_t all = ~0u, any = 0;
    for (const int64_t key : keys) {
        all &= high(key);
        any |= high(key);
    }
    const uint32_t differ = all ^ any;
    int64_t* src = keys.data();
    int64_t* dst = scratch.data();
    for (int shift = 0; shift < 32; shift += 8) {
        if (((differ >> shift) & 0xFF) == 0)
            continue;
        uint32_t offset[256] = {};
        for (size_t i = 0; i < n; ++i)
            ++offset[(high(src[i]) >> shift) & 0xFF];
        uint32_t sum = 0;
        for (uint32_t& o : offset) {
            const uint32_t c = o;
            o = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; ++i)
            dst[offset[(high(src[i]) >> shift) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != keys.data())
        std::copy(src, src + n, keys.data());
}

} // namespace

void KVRasterizer::OrderCrossings(KVRasterSpanContext& context, const KVRasterCrossing* row, int rowCount) const
{
    auto& order = context.GetCrossingScratch();
    order.clear();
    auto keyOf = [row](uint32_t i) {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(row[i].x)) << 32) | i;
    };
    auto sortKeys = [&context](std::vector<int64_t>& keys) {
        if (keys.size() >= kRadixMinimum)
            RadixSortByX(keys, context.GetSortScratch());
        else
            std::sort(keys.begin(), keys.end());
    };
    // Edges keep their order from one sub-row to the next except where they cross, so the edges
    // of the last sub-row sorted, those that go on into this one, are nearly in order: insertion
    // sort finishes them in about one pass (a poor hint is noticed by the moves it costs and
    // sorted in full instead). The edges that start here are sorted apart and merged in.
    auto& hint = context.GetOrderHint();
    auto& fresh = context.GetFreshKeys();
    fresh.clear();
    if (!hint.empty() && context.BeginPlaces(m_crossings.GetEdgeCount())) {
        for (int i = 0; i < rowCount; ++i)
            context.Place(row[i].edge, static_cast<uint32_t>(i));
        auto& used = context.GetUsedMarks();
        used.assign(static_cast<size_t>(rowCount), 0);
        for (const uint32_t edge : hint) {
            const int64_t at = context.PlaceOf(edge);
            if (at < 0)
                continue;
            order.push_back(keyOf(static_cast<uint32_t>(at)));
            used[static_cast<size_t>(at)] = 1;
        }
        for (int i = 0; i < rowCount; ++i)
            if (!used[static_cast<size_t>(i)])
                fresh.push_back(keyOf(static_cast<uint32_t>(i)));
        if (!InsertionSortWithin(order, 4 * order.size() + 16))
            sortKeys(order);
        if (!fresh.empty()) {
            sortKeys(fresh);
            auto& merged = context.GetSortScratch();
            merged.resize(order.size() + fresh.size());
            std::merge(order.begin(), order.end(), fresh.begin(), fresh.end(), merged.begin());
            order.swap(merged);
        }
    } else {
        bool sorted = true;
        int64_t last = INT64_MIN;
        for (int i = 0; i < rowCount; ++i) {
            const int64_t key = keyOf(static_cast<uint32_t>(i));
            sorted = sorted && last < key;
            last = key;
            order.push_back(key);
        }
        if (!sorted)
            sortKeys(order);
    }
    hint.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        hint[i] = row[static_cast<uint32_t>(order[i])].edge;
}

bool KVRasterizer::IsClipVisible(const KVRasterFillStyle* style, const KVRasterSpanContext& context) const
{
    const KVRasterFillStyle* c = style->clip;
    for (int step = 0; c && step < kMaxChainSteps; ++step) {
        if (c->next) {
            bool inside = false;
            int guard = 0;
            for (const KVRasterFillStyle* r = c->next; r && r != c && guard < kMaxChainSteps; r = r->next, ++guard) {
                if (context.CounterOf(m_crossings.SlotOf(r)) != 0) {
                    inside = true;
                    break;
                }
            }
            if (!inside)
                return false;
        } else if (context.CounterOf(m_crossings.SlotOf(c)) == 0) {
            return false;
        }
        const KVRasterFillStyle* outer = c->clip;
        if (!outer)
            return true;
        if (outer == c)
            return context.CounterOf(m_crossings.SlotOf(c)) != 0;
        c = outer;
    }
    return false;
}

[[gnu::always_inline]] inline void KVRasterizer::ToggleStyle(KVRasterSpanContext& context, KVRasterFillStyle* style, int32_t slot,
                               const KVRasterCrossingKind& kind, bool& changed)
{
    if (!style)
        return;
    int8_t& counter = context.Counter(slot);
    if (kind.flags & KVRasterEdge::kFlagNonZero) {
        const int8_t old = counter;
        counter = static_cast<int8_t>(old + kind.direction);
        if (old == 0 && counter != 0) {
            context.Activate(style, slot);
            changed = true;
        } else if (old != 0 && counter == 0) {
            context.Deactivate(slot, style->key);
            changed = true;
        }
    } else if (counter == 0) {
        context.Activate(style, slot);
        counter = 1;
        changed = true;
    } else {
        context.Deactivate(slot, style->key);
        counter = 0;
        changed = true;
    }
}

[[gnu::always_inline]] inline void KVRasterizer::BuildVisibleSet(KVRasterSpanContext& context, KVRasterStyleSet& set, bool hitTest) const
{
    set.count = 0;
    set.identitySum = 0;
    set.flags = 0;
    for (const KVRasterSpanContext::Active& active : context.GetActive()) {
        KVRasterFillStyle* style = active.style;
        if (style->kind == KVRasterFillStyle::kKindMask)
            break;
        if (style->clip && !IsClipVisible(style, context))
            continue;
        if (set.count < KVRasterStyleSet::kMaxStyles)
            set.styles[set.count++] = style;
        else
            set.styles[KVRasterStyleSet::kMaxStyles - 1] = style;
        set.identitySum += reinterpret_cast<uintptr_t>(style);
        if (!hitTest && (style->flags & KVRasterFillStyle::kFlagShowsBelow) == 0 && style->blendMode == 0)
            break;
    }
}

void KVRasterizer::ProcessSubRowCrossings(KVRasterSpanContext& context, int subRow, int slot, bool hitTest,
                                          int32_t lastColumn)
{
    // Order the sub-row's crossings by x; equal x keep the order they were added in.
    // The key is x, then the position in the row (the scratch vectors are reused, so sorting
    // allocates nothing once they have grown).
    auto& order = context.GetCrossingScratch();
    const KVRasterCrossing* row = m_crossings.GetRow(subRow);
    const int rowCount = m_crossings.GetRowCount(subRow);
    const KVRasterCrossingKind* kinds = m_crossings.GetKinds();
    const uint32_t* edgeKinds = m_crossings.GetEdgeKinds();
    OrderCrossings(context, row, rowCount);
    context.ReserveCounters(m_crossings.GetStyleCount());
    const int firstColumn = context.GetFirstColumn();
    // The sets a walk records depend only on the sequence of crossings' styles, directions and
    // rules, not on their x: a sub-row whose sequence repeats the last one walked in this pixel
    // row (the common case: an edge crosses every sub-row of a pixel row) takes its sets as they
    // were and only places them at its own x.
    auto& walked = context.GetWalkedKeys();
    auto& outcomes = context.GetWalkOutcomes();
    // The walk's state after a crossing depends only on the crossings before it, so the stretch
    // that repeats the last walk from the start keeps its sets even where the rest differs.
    size_t common = 0;
    if (context.HasReusableWalk() && !hitTest) {
        const size_t limit = std::min(walked.size(), order.size());
        while (common < limit && walked[common] == edgeKinds[row[static_cast<uint32_t>(order[common])].edge])
            ++common;
    }
    const bool repeat = context.HasReusableWalk() && !hitTest && common == order.size() && walked.size() == order.size();
    // Everything left of the column before the first one only matters through the last set
    // recorded there, so those sets all go to the last sub-pixel of the column two before it.
    const int32_t foldBelow = firstColumn - 1;
    const int32_t foldedSx = static_cast<int32_t>((int64_t(firstColumn) - 2) * (int64_t(1) << m_shift) + m_mask);
    if (repeat) {
        for (size_t i = 0; i < order.size(); ++i) {
            KVRasterStyleSet* recorded = outcomes[i];
            if (!recorded)
                continue;
            const int32_t sx = row[static_cast<uint32_t>(order[i])].x >> 16;
            const int32_t column = sx >> m_shift;
            if (column > lastColumn)
                break;
            context.AddChange(slot, column < foldBelow ? foldedSx : sx, recorded);
        }
        return;
    }
    walked.resize(common);
    outcomes.resize(common);
    auto& walkStates = context.GetWalkStates();
    walkStates.resize(common);
    bool complete = true;
    KVRasterStyleSet* previous = nullptr;

    if (hitTest || context.IsDirectWalk()) {
        // Hit tests take every style, so their sets differ from a drawing walk's; and where
        // steps are seldom taken twice (many shapes over one another, each state met once),
        // working each one out on the live active list is cheaper than keeping states.
        size_t next = 0;
        for (; next < common; ++next) {
            const KVRasterCrossing* c = &row[static_cast<uint32_t>(order[next])];
            const int32_t sx = c->x >> 16;
            const int32_t column = sx >> m_shift;
            if (column > lastColumn) {
                complete = false;
                break;
            }
            const KVRasterCrossingKind* kind = &kinds[edgeKinds[c->edge]];
            bool changed = false;
            ToggleStyle(context, kind->fillA, kind->slotA, *kind, changed);
            ToggleStyle(context, kind->fillB, kind->slotB, *kind, changed);
            if (KVRasterStyleSet* recorded = outcomes[next]) {
                context.AddChange(slot, column < foldBelow ? foldedSx : sx, recorded);
                previous = recorded;
            }
        }
        KVRasterStyleSet* set = context.NewStyleSet();
        for (; complete && next < order.size(); ++next) {
            const KVRasterCrossing* c = &row[static_cast<uint32_t>(order[next])];
            const int32_t sx = c->x >> 16;
            const int32_t column = sx >> m_shift;
            if (column > lastColumn) {
                complete = false;
                break;
            }
            const uint32_t kindIndex = edgeKinds[c->edge];
            walked.push_back(kindIndex);
            walkStates.push_back(KVRasterWalkStates::kNone);
            outcomes.push_back(nullptr);
            const KVRasterCrossingKind* kind = &kinds[kindIndex];
            bool changed = false;
            ToggleStyle(context, kind->fillA, kind->slotA, *kind, changed);
            ToggleStyle(context, kind->fillB, kind->slotB, *kind, changed);
            if (!changed && previous)
                continue;
            BuildVisibleSet(context, *set, hitTest);
            if (previous && set->IsSame(*previous))
                continue;
            KVRasterStyleSet* recorded = context.Intern(set);
            context.AddChange(slot, column < foldBelow ? foldedSx : sx, recorded);
            previous = recorded;
            outcomes.back() = recorded;
            if (recorded == set)
                set = context.NewStyleSet();
        }
        context.ReleaseLastSet(set);
        context.ClearActive();
        context.SetReusableWalk(complete && !hitTest);
        return;
    }

    // The repeated stretch: its sets as recorded; the walk goes on from the state at its end.
    KVRasterWalkStates& states = context.GetStates();
    uint32_t state = KVRasterWalkStates::kEmpty;
    size_t next = 0;
    for (; next < common; ++next) {
        const KVRasterCrossing* c = &row[static_cast<uint32_t>(order[next])];
        const int32_t sx = c->x >> 16;
        const int32_t column = sx >> m_shift;
        if (column > lastColumn) {
            complete = false;
            break;
        }
        state = walkStates[next];
        if (KVRasterStyleSet* recorded = outcomes[next]) {
            context.AddChange(slot, column < foldBelow ? foldedSx : sx, recorded);
            previous = recorded;
        }
    }
    // Each crossing steps the walk's state (active styles and counters) by its kind; a step
    // taken before in this resolve is looked up, not worked out. The set recorded is the new
    // state's visible set whenever it differs from the last one recorded (sets are interned, so
    // equal sets are one object).
    for (; complete && next < order.size(); ++next) {
        const KVRasterCrossing* c = &row[static_cast<uint32_t>(order[next])];
        const int32_t sx = c->x >> 16;
        const int32_t column = sx >> m_shift;
        // Nothing right of the row's last column is ever read.
        if (column > lastColumn) {
            complete = false;
            break;
        }
        const uint32_t kindIndex = edgeKinds[c->edge];
        uint32_t to = states.Next(state, kindIndex);
        if (to == KVRasterWalkStates::kNone) {
            context.CountStep(false, states.Size(state));
            to = StepState(context, state, kinds[kindIndex]);
            states.SetNext(state, kindIndex, to);
        } else {
            context.CountStep(true, 0);
        }
        state = to;
        walked.push_back(kindIndex);
        walkStates.push_back(state);
        outcomes.push_back(nullptr);
        KVRasterStyleSet* set = states.SetOf(state);
        if (set == previous)
            continue;
        context.AddChange(slot, column < foldBelow ? foldedSx : sx, set);
        previous = set;
        outcomes.back() = set;
    }
    context.SetReusableWalk(complete);
}

uint32_t KVRasterizer::StepState(KVRasterSpanContext& context, uint32_t state, const KVRasterCrossingKind& kind) const
{
    KVRasterWalkStates& states = context.GetStates();
    context.LoadActive(states.Entries(state), states.Size(state));
    bool changed = false;
    ToggleStyle(context, kind.fillA, kind.slotA, kind, changed);
    ToggleStyle(context, kind.fillB, kind.slotB, kind, changed);
    // Counters change even where the active list does not (non-zero windings), and they are
    // part of the state.
    auto& entries = context.GetStateScratch();
    context.SaveActive(entries);
    uint32_t to = states.Find(entries);
    if (to == KVRasterWalkStates::kNone)
        to = states.Add(entries, changed ? nullptr : states.SetOf(state));
    if (!states.SetOf(to)) {
        KVRasterStyleSet* set = context.NewStyleSet();
        BuildVisibleSet(context, *set, false);
        KVRasterStyleSet* interned = context.Intern(set);
        if (interned != set)
            context.ReleaseLastSet(set);
        states.SetSet(to, interned);
    }
    context.ClearActive();
    return to;
}

void KVRasterizer::PrepareHitTest(KVRasterSpanContext& context)
{
    context.SetFactor(static_cast<int>(m_factor));
    context.ReserveRunBuffers(m_width);
    context.Clear();
    const int32_t column = m_clip.left >> m_shift;
    context.SetFirstColumn(column);
    context.SetRowStart(m_clip.top);
}

KVRasterStyleSet* KVRasterizer::FindHitSet(KVRasterSpanContext& context)
{
    // The last set recorded at or before the clip's left column.
    const int32_t column = m_clip.left >> m_shift;
    KVRasterStyleSet* found = nullptr;
    for (const KVRasterSetChange& change : context.GetChanges(0)) {
        if ((change.sx >> m_shift) > column)
            break;
        found = change.set;
    }
    return found && found->count > 0 ? found : nullptr;
}

void* KVRasterizer::HitTestPoint()
{
    KVRasterWorkerPool& pool = GetPool();
    std::lock_guard<std::recursive_mutex> lock(pool.GetMutex());
    KVRasterSpanContext& context = pool.GetWorker(0).GetContext();
    FlushPending();
    PrepareHitTest(context);
    ProcessSubRowCrossings(context, m_clip.top, 0, false, m_clip.left >> m_shift);
    KVRasterStyleSet* set = FindHitSet(context);
    void* owner = set ? set->styles[0]->owner : nullptr;
    context.Clear();
    return owner;
}

int KVRasterizer::HitTestObjectPoint(std::vector<void*>& owners)
{
    KVRasterWorkerPool& pool = GetPool();
    std::lock_guard<std::recursive_mutex> lock(pool.GetMutex());
    KVRasterSpanContext& context = pool.GetWorker(0).GetContext();
    FlushPending();
    PrepareHitTest(context);
    ProcessSubRowCrossings(context, m_clip.top, 0, true, m_clip.left >> m_shift);
    KVRasterStyleSet* set = FindHitSet(context);
    owners.clear();
    if (set)
        for (int i = 0; i < set->count; ++i)
            owners.push_back(set->styles[i]->owner);
    context.Clear();
    return static_cast<int>(owners.size());
}
