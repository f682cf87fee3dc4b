// The scanline state of one resolve worker: the current pixel row's set changes per sub-row, the
// style sets they point to, the active style list of the sub-row being walked, and the run buffers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/pixels/KVSpanPixel.h"
#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdgeCursor.h"
#include "player/raster/KVRasterFillStyle.h"
#include "player/raster/KVRasterWalkStates.h"

// The styles visible at a sample, topmost first.
struct KVRasterStyleSet {
    static constexpr int kMaxStyles = 20;
    static constexpr uint16_t kFlagPerPixel = 0x0001;
    static constexpr uint16_t kFlagComputed = 0x0002;

    // Flags and the packed colour come first, in the cache line the resolve reads.
    int count = 0;
    uint16_t flags = 0;
    // Once computed: the colour's four lanes in one word (lane k in bits 16k..16k+15) when it is
    // the same at every pixel and each lane is below 4096, so that up to 16 weighted colours sum
    // in one word without a carry between lanes; kNoPacked otherwise.
    static constexpr uint64_t kNoPacked = ~uint64_t(0);
    uint64_t packed = kNoPacked;
    uintptr_t identitySum = 0;
    KVRasterFillStyle* styles[kMaxStyles] = {};
    uint16_t color[4] = {0, 0, 0, 0};

    // Past the limit the last place takes each further style: the set keeps the bottom one.
    void Add(KVRasterFillStyle* style)
    {
        if (count < kMaxStyles)
            styles[count++] = style;
        else
            styles[kMaxStyles - 1] = style;
        identitySum += reinterpret_cast<uintptr_t>(style);
    }

    // Same styles in the same order. The sum decides most cases at once; the styles are compared
    // only when it matches, since different sets can have equal address sums.
    bool IsSame(const KVRasterStyleSet& other) const
    {
        if (this == &other)
            return true;
        if (count != other.count || identitySum != other.identitySum)
            return false;
        for (int i = 0; i < count; ++i)
            if (styles[i] != other.styles[i])
                return false;
        return true;
    }
};

// Where a sub-row's visible set changes: from sub-pixel column sx on, the samples show `set`.
struct KVRasterSetChange {
    int32_t sx;
    KVRasterStyleSet* set;
};

class KVRasterSpanContext {
public:
    // Sub-rows of a pixel row at the largest factor.
    static constexpr int kMaxSubRows = 4;
    static constexpr int kSetBlockSize = 256;
    // Sets kept across the rows of one resolve (about 200 bytes each).
    static constexpr int kMaxKeptSets = 16384;

    explicit KVRasterSpanContext(int workerIndex = 0);
    KVRasterSpanContext(const KVRasterSpanContext&) = delete;
    KVRasterSpanContext& operator=(const KVRasterSpanContext&) = delete;

    // The sample grid's shift for a supersampling factor: 1 and 2 as asked, any other as 4.
    static int ShiftForFactor(int factor) { return factor == 1 ? 0 : (factor == 2 ? 1 : 2); }
    void SetFactor(int factor);
    int GetFactor() const { return m_factor; }
    int GetShift() const { return m_shift; }
    int GetMask() const { return m_mask; }
    int GetSamples() const { return m_samples; }
    int GetAverageShift() const { return m_averageShift; }
    int GetWorkerIndex() const { return m_workerIndex; }

    // Grows the two run buffers to hold n pixels (plus room for a kernel's extra read).
    void ReserveRunBuffers(int n);
    int GetRunCapacity() const { return m_runCapacity; }
    KVSpanPixel* GetBufferA() const { return m_bufferA; }
    KVSpanPixel* GetBufferB() const { return m_bufferB; }

    void SetRowStart(int subRow) { m_rowStart = subRow; }
    int GetRowStart() const { return m_rowStart; }
    // The first pixel column the current row resolves (sets left of it are folded into one node).
    void SetFirstColumn(int32_t column) { m_firstColumn = column; }
    int32_t GetFirstColumn() const { return m_firstColumn; }
    // Empties the row's changes and every set; storage stays.
    void Clear();
    // Readies the context for a resolve: the walk states, sets and colours kept at the end of
    // the last one are taken on when `owner` is what they were kept for (the same rasterizer with
    // the same styles, kinds and mode), else dropped. A null owner keeps nothing.
    void BeginResolve(const std::shared_ptr<const void>& owner);
    // Ends a resolve: what `owner`'s next resolve can take on is kept, within bounds; the rest
    // (and everything, for a null owner) is dropped.
    void EndResolve(const std::shared_ptr<const void>& owner);
    // Empties the row's changes. The sets (and their colours) stay for the next rows of the same
    // resolve, as does the last walk, unless more than kMaxKeptSets have been made.
    void ClearRow();
    // ClearRow's drop of the sets within a resolve: their last colours are kept first. Out of
    // line, so that the usual row end stays as short as before.
    [[gnu::noinline]] void DropSets();

    // Records that sub-row `slot` shows `set` from sub-pixel column sx on; changes of a sub-row
    // come in x order, and a later one at the same sx replaces an earlier one there.
    void AddChange(int slot, int32_t sx, KVRasterStyleSet* set)
    {
        KVRasterSetChange* out = BeginChanges(slot, 1);
        *out = {sx, set};
        m_changes[slot].end = out + 1;
    }
    // Room for n more changes of sub-row `slot`, written from the pointer returned on; EndChanges
    // takes the pointer past the last one written.
    KVRasterSetChange* BeginChanges(int slot, size_t n)
    {
        ChangeList& list = m_changes[slot];
        if (n > static_cast<size_t>(list.limit - list.end)) [[unlikely]]
            GrowChanges(list, n);
        return list.end;
    }
    void EndChanges(int slot, const KVRasterSetChange* end)
    {
        ChangeList& list = m_changes[slot];
        list.end = list.store.get() + (end - list.store.get());
    }
    std::span<const KVRasterSetChange> GetChanges(int slot) const
    {
        return {m_changes[slot].store.get(), m_changes[slot].end};
    }
    KVRasterStyleSet* NewStyleSet();
    // Gives back the set NewStyleSet made last, unused.
    void ReleaseLastSet(KVRasterStyleSet* set);
    // The kept set with the same styles as `set` when there is one, else `set` itself, now kept:
    // equal sets then share one object (and one computed colour) in every row of a resolve.
    KVRasterStyleSet* Intern(KVRasterStyleSet* set);

    // Colours of sets worked out earlier in the same resolve, kept by their styles: FindColor
    // copies one into `set` (false when none is kept), KeepColor keeps the set's colour.
    // ForgetColors starts a resolve, since styles change between passes. The interned sets hold
    // their colours until the sets are dropped within a resolve (ClearRow), so colours are only
    // kept then (KeepLastColors), not as each is worked out.
    bool FindColor(KVRasterStyleSet& set);
    // Works out the set's colour, flags and packed colour (a kept colour when there is one).
    void ComputeColor(KVRasterStyleSet& set);
    void KeepColor(const KVRasterStyleSet& set);
    void KeepLastColors();
    void ForgetColors();
    // Whether a set worked out since the sets were last dropped (Clear) has no packed colour.
    bool HasUnpackedSets() const { return m_unpackedSets; }

    // This worker's toggle counters of the current sub-row, one per style number of the pass
    // (KVRasterCrossingTable slots; 0 until touched). Kept here rather than in the shared style
    // records, so workers walking rows at the same time never write to the same cache line.
    // Every counter is 0 between walks: ClearActive zeroes those of the active styles, which are
    // exactly the non-zero ones.
    void ReserveCounters(int styles)
    {
        if (m_counters.size() < static_cast<size_t>(styles))
            m_counters.resize(static_cast<size_t>(styles), 0);
    }
    int8_t& Counter(int32_t slot) { return m_counters[static_cast<size_t>(slot)]; }
    int8_t CounterOf(int32_t slot) const { return slot < 0 ? 0 : m_counters[static_cast<size_t>(slot)]; }

    // An active style with its key and number.
    struct Active {
        KVRasterFillStyle* style;
        int32_t key;
        int32_t slot;
    };
    // Active styles of the sub-row, largest key first; negative keys at the end.
    void Activate(KVRasterFillStyle* style, int32_t slot);
    void Deactivate(int32_t slot, int32_t key);
    // Zeroes this worker's counter of every active style and empties the list.
    void ClearActive();
    const std::vector<Active>& GetActive() const { return m_active; }

    // The states walks went through in this resolve, and steps between them.
    KVRasterWalkStates& GetStates() { return m_states; }
    // Counts what a walk step taken out of line costs beyond a remembered one (the walk counts
    // each of its crossings as a remembered step once it is done, CountRemembered): a known one
    // (taken before, CountStep) is one lookup, which misses the caches once the step table
    // outgrows them; a new one (CountNewStep) also edits a copy of its state's active styles,
    // looked for among the states first. New states are mostly met again on later rows, so the live active list only
    // pays once the step table has outgrown the caches: then, once a window of steps costs more
    // than the same steps walked on the live list would (about 100 instructions each, by
    // measurement), the rest of the resolve walks that way (IsDirectWalk). A step kept with its
    // edge (remembered) costs next to nothing. The window's cost is only read while the table
    // is not cached, so a lookup is always counted at its uncached cost.
    void CountStep() { m_windowCost += kLookupCost; }
    void CountNewStep(uint32_t entries) { m_windowCost += kLookupCost + 300 + 20 * uint64_t(entries); }
    // After steps that made states: states past their bounds (very long active lists met once)
    // would grow without limit until the row ends, so the rest of the row's sub-rows walk the
    // live list. Only a sub-row's start reads it, so a run of new steps tests it once.
    void CheckStates()
    {
        if (m_states.IsFull())
            m_directWalk = true;
    }
    // The same as n remembered steps counted one by one.
    void CountRemembered(uint32_t n)
    {
        // Mostly well inside the window (every walk counts its crossings).
        if (n < kStepWindow - m_windowSteps) [[likely]] {
            m_windowCost += kRememberedCost * uint64_t(n);
            m_windowSteps += n;
            return;
        }
        while (n > 0) {
            const uint32_t take = std::min(n, kStepWindow - m_windowSteps);
            m_windowCost += kRememberedCost * uint64_t(take);
            m_windowSteps += take;
            n -= take;
            if (m_windowSteps == kStepWindow)
                EndStepWindow();
        }
    }
    bool IsDirectWalk() const { return m_directWalk; }
    bool IsStepTableCached() const { return m_states.GetStepLoad() <= kCachedSteps; }
    void EndStepWindow()
    {
        m_directWalk = m_directWalk || (!IsStepTableCached() && m_windowCost > 100 * uint64_t(kStepWindow));
        m_windowSteps = 0;
        m_windowCost = 0;
    }

    // The last sub-row walked on the live list: its crossings' kinds in x order and the set
    // recorded at each (null where none was). Usable while the sets live (until Clear).
    std::vector<uint32_t>& GetWalkedKeys() { return m_walked; }
    std::vector<KVRasterStyleSet*>& GetWalkOutcomes() { return m_outcomes; }
    bool HasReusableWalk() const { return m_walkReusable; }
    void SetReusableWalk(bool on) { m_walkReusable = on; }

    // This worker's edges of the sub-row being walked, in crossing order.
    KVRasterEdgeCursor& GetCursor() { return m_cursor; }

    // Scratch: the ranges of a row written into the row buffer (the rest went straight out).
    std::vector<std::pair<int32_t, int32_t>>& GetWrittenRanges() { return m_written; }

    // A pixel row's packed colour sums: per sample column (as many to a pixel as the factor), the
    // change in the sum of the row's samples in that column from the column before. Has room for
    // `columns` pixels at the largest factor, all zero between rows (the resolve zeroes what it
    // used). `marks` has a byte per pixel, 0x80 where the pixel's entries may be non-zero, in
    // whole blocks of 64, all clear between rows too.
    uint64_t* GetSampleSteps(size_t columns)
    {
        if (m_stepColumns < columns) {
            m_sampleSteps.assign(columns * kMaxSubRows, 0);
            m_marks.assign((columns + 63) / 64 * 64, 0);
            m_stepColumns = columns;
        }
        return m_sampleSteps.data();
    }
    uint8_t* GetMarks() { return m_marks.data(); }

private:
    int m_workerIndex = 0;
    int m_factor = 4;
    int m_shift = 2;
    int m_mask = 3;
    int m_samples = 16;
    int m_averageShift = 4;
    int m_rowStart = 0;
    int32_t m_firstColumn = 0;

    // A sub-row's changes are those of `store` before `end`; `limit` ends the room. Kept as
    // pointers: the resolve and the walk then read and set a list's end without arithmetic.
    struct ChangeList {
        std::unique_ptr<KVRasterSetChange[]> store;
        KVRasterSetChange* end = nullptr;
        KVRasterSetChange* limit = nullptr;
    };
    // Out of line: the usual list start then saves no registers.
    [[gnu::noinline]] static void GrowChanges(ChangeList& list, size_t n);
    ChangeList m_changes[kMaxSubRows];
    int m_setCount = 0;
    std::vector<std::unique_ptr<KVRasterStyleSet[]>> m_setBlocks;

    // Open-addressed table of the kept sets; entries of earlier resolves carry an older stamp.
    struct InternEntry {
        KVRasterStyleSet* set = nullptr;
        uint32_t stamp = 0;
    };
    static size_t InternSlot(const KVRasterStyleSet& set, size_t capacity);
    void GrowIntern();
    std::vector<InternEntry> m_intern;
    uint32_t m_internStamp = 1;
    size_t m_internCount = 0;

    // Open-addressed, replaced on collision; entries of earlier resolves carry an older stamp.
    static constexpr size_t kColorCacheSize = 512;
    struct ColorEntry {
        uint32_t stamp = 0;
        int count = 0;
        uintptr_t identitySum = 0;
        KVRasterFillStyle* styles[KVRasterStyleSet::kMaxStyles] = {};
        uint16_t color[4] = {0, 0, 0, 0};
        uint16_t flags = 0;
    };
    static size_t ColorSlot(const KVRasterStyleSet& set);
    void WorkOutColor(KVRasterStyleSet& set);
    std::unique_ptr<ColorEntry[]> m_colors;
    uint32_t m_colorStamp = 1;
    // Whether a colour was kept in this resolve (FindColor has nothing to find before).
    bool m_colorsKept = false;
    bool m_unpackedSets = false;

    // What a resolve leaves for the next one, dropped by Clear: the walk's own per-pass state
    // is reset, the states, sets and colours stay.
    void ResetPass();
    // The owner the kept states, sets and colours belong to. A weak reference keeps its control
    // block alive, so a later owner can never compare equal to it.
    std::weak_ptr<const void> m_keptFor;
    bool m_holdsKept = false;

    std::vector<int8_t> m_counters;
    std::vector<Active> m_active;
    std::vector<uint32_t> m_walked;
    KVRasterWalkStates m_states;
    static constexpr uint32_t kStepWindow = 1024;
    static constexpr uint64_t kRememberedCost = 5;
    static constexpr uint64_t kLookupCost = 150 - kRememberedCost;
    // Step tables up to this many entries (16 bytes each) stay in a core's own cache.
    static constexpr size_t kCachedSteps = size_t(1) << 15;
    uint32_t m_windowSteps = 0;
    uint64_t m_windowCost = 0;
    bool m_directWalk = false;
    KVRasterEdgeCursor m_cursor;
    std::vector<std::pair<int32_t, int32_t>> m_written;
    std::vector<uint64_t> m_sampleSteps;
    // Pixels the steps have room for (asked each row: one compare).
    size_t m_stepColumns = 0;
    std::vector<uint8_t> m_marks;
    std::vector<KVRasterStyleSet*> m_outcomes;
    bool m_walkReusable = false;

    struct AlignedFree {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, AlignedFree> m_runBuffers;
    KVSpanPixel* m_bufferA = nullptr;
    KVSpanPixel* m_bufferB = nullptr;
    int m_runCapacity = 0;
};
