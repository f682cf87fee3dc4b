// Walk states of one resolve worker: interned by their active styles and counters, with the
// steps between them remembered.
#include "player/raster/KVRasterWalkStates.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdge.h"
#include "player/raster/KVRasterFillStyle.h"

namespace {
constexpr uint64_t kEmptyHash = 0x84222325CBF29CE4ull;

size_t Mix(uint64_t v, size_t capacity)
{
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

// The first entry whose key is at most `key` (keys fall, negative ones last). Without branches
// on the keys: where a style lies in the stack follows no pattern a branch could learn. The
// halves are powers of two after the first step, so each round is a shift, a compare and a move.
#if defined(__SSE2__)
// Entries the search may read past a list's end, whose keys it leaves out: the store and the
// scratch list keep this many more.
constexpr uint32_t kReadPast = 3;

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
#else
constexpr uint32_t kReadPast = 0;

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
} // namespace

KVRasterWalkStates::KVRasterWalkStates()
{
    ResetStates();
    m_index.assign(1024, kNone);
    m_indexMask = m_index.size() - 1;
    m_index[Mix(kEmptyHash, m_index.size())] = kEmpty;
    m_steps.assign(4096, Step{});
}

void KVRasterWalkStates::Clear()
{
    // The sets go with the resolve whether or not any state was added.
    if (++m_topStamp == 0) {
        std::fill(m_topSets.begin(), m_topSets.end(), TopSet{});
        m_topStamp = 1;
    }
    // Nothing was added since the last clear (hit tests clear often and add nothing).
    if (m_stateCount == 1 && m_stepCount == 0 && !m_states[0].set)
        return;
    ResetStates();
    m_entryCount = 0;
    // Tables keep their size for the next resolve (frames of one scene need about as many
    // entries, and growing again rehashes every entry at each doubling); tables that grew very
    // large are made small again rather than wiped in full.
    if (m_index.empty() || m_index.size() > kKeptIndex)
        m_index.assign(1024, kNone);
    else
        std::fill(m_index.begin(), m_index.end(), kNone);
    m_indexMask = m_index.size() - 1;
    m_index[Mix(kEmptyHash, m_index.size())] = kEmpty;
    // Steps of earlier resolves are told apart by their stamp, so the table is not wiped.
    if (m_steps.empty() || m_steps.size() > kKeptSteps) {
        m_steps.assign(4096, Step{});
        m_stepStamp = 1;
    } else if (++m_stepStamp == 0) {
        // The stamp wrapped: old entries could look current.
        std::fill(m_steps.begin(), m_steps.end(), Step{});
        m_stepStamp = 1;
    }
    m_stepCount = 0;
    m_tableCount = 0;
}

void KVRasterWalkStates::SetTopSet(int32_t slot, KVRasterStyleSet* set)
{
    const size_t i = static_cast<size_t>(slot);
    if (i >= m_topSets.size())
        m_topSets.resize(i + 1);
    m_topSets[i] = {m_topStamp, set};
}

void KVRasterWalkStates::ResetStates()
{
    if (m_stateCapacity == 0) {
        m_states = std::make_unique_for_overwrite<State[]>(1024);
        m_stateCapacity = 1024;
    }
    m_states[0] = {0, 0, kEmptyHash, nullptr, kNone, 0, {}, {}};
    m_stateCount = 1;
}

void KVRasterWalkStates::GrowStates()
{
    auto grown = std::make_unique_for_overwrite<State[]>(2 * m_stateCapacity);
    std::memcpy(static_cast<void*>(grown.get()), m_states.get(), m_stateCount * sizeof(State));
    m_states = std::move(grown);
    m_stateCapacity *= 2;
}

inline uint64_t KVRasterWalkStates::EntryHash(uint32_t tag)
{
    // One multiply and a fold: enough that sums of different lists seldom meet, which is all
    // the index needs (a state found is compared in full).
    const uint64_t h = uint64_t(tag) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

void KVRasterWalkStates::Index(uint32_t id)
{
    const size_t mask = m_index.size() - 1;
    size_t i = Mix(m_states[id].hash, m_index.size());
    while (m_index[i] != kNone)
        i = (i + 1) & mask;
    m_index[i] = id;
}

void KVRasterWalkStates::GrowIndex()
{
    m_index.assign(m_index.size() * 2, kNone);
    m_indexMask = m_index.size() - 1;
    for (uint32_t id = 0; id < m_stateCount; ++id)
        Index(id);
}

[[gnu::always_inline]] inline KVRasterWalkStates::Edit
KVRasterWalkStates::PlanToggle(const Entry* e, uint32_t size, uint64_t& hash, int32_t slot, int32_t key,
                               const KVRasterCrossingKind& kind)
{
    // Where the style is (negative keys are not ordered among themselves: searched from the
    // first of them), or where it goes when it is not active.
    uint32_t at = FirstAtMost(e, size, key < 0 ? -1 : key);
    const uint32_t insertAt = key < 0 ? size : at;
    while (at < size && e[at].Slot() != slot && (key < 0 || e[at].key == key))
        ++at;
    const bool found = at < size && e[at].Slot() == slot;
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

[[gnu::always_inline]] inline void KVRasterWalkStates::ApplyEdit(Entry* out, const Entry* e, uint32_t size, const Edit& edit)
{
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

void KVRasterWalkStates::Reserve(size_t n)
{
    if (m_entryCount + n <= m_entryCapacity)
        return;
    const size_t capacity = std::max<size_t>(m_entryCount + n, std::max<size_t>(2 * m_entryCapacity, 1024));
    auto grown = std::make_unique_for_overwrite<Entry[]>(capacity + kReadPast);
    if (m_entryCount > 0)
        std::memcpy(grown.get(), m_entries.get(), m_entryCount * sizeof(Entry));
    m_entries = std::move(grown);
    m_entryCapacity = capacity;
}

[[gnu::always_inline]] inline uint32_t KVRasterWalkStates::FindOrAdd(uint32_t state, const Entry* base, uint32_t size,
                                                                    uint64_t hash, const Edit& edit, uint32_t touched)
{
    // The result is looked for among the states by comparing with the edited list in place,
    // and only written out when it is new.
    if (edit.op == Edit::kInsert || edit.op == Edit::kErase)
        touched = std::min(touched, edit.at);
    const uint32_t newSize = EditedSize(size, edit);
    const size_t mask = m_indexMask;
    // The probe ends on the empty slot a new state takes (unless the index grows first).
    size_t slot = Mix(hash, mask + 1);
    for (;; slot = (slot + 1) & mask) {
        const uint32_t id = m_index[slot];
        if (id == kNone)
            break;
        const State& s = m_states[id];
        if (s.hash == hash && s.size == newSize && IsEdited(m_entries.get() + s.first, base, size, edit))
            return id;
    }
    const State& fromState = m_states[state];
    KVRasterStyleSet* const fromSet = fromState.set;
    const uint32_t fromDepth = fromState.depth;
    const size_t first = m_entryCount;
    ApplyEdit(m_entries.get() + first, base, size, edit);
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

uint32_t KVRasterWalkStates::Toggle(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys)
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

uint32_t KVRasterWalkStates::ToggleTwo(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys)
{
    const uint32_t fromSize = m_states[state].size;
    Reserve(fromSize + 2);
    const State& from = m_states[state];
    const Entry* base = m_entries.get() + from.first;
    uint64_t hash = from.hash;
    uint32_t size = fromSize;
    // The first entry an insertion or erasure touched: entries above it are as in `state`.
    uint32_t touched = kNone;
    Edit edit = PlanToggle(base, size, hash, kind.slotA, keys[kind.slotA], kind);
    if (edit.op == Edit::kInsert || edit.op == Edit::kErase)
        touched = edit.at;
    const uint32_t edited = EditedSize(size, edit);
    if (m_scratch.size() < edited + kReadPast)
        m_scratch.resize(edited + kReadPast);
    ApplyEdit(m_scratch.data(), base, size, edit);
    base = m_scratch.data();
    size = edited;
    edit = PlanToggle(base, size, hash, kind.slotB, keys[kind.slotB], kind);
    return FindOrAdd(state, base, size, hash, edit, touched);
}

uint32_t KVRasterWalkStates::NextInTable(uint32_t state, uint32_t kind) const
{
    const uint64_t key = (static_cast<uint64_t>(state) << 32) | kind;
    const size_t mask = m_steps.size() - 1;
    for (size_t i = Mix(key, m_steps.size());; i = (i + 1) & mask) {
        const Step& s = m_steps[i];
        if (s.stamp != m_stepStamp)
            return kNone;
        if (s.key == key)
            return s.next;
    }
}

void KVRasterWalkStates::GrowSteps()
{
    std::vector<Step> old;
    old.swap(m_steps);
    m_steps.assign(old.size() * 2, Step{});
    const size_t mask = m_steps.size() - 1;
    for (const Step& s : old) {
        if (s.stamp != m_stepStamp)
            continue;
        size_t i = Mix(s.key, m_steps.size());
        while (m_steps[i].stamp == m_stepStamp)
            i = (i + 1) & mask;
        m_steps[i] = s;
    }
}

void KVRasterWalkStates::SetNextInTable(uint32_t state, uint32_t kind, uint32_t next)
{
    ++m_states[state].steps;
    if ((m_tableCount + 1) * 2 > m_steps.size())
        GrowSteps();
    const uint64_t key = (static_cast<uint64_t>(state) << 32) | kind;
    const size_t mask = m_steps.size() - 1;
    for (size_t i = Mix(key, m_steps.size());; i = (i + 1) & mask) {
        Step& s = m_steps[i];
        if (s.stamp != m_stepStamp) {
            s = {key, next, m_stepStamp};
            ++m_stepCount;
            ++m_tableCount;
            return;
        }
        if (s.key == key) {
            s.next = next;
            return;
        }
    }
}
