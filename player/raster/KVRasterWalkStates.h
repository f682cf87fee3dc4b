// The states a worker's sub-row walks pass through (active styles with their toggle counters),
// each with its visible set, and the remembered step from a state over a crossing kind.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct KVRasterCrossingKind;
struct KVRasterStyleSet;

class KVRasterWalkStates {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // State 0 is the empty state every walk starts from.
    static constexpr uint32_t kEmpty = 0;
    // Past these the states are dropped between pixel rows, and the rest of the row walks the
    // live active list (each entry 8 bytes).
    static constexpr size_t kMaxStates = size_t(1) << 15;
    static constexpr size_t kMaxEntries = size_t(1) << 18;
    // Largest tables kept (not shrunk) from one resolve to the next: 1 MB of steps, a quarter
    // of that of state ids.
    static constexpr size_t kKeptSteps = size_t(1) << 16;
    static constexpr size_t kKeptIndex = size_t(1) << 16;

    // Style numbers a state can hold: a pass with more styles walks the live active list.
    static constexpr int32_t kMaxStyles = int32_t(1) << 24;
    // An active style of a state, in the active list's order (largest key first, negative keys
    // last; a style activated later lies above earlier ones of its key): its key as the crossing
    // table gives it, its number in the pass (low 24 bits of `tag`) and its 8-bit winding count
    // (top 8 bits). No padding, so that entries compare as bytes.
    struct Entry {
        int32_t key;
        uint32_t tag;
        int32_t Slot() const { return static_cast<int32_t>(tag & 0xFFFFFFu); }
        int8_t Counter() const { return static_cast<int8_t>(tag >> 24); }
        static uint32_t Tag(int32_t slot, int8_t counter)
        {
            return static_cast<uint32_t>(slot) | uint32_t(static_cast<uint8_t>(counter)) << 24;
        }
    };

    KVRasterWalkStates();
    // Only the empty state is left, its set unknown.
    void Clear();
    size_t GetStepCapacity() const { return m_steps.size(); }
    // The size the step table would have grown to for the steps it holds (its capacity may be
    // larger, kept from an earlier resolve).
    size_t GetStepLoad() const { return 2 * (m_stepCount + 1); }
    // States made since the last clear, the empty one included (a step that adds one raises it).
    size_t GetStateCount() const { return m_stateCount; }
    bool IsFull() const { return m_stateCount > kMaxStates || m_entryCount > kMaxEntries; }
    // Whether the states may be kept for the next resolve as they are: not full, and no table
    // larger than Clear would leave it.
    bool IsKeepable() const { return !IsFull() && m_steps.size() <= kKeptSteps && m_index.size() <= kKeptIndex; }

    // The state a step over `kind` leads to, kNone when not known yet.
    uint32_t Next(uint32_t state, uint32_t kind) const
    {
        const uint32_t kept = NextKept(state, kind);
        return kept != kNone || m_states[state].steps <= kInlineSteps ? kept : NextInTable(state, kind);
    }
    // Next among the steps kept in the state's record only (kNone: not there, or in the table).
    uint32_t NextKept(uint32_t state, uint32_t kind) const
    {
        // Walks that go on from a state they just made would otherwise look in the table for
        // nothing, mostly missing the caches.
        const State& from = m_states[state];
        const uint32_t inlined = std::min(from.steps, kInlineSteps);
        for (uint32_t i = 0; i < inlined; ++i) {
            if (from.stepKind[i] == kind) {
                // A kept step always leads to a state: callers need not test what they found.
                const uint32_t next = from.stepNext[i];
                if (next == kNone)
                    __builtin_unreachable();
                return next;
            }
        }
        return kNone;
    }
    // Whether the state has steps in the step table (beyond those NextKept looks at).
    bool HasTableSteps(uint32_t state) const { return m_states[state].steps > kInlineSteps; }
    // Next in the step table, inlined where KVRasterWalkStatesEdit.h is included.
    inline uint32_t FindInTable(uint32_t state, uint32_t kind) const;
    // SetNext for a state that has no steps yet (one just made).
    void SetFirstNext(uint32_t state, uint32_t kind, uint32_t next)
    {
        State& from = m_states[state];
        from.stepKind[0] = kind;
        from.stepNext[0] = next;
        from.steps = 1;
        ++m_stepCount;
    }
    void SetNext(uint32_t state, uint32_t kind, uint32_t next)
    {
        // New states take their first steps; a state's step is only set when Next found none.
        State& from = m_states[state];
        if (from.steps < kInlineSteps) {
            from.stepKind[from.steps] = kind;
            from.stepNext[from.steps] = next;
            ++from.steps;
            // Counted with the table's steps: the walk's choice of mode reads the count.
            ++m_stepCount;
            return;
        }
        SetNextInTable(state, kind, next);
    }

    const Entry* Entries(uint32_t state) const { return m_entries.get() + m_states[state].first; }
    uint32_t Size(uint32_t state) const { return m_states[state].size; }
    KVRasterStyleSet* SetOf(uint32_t state) const { return m_states[state].set; }
    // The visible set of a state, and how many of its first entries decided it (kNone: any
    // entry may, as where a clip chain reads counters further down).
    void SetSet(uint32_t state, KVRasterStyleSet* set, uint32_t depth = kNone)
    {
        m_states[state].set = set;
        m_states[state].depth = depth;
    }

    // The visible set of a state whose first entry is style `slot` and hides all below it, kept
    // once made (null until then): a new state's set is mostly that.
    KVRasterStyleSet* GetTopSet(int32_t slot) const
    {
        const size_t i = static_cast<size_t>(slot);
        return i < m_topSets.size() && m_topSets[i].stamp == m_topStamp ? m_topSets[i].set : nullptr;
    }
    void SetTopSet(int32_t slot, KVRasterStyleSet* set);

    // The state after a crossing of `kind` from `state` (found, or added without a set when its
    // active styles differ from `state`'s where they decide its set; else with `state`'s set).
    // `keys` holds the key of each style number.
    uint32_t Toggle(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys);
    // The same, inlined where KVRasterWalkStatesEdit.h is included (the walk's own step).
    inline uint32_t ToggleInlined(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys);

private:
    static constexpr uint32_t kInlineSteps = 4;
    // One cache line each.
    struct alignas(64) State {
        uint32_t first;
        uint32_t size;
        uint64_t hash;
        KVRasterStyleSet* set;
        // Only the first `depth` entries decide the set (kNone: any may).
        uint32_t depth;
        // Steps remembered from this state (a state made since has none to look up); the first
        // kInlineSteps are kept here, beside what a walk reads of the state anyway, the rest in
        // the step table.
        uint32_t steps;
        uint32_t stepKind[kInlineSteps];
        uint32_t stepNext[kInlineSteps];
    };
    // A state's hash is the sum of its entries' hashes, so a step changes it by one entry's.
    static inline uint64_t EntryHash(uint32_t tag);
    // One style's toggle on a list of entries, worked out without changing it.
    struct Edit {
        enum Op : uint8_t { kKeep, kInsert, kErase, kCounter };
        Op op;
        uint32_t at;
        Entry entry;
    };
    static inline Edit PlanToggle(const Entry* e, uint32_t size, uint64_t& hash, int32_t slot, int32_t key,
                                  const KVRasterCrossingKind& kind);
    static inline uint32_t EditedSize(uint32_t size, const Edit& edit);
    // True when `c` (EditedSize entries) is the list `e` with the edit made.
    static inline bool IsEdited(const Entry* c, const Entry* e, uint32_t size, const Edit& edit);
    static inline void ApplyEdit(Entry* out, const Entry* e, uint32_t size, const Edit& edit);
    template <int blocks>
    static inline void ApplyEditShort(Entry* out, const Entry* e, const Edit& edit);
    uint32_t NextInTable(uint32_t state, uint32_t kind) const;
    void SetNextInTable(uint32_t state, uint32_t kind, uint32_t next);
    // Toggle of a kind with two styles.
    uint32_t ToggleTwo(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys);
    // The state a step from `state` leads to: `base` (`size` entries) with `edit` made, whose
    // hash is `hash`; found among the states, or added. `touched`: the first entry an earlier
    // edit of the same step brought in or took out (kNone: none).
    inline uint32_t FindOrAdd(uint32_t state, const Entry* base, uint32_t size, uint64_t hash, const Edit& edit,
                              uint32_t touched);
    // The edited list written at the store's end as a new state, indexed at `slot`.
    inline uint32_t AddState(uint32_t state, uint32_t newSize, uint64_t hash, uint32_t touched, size_t slot);
    // FindOrAdd of a list under 2 * blocks entries.
    template <int blocks>
    inline uint32_t FindOrAddShort(uint32_t state, const Entry* base, uint64_t hash, const Edit& edit, uint32_t newSize,
                                   uint32_t touched);
    // Room for n more entries in the store.
    void Reserve(size_t n);
    void Index(uint32_t id);
    void GrowIndex();
    void GrowStates();
    // Only the empty state, its set unknown.
    void ResetStates();
    void GrowSteps();

    // Every state by id (grown without clearing: a new state's record is written in full but
    // for the step slots, read only once taken).
    std::unique_ptr<State[]> m_states;
    size_t m_stateCount = 0;
    size_t m_stateCapacity = 0;
    // Every state's entries, one after another (grown without clearing: only the entries
    // written are read).
    std::unique_ptr<Entry[]> m_entries;
    size_t m_entryCount = 0;
    size_t m_entryCapacity = 0;
    // The list after the first of a crossing's two styles is toggled.
    std::vector<Entry> m_scratch;
    // Open-addressed state ids by hash (kNone: empty).
    std::vector<uint32_t> m_index;
    // Its size less one, kept beside it: every step reads it.
    size_t m_indexMask = 0;
    // Open-addressed steps: key (state << 32 | kind), value the next state; entries of earlier
    // resolves carry an older stamp (0: never used).
    struct Step {
        uint64_t key = 0;
        uint32_t next = 0;
        uint32_t stamp = 0;
    };
    std::vector<Step> m_steps;
    uint32_t m_stepStamp = 1;
    // GetTopSet's sets by style number; those of earlier resolves carry an older stamp.
    struct TopSet {
        uint32_t stamp = 0;
        KVRasterStyleSet* set = nullptr;
    };
    std::vector<TopSet> m_topSets;
    uint32_t m_topStamp = 1;
    // Steps remembered (in the states and in the table), and those in the table.
    size_t m_stepCount = 0;
    size_t m_tableCount = 0;
};
