// Strokes: segments are kept in the order they were added and outlined when the pass is walked,
// chain by chain (segments joined end to start), on the drawing thread or shared among the
// workers, which also prepare their outline edges (rows, orientation, kind), number them among
// themselves and later step them; each worker's edges are numbered after the last worker's, so
// every sub-row orders its crossings as with one worker.
#include "player/raster/KVRasterizer.h"
#include "player/raster/KVRasterWorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

static_assert(kRasterMaxWorkers <= KVRasterOutlineStore::kWriters, "a store area for each worker");

namespace {
// Stroked segments outlined together on the drawing thread before their pieces are stepped.
constexpr size_t kStrokeBatch = 32;

// Numbers the outline pieces [first, end) of one line record in the list, after the edges it
// holds: all are non-zero pieces of that record (fillB empty, one set of flags), so a piece is of
// the open edge's kind when its direction is the open edge's. Returns their crossings.
int64_t NumberOutlineGroup(KVRasterPendingEdge* pieces, size_t first, size_t end,
                           std::vector<KVRasterLocalEdge>& edges)
{
    if (first == end)
        return 0;
    // Each piece opens an edge at most: the edges are written through a pointer into room made
    // first (which a push per edge reloaded after every piece's store).
    const size_t base = edges.size();
    edges.resize(base + (end - first));
    KVRasterLocalEdge* const start = edges.data();
    KVRasterLocalEdge* out = start + base;
    int64_t crossings = 0;
    int32_t openFirst = pieces[first].rowFirst, openEnd = pieces[first].rowEnd;
    uint32_t openPiece = static_cast<uint32_t>(first);
    int8_t openDirection = pieces[first].direction;
    uint32_t edge = static_cast<uint32_t>(base);
    pieces[first].edge = edge;
    // (An edge's rows are its pieces' rows, each crossed once: its crossings are counted as it
    // is closed.)
    for (size_t i = first + 1; i < end; ++i) {
        auto& p = pieces[i];
        if (p.direction == openDirection) {
            if (p.rowFirst == openEnd) {
                openEnd = p.rowEnd;
                p.edge = edge;
                continue;
            }
            if (p.rowEnd == openFirst) {
                openFirst = p.rowFirst;
                p.edge = edge;
                continue;
            }
        }
        *out++ = {openFirst, openEnd, openPiece};
        crossings += openEnd - openFirst;
        openFirst = p.rowFirst;
        openEnd = p.rowEnd;
        openPiece = static_cast<uint32_t>(i);
        openDirection = p.direction;
        p.edge = ++edge;
    }
    *out++ = {openFirst, openEnd, openPiece};
    crossings += openEnd - openFirst;
    edges.resize(static_cast<size_t>(out - start));
    return crossings;
}
} // namespace

void KVRasterizer::StrokeSegment(const KVRasterEdgeWide& e, KVRasterFillStyle* line, int32_t width, bool curved)
{
    bool chainStart = true;
    if (!m_strokes.empty()) {
        const KVRasterStrokeSegment& prev = m_strokes.back();
        chainStart = prev.line != line || prev.width != width || prev.x1 != e.x0 || prev.y1 != e.y0;
    }
    auto set = [&](KVRasterStrokeSegment& s) {
        s.SetPiece(e, curved);
        s.line = line;
        s.width = width;
        s.chainStart = chainStart;
    };
    if (m_strokes.size() == m_strokes.capacity() || m_strokes.size() + 1 == kParallelStrokeMinimum) [[unlikely]] {
        KVRasterStrokeSegment s;
        set(s);
        AddStrokeSegmentSlow(s);
        return;
    }
    // The usual segment is written in place (not built and copied) without a call, so this keeps
    // no registers of its own.
    set(m_strokes.emplace_back());
}

void KVRasterizer::AddStrokeSegmentSlow(const KVRasterStrokeSegment& s)
{
    m_strokes.push_back(s);
    // Enough to be outlined by the workers (waking them costs more for fewer).
    if (m_strokes.size() == kParallelStrokeMinimum && m_deferFills)
        GetPool().Call();
}

KVRasterStrokeOutliner& KVRasterizer::GetOutliner(int worker)
{
    auto& outliner = m_outliners[worker];
    if (!outliner)
        outliner = std::make_unique<KVRasterStrokeOutliner>();
    return *outliner;
}

size_t KVRasterizer::OutlineGroups(const KVRasterStrokeSegment* segments, size_t first, size_t count, size_t least,
                                  int writer, KVRasterStrokeOutliner& outliner, StrokeList& list)
{
    // Each batch of pieces is written raw at the end of the list and prepared where it lies.
    struct Preparer final : KVRasterOutlineSink, OutlineTarget {
        Preparer(const KVRasterizer& rasterizer, std::vector<PendingEdge>& out)
            : OutlineTarget(rasterizer, out), rasterizer(rasterizer)
        {
        }
        PendingEdge* Place() override { return to; }
        PendingEdge* Pieces(size_t count, int64_t bound, KVRasterFillStyle* line) override
        {
            rasterizer.PrepareOutlinePieces(count, bound, line, *this);
            return to;
        }
        const KVRasterizer& rasterizer;
    };
    Preparer preparer(*this, list.pieces);
    const PrepareLimits& l = preparer.limits;
    const KVRasterOutlineStore::Limits limits{l.top16, l.bottom16, l.pastRight, l.rowTop, l.rowEnd, l.surfacePastRight};
    list.edges.clear();
    list.writer = writer;
    // (Groups noted in a list that was dropped unstepped are not kept.)
    m_keptOutlines.Forget(writer);
    if (first == 0)
        m_keptOutlines.Reserve(writer, count);
    int64_t crossings = 0;
    size_t at = first;
    while (at < count && at - first < least) {
        const KVRasterFillStyle* const line = segments[at].line;
        size_t end = at + 1;
        while (end < count && !(segments[end].chainStart && (segments[end].line != line || end - at >= kOutlineGroupMost)))
            ++end;
        const size_t n = end - at;
        const uint64_t hash = KVRasterOutlineStore::Hash(segments + at, n);
        const size_t pieceBase = preparer.Placed();
        const size_t edgeBase = list.edges.size();
        KVRasterOutlineStore::Kept kept;
        if (m_keptOutlines.Find(writer, segments + at, n, limits, hash, kept)) {
            // Its pieces and edges as kept, renumbered where they lie elsewhere in this list.
            if (static_cast<size_t>(preparer.end - preparer.to) < kept.pieceCount + KVRasterStrokeOutliner::kBatch)
                preparer.Grow(kept.pieceCount + KVRasterStrokeOutliner::kBatch);
            PendingEdge* const to = preparer.to;
            std::copy_n(kept.pieces, kept.pieceCount, to);
            const uint32_t edgeShift = static_cast<uint32_t>(edgeBase) - kept.edgeBase;
            if (edgeShift != 0)
                for (size_t i = 0; i < kept.pieceCount; ++i)
                    to[i].edge += edgeShift;
            preparer.to = to + kept.pieceCount;
            list.edges.insert(list.edges.end(), kept.edges, kept.edges + kept.edgeCount);
            const uint32_t pieceShift = static_cast<uint32_t>(pieceBase) - kept.pieceBase;
            if (pieceShift != 0)
                for (size_t i = edgeBase; i < list.edges.size(); ++i)
                    list.edges[i].firstPiece += pieceShift;
            crossings += kept.crossings;
            // Kept again for the next pass, from where it now lies.
            m_keptOutlines.Keep(writer, segments + at, n, limits, hash, pieceBase, kept.pieceCount, edgeBase,
                                kept.edgeCount, kept.crossings);
        } else {
            outliner.Outline(segments + at, n, preparer);
            const size_t placed = preparer.Placed();
            const int64_t groupCrossings = NumberOutlineGroup(list.pieces.data(), pieceBase, placed, list.edges);
            crossings += groupCrossings;
            m_keptOutlines.Keep(writer, segments + at, n, limits, hash, pieceBase, placed - pieceBase, edgeBase,
                                list.edges.size() - edgeBase, groupCrossings);
        }
        at = end;
    }
    preparer.Finish();
    list.crossings = crossings;
    return at;
}

void KVRasterizer::FlushStrokes()
{
    if (m_strokes.empty())
        return;
    KVRasterStrokeOutliner& outliner = GetOutliner(0);
    StrokeList& list = m_strokeLists[0];
    if (list.queued) {
        m_crossings.PrepareCrossings();
        StepStrokeList(list);
    }
    list.pieces.clear();
    list.outline = true;
    m_keptOutlines.BeginPass();
    size_t count = 0;
    const KVRasterStrokeSegment* segments = SplitWholeStrokes(0, m_strokes.size(), list.segments, count);
    // Groups are outlined, numbered and queued a batch at a time (whole groups of kStrokeBatch
    // segments at least), and each batch is stepped straight into the table while its pieces are
    // still in the cache.
    for (size_t i = 0; i < count;) {
        i = OutlineGroups(segments, i, count, kStrokeBatch, 0, outliner, list);
        QueueStrokeList(list);
        if (list.queued) {
            m_crossings.PrepareCrossings();
            StepStrokeList(list);
        }
    }
    m_strokes.clear();
    m_wholeStrokes.clear();
}

bool KVRasterizer::BeginParallelStrokes(int workers)
{
    // A whole curve counts as the segments it is mostly split into.
    const size_t total = m_strokes.size();
    const int64_t weight = static_cast<int64_t>(total) + (kWholeCurveWeight - 1) * static_cast<int64_t>(m_wholeStrokes.size());
    if (workers < 2 || weight < int64_t(kParallelStrokeMinimum))
        return false;
    // Shares of about equal numbers of segments, each starting at a chain: each bound searched
    // for by the weight before it (looked up among the whole curves, not summed segment by segment).
    auto weightBefore = [&](size_t at) {
        const auto whole = std::lower_bound(m_wholeStrokes.begin(), m_wholeStrokes.end(), at,
                                            [](const WholeStroke& w, size_t i) { return w.index < i; });
        return static_cast<int64_t>(at) + (kWholeCurveWeight - 1) * (whole - m_wholeStrokes.begin());
    };
    m_strokeShares.assign(static_cast<size_t>(workers) + 1, total);
    m_strokeShares[0] = 0;
    for (int w = 1; w < workers; ++w) {
        const int64_t target = weight * w / workers;
        size_t at = m_strokeShares[static_cast<size_t>(w) - 1], end = total;
        while (at < end) {
            const size_t middle = at + (end - at) / 2;
            if (weightBefore(middle) < target)
                at = middle + 1;
            else
                end = middle;
        }
        while (at < total && !m_strokes[at].chainStart)
            ++at;
        // A line record's first chain where one follows soon: a share that starts inside a group
        // outlines it as another group, which is not found again once the shares move.
        for (size_t look = at; look < total && look - at < kOutlineGroupMost; ++look) {
            if (look != 0 && m_strokes[look].chainStart && m_strokes[look].line != m_strokes[look - 1].line) {
                at = look;
                break;
            }
        }
        m_strokeShares[static_cast<size_t>(w)] = at;
    }
    // Lists left by a pass whose outlining failed are dropped.
    for (int w = 0; w < workers; ++w) {
        GetOutliner(w);
        m_strokeLists[w].Reset();
    }
    m_keptOutlines.BeginPass();
    return true;
}

void KVRasterizer::OutlineStrokeShare(int worker)
{
    const size_t first = m_strokeShares[static_cast<size_t>(worker)];
    const size_t end = m_strokeShares[static_cast<size_t>(worker) + 1];
    StrokeList& list = m_strokeLists[worker];
    list.outline = true;
    size_t count = 0;
    const KVRasterStrokeSegment* segments = first < end ? SplitWholeStrokes(first, end, list.segments, count) : nullptr;
    if (count != 0) {
        OutlineGroups(segments, 0, count, SIZE_MAX, worker, *m_outliners[worker], list);
    } else {
        list.edges.clear();
        list.crossings = 0;
    }
}

void KVRasterizer::NumberLocally(StrokeList& list)
{
    list.edges.clear();
    int64_t crossings = 0;
    PendingEdge* pieces = list.pieces.data();
    const size_t n = list.pieces.size();
    // The open edge and its kind's fields stay in registers (read back from its first piece and
    // the list's end, each piece waited on those loads).
    LocalEdge open{0, 0, 0};
    const KVRasterFillStyle* openA = nullptr;
    const KVRasterFillStyle* openB = nullptr;
    uint16_t openMode = 0;
    uint32_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        PendingEdge& p = pieces[i];
        crossings += p.rowEnd - p.rowFirst;
        const uint16_t mode = p.Mode();
        if (count != 0 && p.fillA == openA && p.fillB == openB && mode == openMode) {
            if (p.rowFirst == open.end) {
                open.end = p.rowEnd;
                p.edge = count - 1;
                continue;
            }
            if (p.rowEnd == open.first) {
                open.first = p.rowFirst;
                p.edge = count - 1;
                continue;
            }
        }
        if (count != 0)
            list.edges.push_back(open);
        open = {p.rowFirst, p.rowEnd, static_cast<uint32_t>(i)};
        openA = p.fillA;
        openB = p.fillB;
        openMode = mode;
        p.edge = count++;
    }
    if (count != 0)
        list.edges.push_back(open);
    list.crossings = crossings;
}

void KVRasterizer::QueueStrokeList(StrokeList& list)
{
    if (list.pieces.empty())
        return;
    // Waiting fill pieces come first (and count against the room).
    QueueWaiting();
    if (!m_crossings.HasRoom(list.crossings)) {
        // The pass fills up inside this list: each piece is counted as it comes, as with one worker.
        if (list.outline) {
            // (Outline pieces are prepared without the fills and flags they all share.)
            for (PendingEdge& p : list.pieces) {
                p.fillB = nullptr;
                p.flags = KVRasterEdge::kFlagNonZero;
            }
        }
        if (list.outline)
            m_keptOutlines.Forget(list.writer);
        const size_t first = m_pending.size();
        m_pending.insert(m_pending.end(), list.pieces.begin(), list.pieces.end());
        list.pieces.clear();
        QueuePendingFrom(first);
        return;
    }
    m_crossings.Reserve(list.crossings);
    // Its edges follow every edge before them (an edge still open is numbered first).
    CloseEdge();
    list.edgeBase = static_cast<uint32_t>(m_crossings.GetEdgeCount());
    if (list.outline) {
        // Outline pieces differ in kind only by line record and direction: the two kinds of the
        // current line record are kept (the table is asked again where the record changes).
        const KVRasterFillStyle* line = nullptr;
        uint32_t kinds[2] = {0, 0};
        bool have[2] = {false, false};
        const PendingEdge* const pieces = list.pieces.data();
        m_crossings.AddEdges(list.edges.data(), list.edges.size(), [&](const LocalEdge& edge) {
            const PendingEdge& p = pieces[edge.firstPiece];
            if (p.fillA != line) {
                line = p.fillA;
                have[0] = have[1] = false;
            }
            const size_t down = p.direction > 0 ? 1 : 0;
            if (!have[down]) {
                // (The piece has no fillB and flags of its own: every outline piece's are these.)
                PendingEdge kind;
                kind.fillA = p.fillA;
                kind.fillB = nullptr;
                kind.direction = p.direction;
                kind.flags = KVRasterEdge::kFlagNonZero;
                kinds[down] = KindOf(kind);
                have[down] = true;
            }
            return kinds[down];
        });
        list.queued = true;
        return;
    }
    // An outline's edges cycle through a few kinds (down and up, mostly): the
    // kinds met in this list are remembered, most recent first, so the table is asked once each.
    struct Known {
        const KVRasterFillStyle* fillA;
        const KVRasterFillStyle* fillB;
        uint16_t mode;
        uint32_t index;
    };
    constexpr size_t kKnown = 4;
    Known known[kKnown];
    size_t knownCount = 0;
    for (const LocalEdge& edge : list.edges) {
        const PendingEdge& p = list.pieces[edge.firstPiece];
        const uint16_t mode = p.Mode();
        size_t k = 0;
        while (k < knownCount && (known[k].mode != mode || known[k].fillA != p.fillA || known[k].fillB != p.fillB))
            ++k;
        Known found;
        if (k < knownCount) {
            found = known[k];
        } else {
            found = {p.fillA, p.fillB, mode, KindOf(p)};
            k = std::min(knownCount, kKnown - 1);
            knownCount = k + 1;
        }
        // Moved to the front by hand: as a loop it became a call to memmove per edge.
        static_assert(kKnown == 4, "three moves at most");
        if (k >= 3)
            known[3] = known[2];
        if (k >= 2)
            known[2] = known[1];
        if (k >= 1)
            known[1] = known[0];
        known[0] = found;
        m_crossings.AddEdge(found.index, edge.first, edge.end);
    }
    list.queued = true;
}

void KVRasterizer::StepStrokeList(StrokeList& list)
{
    if (!list.queued)
        return;
    StepListPieces(list, 0, list.pieces.size());
    DoneWithList(list);
}

void KVRasterizer::DoneWithList(StrokeList& list)
{
    // The outline groups noted in it are kept with its pieces and edges.
    if (list.outline && m_keptOutlines.Keeping(list.writer))
        m_keptOutlines.Take(list.writer, list.pieces, list.edges);
    list.Reset();
}

void KVRasterizer::StepQueuedLists()
{
    for (StrokeList* group : {m_strokeLists, m_fillLists})
        for (int i = 0; i < kRasterMaxWorkers; ++i)
            StepStrokeList(group[i]);
}

void KVRasterizer::QueueOutlinedShare(int share)
{
    QueueStrokeList(m_strokeLists[share]);
}

void KVRasterizer::EndParallelStrokes()
{
    m_strokeShares.clear();
    m_strokes.clear();
    m_wholeStrokes.clear();
}
