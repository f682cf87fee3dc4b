// The supersampling scan converter: a draw pass collects raster styles and edges, and resolving
// it computes every visible pixel of the clip from a 4 × 4 grid of samples per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/KVRect.h"
#include "core/pixels/KVSpanPixel.h"
#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdge.h"
#include "player/raster/KVRasterEdgeCursor.h"
#include "player/raster/KVRasterFillStyle.h"
#include "player/raster/KVRasterOutlineStore.h"
#include "player/raster/KVRasterPassKey.h"
#include "player/raster/KVRasterPendingEdge.h"
#include "player/raster/KVRasterRecordList.h"
#include "player/raster/KVRasterStylePool.h"
#include "player/raster/KVRasterStrokeOutliner.h"

class KVMemoryDIB;
class KVRasterRowSink;
class KVRasterSpanContext;
class KVRasterWorkerPool;
class KVRenderBitmap;
struct KVRasterStyleSet;
struct KVRasterSpanNode;

class KVRasterizer {
public:
    // Coordinates are clipped into ±kCoordLimit (16.16 sub-pixels) before they are used.
    static constexpr int64_t kCoordLimit = 0x7FFF0000;
    // Widest stroke in sub-pixels.
    static constexpr int32_t kMaxStrokeWidth = 1 << 15;

    // Uses the given pool, or the process pool when one is started, or else resolves inline.
    explicit KVRasterizer(KVRasterWorkerPool* pool = nullptr);
    KVRasterizer(const KVRasterizer&) = delete;
    KVRasterizer& operator=(const KVRasterizer&) = delete;
    virtual ~KVRasterizer();

    void SetSupersampling(int factor);
    int GetFactor() const { return m_factor; }
    int GetShift() const { return m_shift; }
    // Renders into the 64-bit surface instead of the 32-bit output; takes effect at the next SetSize.
    void SetRenderTo64(bool on) { m_renderTo64 = on ? 1 : 0; }
    bool IsRenderTo64() const { return m_renderTo64 != 0; }

    // Sizes in pixels (at least 1). False when nothing changed.
    bool SetSize(int32_t width, int32_t height);
    // Grows (never shrinks) and starts a full pass with the background; true when anything grew.
    bool GrowTo(int32_t width, int32_t height);
    // Starts a pass without a background.
    void BeginDraw();
    // Sub-pixel clip; a dirty list of more than one rectangle limits the resolved columns per row.
    void SetClipRect(const KVRect& clip, const KVRect* dirty = nullptr, int dirtyCount = 0);

    KVRasterFillStyle* AllocateRasterStyles(int n) { return m_stylePool.Allocate(n); }
    KVRasterData* AddFillRecord() { return m_records.Add(); }
    // The layer of the next object drawn (the counter is advanced).
    uint32_t NextLayer() { return ++m_layer; }
    uint32_t GetLayer() const { return m_layer; }
    void SetLayer(uint32_t layer) { m_layer = layer; }

    // Adds the edge's fill crossings and its stroke (with a line record); false when the edge is
    // culled whole (outside the clip's rows or right of it, or flat without a stroke), true
    // otherwise (the pieces of a curve may still all fall outside).
    bool AddEdge(const KVRasterEdge& edge, KVRasterFillStyle* line, bool split);
    // The same for points that may lie beyond the 32-bit range; they are clipped first.
    bool AddEdgeWide(const KVRasterEdgeWide& edge, KVRasterFillStyle* line);

    // Renders the pass into the output (on the worker pool when it has two or more workers).
    void Resolve();
    // The owner of the topmost visible style at the clip's top-left pixel, or null.
    void* HitTestPoint();
    // The owners of every style there, hidden ones included.
    int HitTestObjectPoint(std::vector<void*>& owners);

    // Fill edges wait as pending edges until the pass is walked; the pool steps them in parallel
    // between these calls in `shares` runs of edges with about equal numbers of crossings
    // (false: nothing worth sharing, stepped here if any).
    bool BeginParallelInsert(int shares);
    // Steps the crossings of run `share` of the pending edges and queued lists' pieces.
    void InsertPendingShare(int share);
    // Builds the edge index; may run beside the shares (it reads only the edges' rows, which are
    // all numbered by BeginParallelInsert). Before SplitRows and the resolve.
    void IndexParallelInsert();
    void EndParallelInsert();

    // Input fill pieces wait unprepared while the pool has workers; the pool prepares them in
    // parallel between these calls in at most `shares` runs (returns how many; 0: too few, and
    // they are prepared and queued here), each run then queued in order by QueuePreparedShare.
    int BeginParallelPrepare(int shares);
    void PrepareDeferredShare(int share);
    // Queues the prepared run `share` (the pool queues every run in order, and then the outline
    // lists, as one thread would; a run may be queued while later ones are being prepared).
    void QueuePreparedShare(int share);
    // After every run was queued.
    void EndParallelPrepare();

    // Stroked segments wait until the pass is walked; the pool outlines them in parallel
    // between these calls, each worker a share of whole chains (false: too few, outlined on
    // the drawing thread when the pending edges are stepped).
    bool BeginParallelStrokes(int shares);
    void OutlineStrokeShare(int share);
    // Adds the outline edges of share `share` (the pool queues the shares in order, after the
    // prepared input runs).
    void QueueOutlinedShare(int share);
    // After every share was queued.
    void EndParallelStrokes();

    // Edges stepped in the same phase as the preparing and outlining: the pending edges from its
    // start in `runs` runs at most, each list as soon as it is queued, while the queued edges fit
    // the table's storage as it stands. Returns the runs of pending edges, or -1 when the pass
    // cannot be stepped so (its edges are then stepped in a phase of their own).
    int BeginParallelBuild(int runs);
    void StepPendingRun(int run);
    // Queues list `list` in the pool's order (the `preparedRuns` prepared input runs, then the
    // outline lists): false, with nothing queued, when its edges would move the table's storage.
    bool QueueListInPlace(int list, int preparedRuns);
    // Steps the pieces of that list once it is queued.
    void StepBuiltList(int list, int preparedRuns);
    // After the phase (every pending edge stepped).
    void EndParallelBuild();

    // Splits the pixel rows of sub-rows first..last into `parts` bands of about equal estimated
    // work (visible pixels and the edges the index counts on each row): bounds[i]..bounds[i + 1]
    // is band i, in pixel rows. The edge index must be built.
    void SplitRows(int firstSubRow, int lastSubRow, int parts, std::vector<int>& bounds);
    // Resolves sub-rows first..last with a worker's span context and row buffer.
    void ResolveRows(int firstSubRow, int lastSubRow, KVRasterSpanContext& context, KVSpanPixel* rowBuffer);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    const KVRect& GetClip() const { return m_clip; }
    uint32_t GetPassCount() const { return m_passCount; }
    KVMemoryDIB& GetOutput() { return *m_output; }
    // The 64-bit surface that render-to-64 mode draws into.
    KVRenderBitmap& GetSurface64() { return *m_surface64; }
    KVRasterFillStyle& GetBackground() { return m_background; }
    int32_t GetRowFirstColumn(int row) const { return m_rowFirst[static_cast<size_t>(row)]; }
    int32_t GetRowLastColumn(int row) const { return m_rowLast[static_cast<size_t>(row)]; }
    KVRasterWorkerPool& GetPool();
    // The owner of what workers keep from this rasterizer's resolves for its next ones (null:
    // nothing is kept); renewed whenever a pass's styles or kinds differ from the last pass's.
    const std::shared_ptr<const void>& GetPassOwner() const { return m_passKey.GetOwner(); }
    // The row buffer of a worker, width pixels (allocated on first use).
    KVSpanPixel* GetRowBuffer(int worker);

private:
    struct WideEdge;
    // A fill edge waiting to be stepped into rows (stroke outliners write theirs raw).
    using PendingEdge = KVRasterPendingEdge;
    // Writes every crossing of each of edges[begin, end) into the table, the steps inlined in one
    // loop.
    static void StepEdges(const PendingEdge* edges, size_t begin, size_t end, KVRasterCrossingTable& table);
    // Writes the edge's crossings, one per row, from `out` on.
    static void StepEdgeInto(const PendingEdge& edge, int32_t* out);
    // Steps every pending edge into the table on this thread and indexes the table.
    void FlushPending();
    void DropPending();
    // The table edge still being gathered: consecutive pieces of one kind whose rows meet are one
    // edge (each row still has one crossing, and no other edge is numbered between them, so
    // every sub-row orders its crossings as it would for the separate pieces).
    struct OpenEdge {
        uint32_t kind = 0;
        int64_t first = 0;
        int64_t end = 0;
        size_t firstPiece = 0;   // its pending pieces
        size_t endPiece = 0;
        bool open = false;
        bool told = false;       // every piece has its edge and skip already
    };
    // Queues the waiting pieces, then numbers the open edge in the table and tells its pieces.
    void CloseEdge();
    // CloseEdge with no piece waiting.
    [[gnu::noinline]] void CloseOpenEdge();
    // Numbers an edge in the table and tells its pieces (where they were not told as they came).
    void NumberEdge(const OpenEdge& open);
    [[gnu::noinline]] void TellPieces(const OpenEdge& open, uint32_t edge);
    // Queues the pending edges prepared since the last queued one, in order (as QueuePending
    // would one by one).
    void QueueWaiting()
    {
        if (m_queuedPending != m_pending.size())
            QueueWaitingBatch();
    }
    void QueueWaitingBatch();
    enum class Prepared : uint8_t { kDropped, kNoRows, kRows };
    Prepared PrepareFillEdge(const KVRasterEdgeWide& edge, bool curved, PendingEdge& out) const;
    // What preparing reads of the pass: the clip (16.16; pastRight is the last column's end),
    // the rows an edge may cross (rowTop..rowEnd - 1) and the surface's last column's end.
    struct PrepareLimits {
        int64_t top16, bottom16, pastRight, rowTop, rowEnd, surfacePastRight;
    };
    PrepareLimits GetPrepareLimits() const;
    // The surface's last sub-pixel column or row (16.16) of `pixels` pixels across.
    int64_t SurfaceLast16(int32_t pixels) const { return (int64_t(pixels) * m_factor - 1) << 16; }
    // Where outline pieces are prepared: straight into a list grown ahead (its size is set once
    // at the end rather than twice a batch).
    struct OutlineTarget {
        OutlineTarget(const KVRasterizer& rasterizer, std::vector<PendingEdge>& out);
        // Room for `count` more pieces at least, within the list's capacity where it has it.
        void Grow(size_t count);
        // The list's size set to what was prepared.
        void Finish();
        // The pieces prepared so far.
        size_t Placed() const { return static_cast<size_t>(to - out.data()); }
        const PrepareLimits limits;
        std::vector<PendingEdge>& out;
        PendingEdge* to = nullptr;
        PendingEdge* end = nullptr;
    };
    // Prepares the `count` outline pieces of line record `line` written raw at the target's
    // place (every coordinate within +-bound) where they lie, clipped into the coordinate range,
    // keeping what crosses rows; then leaves room for a batch more.
    void PrepareOutlinePieces(size_t count, int64_t bound, KVRasterFillStyle* line, OutlineTarget& target) const;
    // The same for pieces that may need pressing into the range.
    [[gnu::noinline]] void PrepareOutlineSlow(size_t count, KVRasterFillStyle* line, OutlineTarget& target) const;
    // Prepares a fill edge past the range, its pieces pressed into it, appending what crosses rows.
    [[gnu::noinline]] void PrepareFillEdgeSplit(const KVRasterEdgeWide& edge, std::vector<PendingEdge>& out) const;
    // Queues the prepared pending edge at `at` (every one before it queued); false when the pass
    // is full.
    bool QueuePending(size_t at);
    // Queues the prepared pending edges from `first` on, in order, dropping those that do not fit.
    void QueuePendingFrom(size_t first);
    // The table's index of the piece's crossing kind (added when new).
    uint32_t KindOf(const PendingEdge& piece);
    // Splits a straight wide edge at the range's sides and presses the pieces into the range;
    // the number of pieces (0: none within the rows).
    static int SplitWideLine(const KVRasterEdgeWide& edge, KVRasterEdgeWide pieces[3]);

    void ResetPass();
    void AddBackground();
    void AllocateRows();
    bool AddEdgeChecked(const KVRasterEdgeWide& edge, KVRasterFillStyle* line, bool split, int depth);
    // What the pieces of one input edge share: its line record and stroke width, the bounds past
    // which a piece is culled, and the limits its fill pieces are prepared within (worked out for
    // its first fill piece).
    struct EntryBounds {
        KVRasterFillStyle* line;
        int64_t top, bottom, rightStraight, rightCurved;
        int32_t width;
        bool haveLimits;
        PrepareLimits limits;
    };
    EntryBounds GetEntryBounds(KVRasterFillStyle* line) const;
    // AddEdgeChecked for one piece of the input edge (the curve's halves recurse here).
    // kDefer: the pass has workers, for whom fill pieces and whole curves wait (m_deferFills).
    template <bool kDefer>
    bool AddPiece(const KVRasterEdgeWide& edge, EntryBounds& bounds, bool split, int depth);
    // The piece's halves: split at its y-extremum (false when that does not lie inside it), or at t = 1/2.
    template <bool kDefer>
    [[gnu::noinline]] bool AddHalvesAtYExtremum(const KVRasterEdgeWide& edge, EntryBounds& bounds, int depth);
    template <bool kDefer>
    [[gnu::noinline]] bool AddHalves(const KVRasterEdgeWide& edge, EntryBounds& bounds, bool split, int depth);
    bool AddFillEdge(const KVRasterEdgeWide& edge, bool curved);
    bool AddFillEdge(const KVRasterEdgeWide& edge, bool curved, const PrepareLimits& limits);
    // AddFillEdge's rare pieces (past the clip's right, or the list full) / its full batch.
    [[gnu::noinline]] bool AddFillEdgeSlow(const KVRasterEdgeWide& edge, bool curved, const PrepareLimits& limits);
    [[gnu::noinline]] bool QueueWaitingAdded();
    // Clips a fill piece into the coordinate range and inserts what remains.
    bool AddFillEdgeClipped(const KVRasterEdgeWide& edge, bool curved);
    void StrokeSegment(const KVRasterEdgeWide& edge, KVRasterFillStyle* line, int32_t width, bool curved);
    // StrokeSegment's rare ends: the list grown, or enough segments for the workers to start on.
    [[gnu::noinline]] void AddStrokeSegmentSlow(const KVRasterStrokeSegment& segment);
    KVRasterStrokeOutliner& GetOutliner(int worker);
    // With workers, a stroked curve whose pieces all lie within the entry bounds waits whole
    // (one segment), and is split where it is outlined.
    void StrokeWhole(const KVRasterEdgeWide& edge, KVRasterFillStyle* line, int32_t width, bool split, int depth);
    // Segments first..end - 1 with their whole curves split, in `scratch` (m_strokes' own when
    // none is whole); sets `count`.
    const KVRasterStrokeSegment* SplitWholeStrokes(size_t first, size_t end, std::vector<KVRasterStrokeSegment>& scratch,
                                                   size_t& count) const;
    // Prepared outline pieces, numbered among themselves by the thread that outlined them (the
    // edges they form, each piece's edge counted from the list's first) and stepped from the list.
    using LocalEdge = KVRasterLocalEdge;
    struct StrokeList {
        std::vector<PendingEdge> pieces;
        std::vector<LocalEdge> edges;
        int64_t crossings = 0;
        uint32_t edgeBase = 0;   // the table's number of its first edge
        bool queued = false;     // its edges are in the table; its pieces wait to be stepped
        bool outline = false;    // stroke outline pieces (of one line record and flags each)
        int writer = 0;          // outline pieces: the store area their groups are kept in
        // A share's stroked segments with their whole curves split.
        std::vector<KVRasterStrokeSegment> segments;

        void Reset()
        {
            pieces.clear();
            queued = false;
        }
    };
    // Outlines the groups of segments[first..count) into the list (which holds no edges), whole
    // groups until `least` segments are done at least; returns where it stopped. A group is a
    // run of chains of one line record, ended at the first chain start kOutlineGroupMost segments
    // in (so a group's bounds depend on nothing before it); each group is kept for the next pass
    // by `writer`, or taken from what the last pass kept where its segments and limits are equal.
    // Each group's pieces are numbered as one line record's, their crossings added to the list's.
    size_t OutlineGroups(const KVRasterStrokeSegment* segments, size_t first, size_t count, size_t least, int writer,
                         KVRasterStrokeOutliner& outliner, StrokeList& list);
    static constexpr size_t kOutlineGroupMost = 64;
    // Outlines every waiting stroked segment on this thread.
    void FlushStrokes();
    // An input fill piece whose preparing waits for the pass to be walked (preparing reads the
    // clip, so a new clip first queues every waiting piece). A curve waits whole, before it is
    // split at its y-extremum and halved (`split`, `depth` as it entered).
    struct DeferredFill {
        KVRasterEdgeWide edge;
        bool curved;
        bool whole;
        bool split;
        uint8_t depth;
        // The weight of the items waiting before it (share bounds are searched on it).
        uint32_t weightBefore = 0;
    };
    // Prepares and queues every waiting input fill piece on this thread, in order.
    void QueueDeferred();
    // Waits a fill piece or whole curve of `weight` (its estimated pieces), made in place.
    void Defer(const KVRasterEdgeWide& edge, bool curved, bool whole, bool split, int depth, int64_t weight);
    // A whole curve's pieces, each passed to `sink(piece, curved)`, as AddPiece splits it: a fill
    // curve without a line (kFill), or a stroked one none of whose pieces is culled (no tests).
    template <bool kFill, class Sink>
    void SplitCurve(const KVRasterEdgeWide& edge, const EntryBounds& bounds, bool split, int depth, Sink& sink) const;
    // Adds a waiting whole curve's pieces on this thread.
    void AddWholeFill(const DeferredFill& fill);
    // Prepares the waiting items [begin, end) into `out`, in order, keeping what crosses rows.
    void PrepareDeferred(size_t begin, size_t end, std::vector<PendingEdge>& out) const;
    // Numbers the list's pieces among themselves as the pass would (consecutive pieces of one
    // kind whose rows meet are one edge) and counts their crossings.
    static void NumberLocally(StrokeList& list);
    // Adds a numbered list to the table, in order after every edge before it (pieces that do
    // not fit are queued one by one as pending edges).
    void QueueStrokeList(StrokeList& list);
    // A list of the pool's order: the prepared input runs, then the outline lists.
    StrokeList& PoolList(int list, int preparedRuns)
    {
        return list < preparedRuns ? m_fillLists[list] : m_strokeLists[list - preparedRuns];
    }
    // Steps the pieces of every queued stroke and input fill list (on this thread) / of one list.
    void StepQueuedLists();
    void StepStrokeList(StrokeList& list);
    // A list stepped: empty again, what it holds kept where it noted outline groups for the next pass.
    void DoneWithList(StrokeList& list);
    // Steps the list's pieces [begin, end) (each writes only its own crossings).
    void StepListPieces(const StrokeList& list, size_t begin, size_t end);
    bool ClipWide(const KVRasterEdgeWide& edge, KVRasterFillStyle* line, int depth);
    bool ClipWideLine(const KVRasterEdgeWide& edge, KVRasterFillStyle* line, bool fillOnly);

    // The scanline walk of one sub-row (its crossings in x order) into the context's span list.
    void ProcessSubRowCrossings(KVRasterSpanContext& context, KVRasterActiveEdge* row, int rowCount, int slot,
                                bool hitTest, int32_t lastColumn);
    // The walks of one pixel row's sub-rows [first, last] (row starting at rowStart), each over
    // the cursor's edges: ProcessSubRowCrossings for each, with what the row's sub-rows share
    // worked out once.
    void WalkSubRows(KVRasterSpanContext& context, int rowStart, int first, int last, int32_t lastColumn);
    void WalkSubRow(KVRasterSpanContext& context, KVRasterActiveEdge* row, int rowCount, int slot, bool hitTest,
                    int32_t lastColumn, int32_t foldBelow, int32_t foldedSx);
    // The walk over remembered states (drawing, not hit tests).
    void WalkStates(KVRasterSpanContext& context, KVRasterActiveEdge* row, size_t count, int slot, int32_t lastColumn,
                    int32_t foldBelow, int32_t foldedSx);
    // The walk over the live active list (hit tests, and passes that gave up on states); kept
    // out of line, so the walk over states sets up only what it uses.
    [[gnu::noinline]] void WalkLive(KVRasterSpanContext& context, KVRasterActiveEdge* row, int rowCount, int slot,
                                    bool hitTest, int32_t lastColumn, int32_t foldBelow, int32_t foldedSx);
    bool IsClipVisible(const KVRasterFillStyle* style, const KVRasterSpanContext& context) const;
    // One style's toggle by a crossing of `kind` (changed: the active list changed).
    static void ToggleStyle(KVRasterSpanContext& context, KVRasterFillStyle* style, int32_t slot,
                            const KVRasterCrossingKind& kind, bool& changed);
    // The visible styles of the context's active list, topmost first (hit tests: all of them).
    void BuildVisibleSet(KVRasterSpanContext& context, KVRasterStyleSet& set, bool hitTest) const;
    // A step the edge did not take last time: looked up or worked out, and kept with the edge.
    // Mostly found among the steps kept in the state's record, which needs no saved registers;
    // the step table is TakeTableStep's, a step not known yet TakeNewStep's.
    [[gnu::noinline]] void TakeStep(KVRasterSpanContext& context, KVRasterActiveEdge& edge, uint32_t state);
    [[gnu::noinline]] void TakeTableStep(KVRasterSpanContext& context, KVRasterActiveEdge& edge, uint32_t state,
                                         uint32_t kindIndex);
    [[gnu::noinline]] void TakeNewStep(KVRasterSpanContext& context, KVRasterActiveEdge& edge, uint32_t state,
                                       uint32_t kindIndex);
    // The visible set of a walk state (drawing, not hit tests); returns how many of the state's
    // first entries decided it (KVRasterWalkStates::kNone: any may).
    uint32_t BuildStateSet(KVRasterSpanContext& context, uint32_t state, KVRasterStyleSet& set) const;
    // The walk state a crossing of `kind` leads to from `state`, worked out (with its set).
    uint32_t StepState(KVRasterSpanContext& context, uint32_t state, const KVRasterCrossingKind& kind) const;
    void ResolveSpanRow(KVRasterSpanContext& context, int32_t x0, int32_t x1, int row, KVRasterRowSink& sink);
    void PrepareHitTest(KVRasterSpanContext& context);
    // Hit tests walk in a context of their own, which leaves the workers' kept states alone.
    KVRasterSpanContext& GetHitContext();
    // Once the pass's edges are indexed (its kinds and styles all numbered): whether the
    // workers' kept states still hold for it.
    void UpdatePassKey();
    KVRasterStyleSet* FindHitSet(KVRasterSpanContext& context);

    uint32_t m_factor = 4;
    int m_shift = 2;
    int m_mask = 3;
    KVRect m_clip = KVRect(0, 0, 3, 3);
    KVRasterRecordList m_records;
    int32_t m_height = 1;
    int32_t m_width = 1;
    uint32_t m_layer = 0;
    KVRasterCrossingTable m_crossings;
    std::vector<PendingEdge> m_pending;
    // Pending edges before this one are queued; the rest wait, at most kWaitingBatch of them.
    size_t m_queuedPending = 0;
    static constexpr size_t kWaitingBatch = 64;
    OpenEdge m_openEdge;
    // The kind the table gave last (a table index for equal kinds that follow).
    KVRasterCrossingKind m_lastKind;
    uint32_t m_lastKindIndex = 0;
    bool m_lastKindValid = false;
    std::vector<KVRasterStrokeSegment> m_strokes;
    // The stroked curves waiting whole in m_strokes, in order.
    struct WholeStroke {
        uint32_t index;
        bool split;
        uint8_t depth;
    };
    std::vector<WholeStroke> m_wholeStrokes;
    // First stroked segment of each worker's share of a parallel outline (and the end).
    std::vector<size_t> m_strokeShares;
    std::unique_ptr<KVRasterStrokeOutliner> m_outliners[kRasterMaxWorkers];
    StrokeList m_strokeLists[kRasterMaxWorkers];
    // The outlines of the last pass's groups, each taken by an equal group of this pass.
    KVRasterOutlineStore m_keptOutlines;
    // The first item of each worker's run in a parallel step (and the end after the last): the
    // pending edges, then the pieces of each queued list in `m_insertLists`, counted on from them.
    std::vector<size_t> m_shares;
    struct InsertList {
        StrokeList* list;
        size_t first;   // the item number of its first piece
    };
    std::vector<InsertList> m_insertLists;
    // The first pending edge of each run stepped beside the preparing (and the end).
    std::vector<size_t> m_buildRuns;
    // Input fill pieces not yet prepared (only while the pool has workers), the first of each run
    // the workers prepare (and the end), and each run's prepared pieces.
    std::vector<DeferredFill> m_deferred;
    // Pieces and stroked segments the workers take in shares when the pass is resolved, at least
    // (waking the workers costs more for fewer, which the drawing thread prepares or outlines);
    // reaching them calls the workers ahead of the resolve.
    static constexpr size_t kParallelPrepareMinimum = 256;
    static constexpr size_t kParallelStrokeMinimum = 256;
    // What a whole fill curve counts as among them (a curve is mostly split into several).
    static constexpr int64_t kWholeCurveWeight = 8;
    bool m_deferFills = false;
    // The waiting items' weight (a whole curve counts as several pieces).
    int64_t m_deferredWeight = 0;
    std::vector<size_t> m_deferredShares;
    StrokeList m_fillLists[kRasterMaxWorkers];
    std::unique_ptr<KVMemoryDIB> m_output;
    std::unique_ptr<KVRenderBitmap> m_surface64;
    uint8_t m_renderTo64 = 0;
    int64_t m_clipLeft16 = 0;
    int64_t m_clipTop16 = 0;
    int64_t m_clipRight16 = 0;
    int64_t m_clipBottom16 = 0;
    uint8_t m_minimumStroke = 1;
    uint32_t m_passCount = 0;
    std::vector<int32_t> m_rowFirst;
    std::vector<int32_t> m_rowLast;
    // Estimated work per pixel row of the last parallel resolve (kept for its storage).
    std::vector<int64_t> m_rowWork;
    KVRasterStylePool m_stylePool;
    struct AlignedFree {
        void operator()(void* p) const;
    };
    std::unique_ptr<KVSpanPixel, AlignedFree> m_rowBuffers[kRasterMaxWorkers];
    int32_t m_rowBufferWidth[kRasterMaxWorkers] = {};

    KVRasterPassKey m_passKey;
    std::unique_ptr<KVRasterSpanContext> m_hitContext;

    KVRasterFillStyle m_background;
    KVRasterWorkerPool* m_pool = nullptr;
    std::unique_ptr<KVRasterWorkerPool> m_inlinePool;
};
