// The scanline walk of one sub-row (toggle counters, the active list, visible style sets recorded
// in the row's span list), the clip-chain test, and the two hit tests.
#include <algorithm>
#include <cassert>
#include <climits>
#include <functional>
#include <mutex>
#include <vector>

#include "player/raster/KVRasterSpanContext.h"
#include "player/raster/KVRasterWalkStatesEdit.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVRasterizer.h"

namespace {
// Bounds the walks of clip chains, so a malformed chain cannot loop.
constexpr int kMaxChainSteps = 1 << 16;
} // namespace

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
        set.Add(style);
        if (!hitTest && (style->flags & KVRasterFillStyle::kFlagShowsBelow) == 0 && style->blendMode == 0)
            break;
    }
}

// Inlined into its one caller: a sub-row with a crossing or two costs mostly its set-up.
[[gnu::always_inline]] inline void KVRasterizer::WalkStates(KVRasterSpanContext& context, KVRasterActiveEdge* row, size_t count, int slot,
                              int32_t lastColumn, int32_t foldBelow, int32_t foldedSx)
{
    // Each crossing steps the walk's state (active styles and counters) by its kind; a step
    // taken before in this resolve is looked up, not worked out, and an edge keeps the step it
    // took on the last sub-row, which it mostly meets again. The set recorded is the new state's
    // visible set whenever it differs from the last one recorded (sets are interned, so equal
    // sets are one object).
    // The column bounds as sub-pixel bounds (a column is sx >> m_shift, rounded down): nothing
    // right of the row's last column is ever read, and changes left of foldBelow are folded.
    const int64_t lastSx = ((int64_t(lastColumn) + 1) << m_shift) - 1;
    const int64_t foldSx = std::min(int64_t(foldBelow) << m_shift, lastSx + 1);
    uint32_t state = KVRasterWalkStates::kEmpty;
    KVRasterActiveEdge* c = row;
    KVRasterActiveEdge* const end = row + count;
    // Every crossing is counted as a remembered step once the walk is done (a step taken out of
    // line counts what it costs beyond that), so the common step keeps no count of its own; the
    // other steps are taken out of line, which leaves this loop its registers.
    // Each crossing records at most one change, written through `out` (room for all of them).
    KVRasterSetChange* out = context.BeginChanges(slot, count);
    // Every change left of foldSx would go to foldedSx, where the last one replaces the others:
    // only the last state's set there is recorded. (A state reached by a step always has a set.)
    KVRasterStyleSet* previous = nullptr;
    // Moves the walk across one crossing: its remembered step when it leaves this state, else a
    // step worked out (and remembered) now.
    auto follow = [&](KVRasterActiveEdge* crossing) {
        if (crossing->from != state) [[unlikely]]
            TakeStep(context, *crossing, state);
        state = crossing->to;
    };
    // Crossings come in x order: those right of the last column (mostly none) are left off
    // once, so the loops below test no bound of their own.
    KVRasterActiveEdge* stop = end;
    while (stop != row && int64_t(stop[-1].x >> 16) > lastSx)
        --stop;
    // The first crossings still hold the steps this walk took through them on the sub-row
    // before, one after another from the empty state: those steps are taken untested.
    KVRasterEdgeCursor& cursor = context.GetCursor();
    KVRasterActiveEdge* const chained = row + std::min(cursor.Chained(), static_cast<size_t>(stop - row));
    // This walk steps every crossing up to the stop.
    cursor.SetChained(static_cast<size_t>(stop - row));
    // Crossings are in x order, so where the last of eight (or four) lies left of the fold all
    // of them do: one bound test per eight folded crossings.
    for (; chained - c >= 8 && int64_t(c[7].x >> 16) < foldSx; c += 8) {
    }
    for (; c != chained && int64_t(c->x >> 16) < foldSx; ++c) {
    }
    // Whether a crossing changes the set follows the shapes, not a pattern a branch could
    // learn: each change is written, and kept (a conditional move) only when it differs from
    // the last. Eight crossings a round (then four), so each set is passed on in a register, not
    // copied, and the loop's own test comes once per eight. The x is read after the step, so it
    // is not kept across a step taken out of line.
    auto place = [&](KVRasterActiveEdge* crossing, KVRasterStyleSet* last) {
        const int32_t sx = crossing->x >> 16;
        KVRasterStyleSet* set = crossing->toSet;
        *out = {sx, set};
        out = set != last ? out + 1 : out;
        return set;
    };
    auto record = [&](KVRasterActiveEdge* crossing, KVRasterStyleSet* last) {
        follow(crossing);
        return place(crossing, last);
    };
    if (c != chained) {
        // The fold ends among them: the rest of them are placed as they are.
        if (c != row) {
            previous = c[-1].toSet;
            *out++ = {foldedSx, previous};
        }
        for (; chained - c >= 8; c += 8) {
            previous = place(c + 3, place(c + 2, place(c + 1, place(c, previous))));
            previous = place(c + 7, place(c + 6, place(c + 5, place(c + 4, previous))));
        }
        if (chained - c >= 4) {
            previous = place(c + 3, place(c + 2, place(c + 1, place(c, previous))));
            c += 4;
        }
        for (; c != chained; ++c)
            previous = place(c, previous);
        state = c[-1].to;
    } else {
        if (c != row)
            state = c[-1].to;
        for (; stop - c >= 8 && int64_t(c[7].x >> 16) < foldSx; c += 8)
            for (int k = 0; k < 8; ++k)
                follow(c + k);
        if (stop - c >= 4 && int64_t(c[3].x >> 16) < foldSx) {
            for (int k = 0; k < 4; ++k)
                follow(c + k);
            c += 4;
        }
        for (; c != stop; ++c) {
            const int32_t sx = c->x >> 16;
            if (int64_t(sx) >= foldSx)
                break;
            follow(c);
        }
        if (c != row) {
            previous = c[-1].toSet;
            *out++ = {foldedSx, previous};
        }
    }
    for (; stop - c >= 8; c += 8) {
        previous = record(c + 3, record(c + 2, record(c + 1, record(c, previous))));
        previous = record(c + 7, record(c + 6, record(c + 5, record(c + 4, previous))));
    }
    if (stop - c >= 4) {
        previous = record(c + 3, record(c + 2, record(c + 1, record(c, previous))));
        c += 4;
    }
    for (; c != stop; ++c)
        previous = record(c, previous);
    context.EndChanges(slot, out);
    context.CountRemembered(static_cast<uint32_t>(c - row));
    // The recorded walk of the live-list mode is not kept here.
    context.SetReusableWalk(false);
}

// Inlined into both callers: the set-up of a sub-row is most of what a sub-row of a few crossings
// costs.
[[gnu::always_inline]] inline void KVRasterizer::WalkSubRow(KVRasterSpanContext& context, KVRasterActiveEdge* row,
                                                          int rowCount, int slot, bool hitTest, int32_t lastColumn,
                                                          int32_t foldBelow, int32_t foldedSx)
{
    const bool states = !hitTest && !context.IsDirectWalk() && m_crossings.GetStyleCount() < KVRasterWalkStates::kMaxStyles;
    // A sub-row of one crossing (mostly a background edge) that takes its remembered step from
    // the empty state records one change: the walk's set-up would cost more than the walk.
    if (states && rowCount == 1 && row->from == KVRasterWalkStates::kEmpty) {
        const int32_t sx = row->x >> 16;
        const int32_t column = sx >> m_shift;
        if (column <= lastColumn) {
            KVRasterStyleSet* set = row->toSet;
            KVRasterSetChange* out = context.BeginChanges(slot, 1);
            *out = {column < foldBelow ? foldedSx : sx, set};
            // As the walk does: a change left of the fold is always kept, one right of it
            // only where it differs from the sub-row's start (no set).
            context.EndChanges(slot, column < foldBelow || set ? out + 1 : out);
            context.CountRemembered(1);
            context.SetReusableWalk(false);
            return;
        }
    }
    if (states)
        WalkStates(context, row, static_cast<size_t>(rowCount), slot, lastColumn, foldBelow, foldedSx);
    else
        WalkLive(context, row, rowCount, slot, hitTest, lastColumn, foldBelow, foldedSx);
}

void KVRasterizer::ProcessSubRowCrossings(KVRasterSpanContext& context, KVRasterActiveEdge* row, int rowCount,
                                          int slot, bool hitTest, int32_t lastColumn)
{
    const int firstColumn = context.GetFirstColumn();
    // Everything left of the column before the first one only matters through the last set
    // recorded there, so those sets all go to the last sub-pixel of the column two before it.
    const int32_t foldBelow = firstColumn - 1;
    const int32_t foldedSx = static_cast<int32_t>((int64_t(firstColumn) - 2) * (int64_t(1) << m_shift) + m_mask);
    WalkSubRow(context, row, rowCount, slot, hitTest, lastColumn, foldBelow, foldedSx);
}

void KVRasterizer::WalkSubRows(KVRasterSpanContext& context, int rowStart, int first, int last, int32_t lastColumn)
{
    // The resolve reads only the last set left of the row's first column: every change left of
    // it is folded, to the last sub-pixel before the column.
    const int firstColumn = context.GetFirstColumn();
    const int32_t foldBelow = firstColumn;
    const int32_t foldedSx = static_cast<int32_t>(int64_t(firstColumn) * (int64_t(1) << m_shift) - 1);
    KVRasterEdgeCursor& cursor = context.GetCursor();
    for (int sub = first; sub <= last; ++sub) {
        cursor.MoveTo(m_crossings, sub);
        if (cursor.Count() > 0)
            WalkSubRow(context, cursor.Edges(), cursor.Count(), sub - rowStart, false, lastColumn, foldBelow, foldedSx);
    }
}

void KVRasterizer::WalkLive(KVRasterSpanContext& context, KVRasterActiveEdge* row, int rowCount, int slot,
                            bool hitTest, int32_t lastColumn, int32_t foldBelow, int32_t foldedSx)
{
    context.ReserveCounters(m_crossings.GetStyleCount());
    const KVRasterCrossingKind* kinds = m_crossings.GetKinds();
    const uint32_t* edgeKinds = m_crossings.GetEdgeKinds();
    const size_t count = static_cast<size_t>(rowCount);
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
        const size_t limit = std::min(walked.size(), count);
        while (common < limit && walked[common] == edgeKinds[row[common].edge])
            ++common;
    }
    const bool repeat = context.HasReusableWalk() && !hitTest && common == count && walked.size() == count;
    if (repeat) {
        for (size_t i = 0; i < count; ++i) {
            KVRasterStyleSet* recorded = outcomes[i];
            if (!recorded)
                continue;
            const int32_t sx = row[i].x >> 16;
            const int32_t column = sx >> m_shift;
            if (column > lastColumn)
                break;
            context.AddChange(slot, column < foldBelow ? foldedSx : sx, recorded);
        }
        return;
    }
    walked.resize(common);
    outcomes.resize(common);
    bool complete = true;
    KVRasterStyleSet* previous = nullptr;

    // Hit tests take every style, so their sets differ from a drawing walk's; and where
    // steps are seldom taken twice (many shapes over one another, each state met once),
    // working each one out on the live active list is cheaper than keeping states.
    size_t next = 0;
    for (; next < common; ++next) {
        const KVRasterActiveEdge* c = &row[next];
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
    for (; complete && next < count; ++next) {
        const KVRasterActiveEdge* c = &row[next];
        const int32_t sx = c->x >> 16;
        const int32_t column = sx >> m_shift;
        if (column > lastColumn) {
            complete = false;
            break;
        }
        const uint32_t kindIndex = edgeKinds[c->edge];
        walked.push_back(kindIndex);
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
}

// Inlined into its one caller: out of line it cost a call and a prologue every step.
[[gnu::always_inline]] inline uint32_t KVRasterizer::StepState(KVRasterSpanContext& context, uint32_t state, const KVRasterCrossingKind& kind) const
{
    KVRasterWalkStates& states = context.GetStates();
    const uint32_t to = states.ToggleInlined(state, kind, m_crossings.SlotKeys());
    if (!states.SetOf(to)) {
        // Mostly the new state's first style hides all below it: its set is that style alone,
        // built and interned once.
        int32_t top = -1;
        if (states.Size(to) > 0) {
            const int32_t slot = states.Entries(to)[0].Slot();
            const KVRasterFillStyle* style = m_crossings.SlotStyles()[slot];
            if (style->kind != KVRasterFillStyle::kKindMask && !style->clip &&
                (style->flags & KVRasterFillStyle::kFlagShowsBelow) == 0 && style->blendMode == 0) {
                top = slot;
                if (KVRasterStyleSet* known = states.GetTopSet(slot)) {
                    states.SetSet(to, known, 1);
                    return to;
                }
            }
        }
        KVRasterStyleSet* set = context.NewStyleSet();
        const uint32_t depth = BuildStateSet(context, to, *set);
        KVRasterStyleSet* interned = context.Intern(set);
        if (interned != set)
            context.ReleaseLastSet(set);
        states.SetSet(to, interned, depth);
        if (top >= 0)
            states.SetTopSet(top, interned);
    }
    return to;
}

namespace {

// The step an edge takes from `state` to `to`, kept on the edge for the crossings after it.
[[gnu::always_inline]] inline void SetStep(KVRasterActiveEdge& edge, const KVRasterWalkStates& states, uint32_t state,
                                           uint32_t to)
{
    edge.from = state;
    edge.to = to;
    edge.toSet = states.SetOf(to);
}

} // namespace

void KVRasterizer::TakeStep(KVRasterSpanContext& context, KVRasterActiveEdge& edge, uint32_t state)
{
    const uint32_t kindIndex = m_crossings.GetEdgeKinds()[edge.edge];
    KVRasterWalkStates& states = context.GetStates();
    const uint32_t to = states.NextKept(state, kindIndex);
    if (to == KVRasterWalkStates::kNone) {
        // Jumps, not calls: this part saves no registers.
        if (states.HasTableSteps(state))
            TakeTableStep(context, edge, state, kindIndex);
        else
            TakeNewStep(context, edge, state, kindIndex);
        return;
    }
    context.CountStep();
    SetStep(edge, states, state, to);
}

void KVRasterizer::TakeTableStep(KVRasterSpanContext& context, KVRasterActiveEdge& edge, uint32_t state,
                                 uint32_t kindIndex)
{
    KVRasterWalkStates& states = context.GetStates();
    const uint32_t to = states.FindInTable(state, kindIndex);
    if (to == KVRasterWalkStates::kNone) {
        TakeNewStep(context, edge, state, kindIndex);
        return;
    }
    context.CountStep();
    SetStep(edge, states, state, to);
}

void KVRasterizer::TakeNewStep(KVRasterSpanContext& context, KVRasterActiveEdge& edge, uint32_t state, uint32_t kindIndex)
{
    // A state just made has no steps, so the walk would work out the next crossing's step from
    // it here too: the crossings after this one are stepped now, while each step makes a new
    // state, and the walk finds their steps kept. The sub-row's end is the cursor's: the walk's
    // edges must be the cursor's.
    KVRasterWalkStates& states = context.GetStates();
    KVRasterEdgeCursor& cursor = context.GetCursor();
    KVRasterActiveEdge* const end = cursor.Edges() + cursor.Count();
    KVRasterActiveEdge* c = &edge;
    assert(std::less_equal<const KVRasterActiveEdge*>()(cursor.Edges(), c) &&
           std::less<const KVRasterActiveEdge*>()(c, end));
    size_t made = states.GetStateCount();
    uint32_t to = StepState(context, state, m_crossings.GetKind(kindIndex));
    context.CountNewStep(states.Size(state));
    states.SetNext(state, kindIndex, to);
    SetStep(*c, states, state, to);
    // Only states made can fill the states, so a step that found its state needs no test.
    if (states.GetStateCount() == made)
        return;
    // The first step is taken apart: those after it start from a state just made, which has no
    // steps yet.
    while (++c != end) {
        ++made;
        state = to;
        kindIndex = m_crossings.GetEdgeKinds()[c->edge];
        to = StepState(context, state, m_crossings.GetKind(kindIndex));
        context.CountNewStep(states.Size(state));
        states.SetFirstNext(state, kindIndex, to);
        SetStep(*c, states, state, to);
        if (states.GetStateCount() == made)
            break;
    }
    context.CheckStates();
}

uint32_t KVRasterizer::BuildStateSet(KVRasterSpanContext& context, uint32_t state, KVRasterStyleSet& set) const
{
    // As BuildVisibleSet does for a drawing walk, over the state's entries; a clip chain reads
    // the state's counters, which are put into the worker's counters only while it is asked.
    const KVRasterWalkStates& states = context.GetStates();
    const KVRasterWalkStates::Entry* entries = states.Entries(state);
    const uint32_t n = states.Size(state);
    KVRasterFillStyle* const* styles = m_crossings.SlotStyles();
    bool loaded = false;
    uint32_t depth = KVRasterWalkStates::kNone;
    set.count = 0;
    set.identitySum = 0;
    set.flags = 0;
    for (uint32_t i = 0; i < n; ++i) {
        KVRasterFillStyle* style = styles[entries[i].Slot()];
        if (style->kind == KVRasterFillStyle::kKindMask) {
            depth = i + 1;
            break;
        }
        if (style->clip) {
            if (!loaded) {
                context.ReserveCounters(m_crossings.GetStyleCount());
                for (uint32_t k = 0; k < n; ++k)
                    context.Counter(entries[k].Slot()) = entries[k].Counter();
                loaded = true;
            }
            if (!IsClipVisible(style, context))
                continue;
        }
        set.Add(style);
        if ((style->flags & KVRasterFillStyle::kFlagShowsBelow) == 0 && style->blendMode == 0) {
            depth = i + 1;
            break;
        }
    }
    if (loaded) {
        for (uint32_t k = 0; k < n; ++k)
            context.Counter(entries[k].Slot()) = 0;
        // Clip chains read counters of entries anywhere in the list.
        depth = KVRasterWalkStates::kNone;
    }
    return depth;
}

KVRasterSpanContext& KVRasterizer::GetHitContext()
{
    if (!m_hitContext)
        m_hitContext = std::make_unique<KVRasterSpanContext>();
    return *m_hitContext;
}

void KVRasterizer::UpdatePassKey()
{
    m_passKey.Update(m_crossings, static_cast<int>(m_factor), m_renderTo64 != 0, GetPool().GetThreadCount());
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
    KVRasterSpanContext& context = GetHitContext();
    FlushPending();
    PrepareHitTest(context);
    KVRasterEdgeCursor& cursor = context.GetCursor();
    cursor.MoveTo(m_crossings, m_clip.top);
    ProcessSubRowCrossings(context, cursor.Edges(), cursor.Count(), 0, false, m_clip.left >> m_shift);
    KVRasterStyleSet* set = FindHitSet(context);
    void* owner = set ? set->styles[0]->owner : nullptr;
    context.Clear();
    return owner;
}

int KVRasterizer::HitTestObjectPoint(std::vector<void*>& owners)
{
    KVRasterWorkerPool& pool = GetPool();
    std::lock_guard<std::recursive_mutex> lock(pool.GetMutex());
    KVRasterSpanContext& context = GetHitContext();
    FlushPending();
    PrepareHitTest(context);
    KVRasterEdgeCursor& cursor = context.GetCursor();
    cursor.MoveTo(m_crossings, m_clip.top);
    ProcessSubRowCrossings(context, cursor.Edges(), cursor.Count(), 0, true, m_clip.left >> m_shift);
    KVRasterStyleSet* set = FindHitSet(context);
    owners.clear();
    if (set)
        for (int i = 0; i < set->count; ++i)
            owners.push_back(set->styles[i]->owner);
    context.Clear();
    return static_cast<int>(owners.size());
}
