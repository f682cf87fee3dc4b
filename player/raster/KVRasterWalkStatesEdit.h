// The inline parts of a walk state's step: the search for a style's place, the edit of the
// entries and the lookup or addition of the edited list. Only the step's own callers include it
// (the walk takes its steps here without a call per part).
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdge.h"
#include "player/raster/KVRasterWalkStates.h"

namespace kvwalkstates {
inline size_t Mix(uint64_t v, size_t capacity)
{
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

// The first entry whose key is at most `key` (keys fall, negative ones last). Without branches
// on the keys: where a style lies in the stack follows no pattern a branch could learn. The
// halves are powers of two after the first step, so each round is a shift, a compare and a move.
#if defined(__SSE2__)
// Entries the search and the short copies may read or write past a list's end (the search
// leaves their keys out, later lists overwrite what a copy left): the store and the scratch list
// keep this many more.
inline constexpr uint32_t kReadPast = 8;

[[gnu::always_inline]] inline uint32_t FirstAtMost(const KVRasterWalkStates::Entry* entries, uint32_t n, int32_t key)
{
    // Halved down to four entries, whose keys are compared at once: the lists are mostly that
    // short, and a longer one saves its last two rounds.
    uint32_t len = n;
    const KVRasterWalkStates::Entry* p = entries;
    if (n > 4) {
        // The answer lies in [p, p + len].
        len = std::bit_floor(n);
        if (len != n)
            p = entries[len].key > key ? entries + (n - len) : entries;
        while (len > 4) {
            len >>= 1;
            p = p[len].key > key ? p + len : p;
        }
    }
    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(p));
    const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(p + 2));
    const __m128i keys = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const auto above = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(keys, _mm_set1_epi32(key)))));
    // The keys above come first; those past the window's end are not looked at.
    return static_cast<uint32_t>(p - entries) + static_cast<uint32_t>(std::countr_zero(~above | (1u << len)));
}

// Copies `blocks` (2 or 4) pairs of entries, all read before any is written (in registers: an
// array of them would go through the stack).
template <int blocks>
[[gnu::always_inline]] inline void CopyBlocks(KVRasterWalkStates::Entry* out, const KVRasterWalkStates::Entry* e)
{
    static_assert(blocks == 2 || blocks == 4);
    const auto* from = reinterpret_cast<const __m128i*>(e);
    auto* to = reinterpret_cast<__m128i*>(out);
    const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
    if constexpr (blocks == 4) {
        const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
        _mm_storeu_si128(to + 2, c);
        _mm_storeu_si128(to + 3, d);
    }
    _mm_storeu_si128(to, a);
    _mm_storeu_si128(to + 1, b);
}
#else
inline constexpr uint32_t kReadPast = 0;

[[gnu::always_inline]] inline uint32_t FirstAtMost(const KVRasterWalkStates::Entry* entries, uint32_t n, int32_t key)
{
    if (n == 0)
        return 0;
    // The answer lies in [p, p + len].
    uint32_t len = std::bit_floor(n);
    const KVRasterWalkStates::Entry* p = entries;
    if (len != n)
        p = entries[len].key > key ? entries + (n - len) : entries;
    while (len > 1) {
        len >>= 1;
        p = p[len].key > key ? p + len : p;
    }
    return static_cast<uint32_t>(p - entries) + (p->key > key ? 1u : 0u);
}
#endif
} // namespace kvwalkstates

inline uint64_t KVRasterWalkStates::EntryHash(uint32_t tag)
{
    // One multiply and a fold: enough that sums of different lists seldom meet, which is all
    // the index needs (a state found is compared in full).
    const uint64_t h = uint64_t(tag) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

[[gnu::always_inline]] inline KVRasterWalkStates::Edit
KVRasterWalkStates::PlanToggle(const Entry* e, uint32_t size, uint64_t& hash, int32_t slot, int32_t key,
                               const KVRasterCrossingKind& kind)
{
    // Where the style is (negative keys are not ordered among themselves: searched from the
    // first of them), or where it goes when it is not active.
    uint32_t at = kvwalkstates::FirstAtMost(e, size, key < 0 ? -1 : key);
    const uint32_t insertAt = key < 0 ? size : at;
    bool found = at < size && e[at].Slot() == slot;
    // Mostly the style is there or its key is not: the entries of its key (or all negative ones)
    // are only searched on where the first one is another style of it.
    if (!found && at < size && (key < 0 || e[at].key == key)) [[unlikely]] {
        do
            ++at;
        while (at < size && e[at].Slot() != slot && (key < 0 || e[at].key == key));
        found = at < size && e[at].Slot() == slot;
    }
    const int8_t old = found ? e[at].Counter() : 0;
    int8_t counter;
    if (kind.flags & KVRasterEdge::kFlagNonZero)
        counter = static_cast<int8_t>(old + kind.direction);
    else
        counter = old == 0 ? 1 : 0;
    const uint32_t tag = Entry::Tag(slot, counter);
    if (old == 0 && counter != 0) {
        hash += EntryHash(tag);
        return {Edit::kInsert, insertAt, {key, tag}};
    }
    if (old != 0 && counter == 0) {
        hash -= EntryHash(e[at].tag);
        return {Edit::kErase, at, {}};
    }
    if (old != counter) {
        hash += EntryHash(tag) - EntryHash(e[at].tag);
        return {Edit::kCounter, at, {key, tag}};
    }
    return {Edit::kKeep, 0, {}};
}

inline uint32_t KVRasterWalkStates::EditedSize(uint32_t size, const Edit& edit)
{
    return edit.op == Edit::kInsert ? size + 1 : (edit.op == Edit::kErase ? size - 1 : size);
}

[[gnu::always_inline]] inline bool KVRasterWalkStates::IsEdited(const Entry* c, const Entry* e, uint32_t size, const Edit& edit)
{
    constexpr size_t z = sizeof(Entry);
    const uint32_t at = edit.at;
    switch (edit.op) {
    case Edit::kInsert:
        return std::memcmp(c, e, at * z) == 0 && std::memcmp(c + at, &edit.entry, z) == 0 &&
               std::memcmp(c + at + 1, e + at, (size - at) * z) == 0;
    case Edit::kErase:
        return std::memcmp(c, e, at * z) == 0 && std::memcmp(c + at, e + at + 1, (size - at - 1) * z) == 0;
    case Edit::kCounter:
        return std::memcmp(c, e, at * z) == 0 && std::memcmp(c + at, &edit.entry, z) == 0 &&
               std::memcmp(c + at + 1, e + at + 1, (size - at - 1) * z) == 0;
    case Edit::kKeep:
        break;
    }
    return std::memcmp(c, e, size * z) == 0;
}

#if defined(__SSE2__)
// A list of at most 2 * blocks entries edited in whole blocks: each part may write up to
// 2 * blocks entries past its end and read as many past e's (e's list ends before out), so the
// parts are written from the first on, the edited entry after the part before it.
template <int blocks>
[[gnu::always_inline]] inline void KVRasterWalkStates::ApplyEditShort(Entry* out, const Entry* e, const Edit& edit)
{
    using kvwalkstates::CopyBlocks;
    const uint32_t at = edit.at;
    switch (edit.op) {
    case Edit::kInsert:
        CopyBlocks<blocks>(out, e);
        out[at] = edit.entry;
        CopyBlocks<blocks>(out + at + 1, e + at);
        return;
    case Edit::kErase:
        CopyBlocks<blocks>(out, e);
        CopyBlocks<blocks>(out + at, e + at + 1);
        return;
    case Edit::kCounter:
        CopyBlocks<blocks>(out, e);
        out[at] = edit.entry;
        return;
    case Edit::kKeep:
        break;
    }
    CopyBlocks<blocks>(out, e);
}
#endif

[[gnu::always_inline]] inline void KVRasterWalkStates::ApplyEdit(Entry* out, const Entry* e, uint32_t size, const Edit& edit)
{
#if defined(__SSE2__)
    // Most lists are short: copied without calls.
    if (size <= 4) {
        ApplyEditShort<2>(out, e, edit);
        return;
    }
    if (size <= 8) {
        ApplyEditShort<4>(out, e, edit);
        return;
    }
#endif
    constexpr size_t z = sizeof(Entry);
    const uint32_t at = edit.at;
    switch (edit.op) {
    case Edit::kInsert:
        std::memcpy(out, e, at * z);
        out[at] = edit.entry;
        std::memcpy(out + at + 1, e + at, (size - at) * z);
        return;
    case Edit::kErase:
        std::memcpy(out, e, at * z);
        std::memcpy(out + at, e + at + 1, (size - at - 1) * z);
        return;
    case Edit::kCounter:
        std::memcpy(out, e, size * z);
        out[at] = edit.entry;
        return;
    case Edit::kKeep:
        break;
    }
    std::memcpy(out, e, size * z);
}

#if defined(__SSE2__)
// True when the first n (at most 2 * blocks) entries of two lists are equal; both are read
// 2 * blocks entries far.
template <int blocks>
[[gnu::always_inline]] inline bool SameShort(const KVRasterWalkStates::Entry* c, const KVRasterWalkStates::Entry* m, uint32_t n)
{
    const auto* p = reinterpret_cast<const __m128i*>(c);
    const auto* q = reinterpret_cast<const __m128i*>(m);
    // A bit per four bytes, two per entry.
    uint32_t equal = 0;
    for (int i = 0; i < blocks; ++i) {
        const __m128i eq = _mm_cmpeq_epi32(_mm_loadu_si128(p + i), _mm_loadu_si128(q + i));
        equal |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(eq))) << (4 * i);
    }
    const uint32_t need = (1u << (2 * n)) - 1;
    return (equal & need) == need;
}

template <int blocks>
[[gnu::always_inline]] inline uint32_t KVRasterWalkStates::FindOrAddShort(uint32_t state, const Entry* base, uint64_t hash,
                                                                         const Edit& edit, uint32_t newSize, uint32_t touched)
{
    // Short lists are edited into place first and compared whole, without calls: most steps
    // of the small shapes find a state made before.
    Entry* const made = m_entries.get() + m_entryCount;
    ApplyEditShort<blocks>(made, base, edit);
    const size_t mask = m_indexMask;
    size_t slot = kvwalkstates::Mix(hash, mask + 1);
    for (;; slot = (slot + 1) & mask) {
        const uint32_t id = m_index[slot];
        if (id == kNone)
            break;
        const State& s = m_states[id];
        if (s.hash == hash && s.size == newSize && SameShort<blocks>(m_entries.get() + s.first, made, newSize))
            return id;
    }
    return AddState(state, newSize, hash, touched, slot);
}
#endif

[[gnu::always_inline]] inline uint32_t KVRasterWalkStates::FindOrAdd(uint32_t state, const Entry* base, uint32_t size,
                                                                    uint64_t hash, const Edit& edit, uint32_t touched)
{
    if (edit.op == Edit::kInsert || edit.op == Edit::kErase)
        touched = std::min(touched, edit.at);
    const uint32_t newSize = EditedSize(size, edit);
#if defined(__SSE2__)
    if (size < 4)
        return FindOrAddShort<2>(state, base, hash, edit, newSize, touched);
    if (size < 8)
        return FindOrAddShort<4>(state, base, hash, edit, newSize, touched);
#endif
    // The result is looked for among the states by comparing with the edited list in place,
    // and only written out when it is new.
    const size_t mask = m_indexMask;
    // The probe ends on the empty slot a new state takes (unless the index grows first).
    size_t slot = kvwalkstates::Mix(hash, mask + 1);
    for (;; slot = (slot + 1) & mask) {
        const uint32_t id = m_index[slot];
        if (id == kNone)
            break;
        const State& s = m_states[id];
        if (s.hash == hash && s.size == newSize && IsEdited(m_entries.get() + s.first, base, size, edit))
            return id;
    }
    ApplyEdit(m_entries.get() + m_entryCount, base, size, edit);
    return AddState(state, newSize, hash, touched, slot);
}

[[gnu::always_inline]] inline uint32_t KVRasterWalkStates::AddState(uint32_t state, uint32_t newSize, uint64_t hash,
                                                                   uint32_t touched, size_t slot)
{
    const State& fromState = m_states[state];
    KVRasterStyleSet* const fromSet = fromState.set;
    const uint32_t fromDepth = fromState.depth;
    const size_t first = m_entryCount;
    m_entryCount = first + newSize;
    const size_t count = m_stateCount;
    const uint32_t id = static_cast<uint32_t>(count);
    // Counters change even where the active list does not (non-zero windings), and they are
    // part of the state; its visible set is then the same, as it is where only entries below
    // those that decided `state`'s set came or went. (kNone is the largest value: a depth of kNone
    // passes only an untouched list.)
    const bool same = fromSet && touched >= fromDepth;
    // Written field by field in place: a record built on the stack and copied would be read
    // back in halves just after it was stored in smaller parts, which stalls.
    if (count == m_stateCapacity) [[unlikely]]
        GrowStates();
    m_stateCount = count + 1;
    State& made = m_states[count];
    made.first = static_cast<uint32_t>(first);
    made.size = newSize;
    made.hash = hash;
    made.set = same ? fromSet : nullptr;
    made.depth = same ? fromDepth : kNone;
    made.steps = 0;
    if ((count + 1) * 2 > m_indexMask + 1)
        GrowIndex();
    else
        m_index[slot] = id;
    return id;
}

inline uint32_t KVRasterWalkStates::FindInTable(uint32_t state, uint32_t kind) const
{
    const uint64_t key = (static_cast<uint64_t>(state) << 32) | kind;
    const size_t mask = m_steps.size() - 1;
    for (size_t i = kvwalkstates::Mix(key, m_steps.size());; i = (i + 1) & mask) {
        const Step& s = m_steps[i];
        if (s.stamp != m_stepStamp)
            return kNone;
        if (s.key == key)
            return s.next;
    }
}

[[gnu::always_inline]] inline uint32_t KVRasterWalkStates::ToggleInlined(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys)
{
    // The step is worked out as one edit of `state`'s entries (a kind with two styles edits a
    // copy with the first one toggled already).
    if (kind.fillA && kind.fillB) [[unlikely]]
        return ToggleTwo(state, kind, keys);
    if (!kind.fillA && !kind.fillB) [[unlikely]]
        return state;
    const int32_t slot = kind.fillA ? kind.slotA : kind.slotB;
    const uint32_t size = m_states[state].size;
    if (m_entryCount + size + 1 > m_entryCapacity) [[unlikely]]
        Reserve(size + 1);
    const State& from = m_states[state];
    const Entry* base = m_entries.get() + from.first;
    uint64_t hash = from.hash;
    const Edit edit = PlanToggle(base, size, hash, slot, keys[slot], kind);
    return FindOrAdd(state, base, size, hash, edit, kNone);
}
