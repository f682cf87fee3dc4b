// Walk states of one resolve worker: interned by their active styles and counters, with the
// steps between them remembered.
#include "player/raster/KVRasterWalkStates.h"

#include <algorithm>
#include <cstring>

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdge.h"
#include "player/raster/KVRasterFillStyle.h"

namespace {
constexpr uint64_t kNoStep = ~uint64_t(0);
constexpr uint64_t kEmptyHash = 0x84222325CBF29CE4ull;

size_t Mix(uint64_t v, size_t capacity)
{
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}

// The first entry whose key is at most `key` (keys fall, negative ones last).
size_t FirstAtMost(const KVRasterWalkStates::Entry* entries, size_t n, int32_t key)
{
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (entries[mid].key > key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

KVRasterWalkStates::KVRasterWalkStates()
{
    m_states.push_back({0, 0, kEmptyHash, nullptr});
    m_index.assign(1024, kNone);
    m_index[Mix(kEmptyHash, m_index.size())] = kEmpty;
    m_steps.assign(4096, Step{kNoStep, 0});
}

void KVRasterWalkStates::Clear()
{
    // Nothing was added since the last clear (hit tests clear often and add nothing).
    if (m_states.size() == 1 && m_stepCount == 0 && !m_states[0].set)
        return;
    m_states.clear();
    m_entryCount = 0;
    m_states.push_back({0, 0, kEmptyHash, nullptr});
    // Tables keep their size for the next resolve (frames of one scene need about as many
    // entries, and growing again rehashes every entry at each doubling); tables that grew very
    // large are made small again rather than wiped in full.
    if (m_index.empty() || m_index.size() > kKeptIndex)
        m_index.assign(1024, kNone);
    else
        std::fill(m_index.begin(), m_index.end(), kNone);
    m_index[Mix(kEmptyHash, m_index.size())] = kEmpty;
    if (m_steps.empty() || m_steps.size() > kKeptSteps)
        m_steps.assign(4096, Step{kNoStep, 0});
    else
        std::fill(m_steps.begin(), m_steps.end(), Step{kNoStep, 0});
    m_stepCount = 0;
}

uint64_t KVRasterWalkStates::EntryHash(int32_t slot, int8_t counter)
{
    uint64_t h = ((static_cast<uint64_t>(static_cast<uint32_t>(slot)) << 8) | static_cast<uint8_t>(counter)) +
                 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

bool KVRasterWalkStates::Equal(uint32_t state, const Entry* entries, uint32_t n) const
{
    const State& s = m_states[state];
    if (s.size != n)
        return false;
    const Entry* e = m_entries.get() + s.first;
    for (uint32_t i = 0; i < n; ++i)
        if (e[i].slot != entries[i].slot || e[i].counter != entries[i].counter)
            return false;
    return true;
}

uint32_t KVRasterWalkStates::Find(const Entry* entries, uint32_t n, uint64_t hash) const
{
    const size_t mask = m_index.size() - 1;
    for (size_t i = Mix(hash, m_index.size());; i = (i + 1) & mask) {
        const uint32_t id = m_index[i];
        if (id == kNone)
            return kNone;
        if (m_states[id].hash == hash && Equal(id, entries, n))
            return id;
    }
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
    for (uint32_t id = 0; id < m_states.size(); ++id)
        Index(id);
}

bool KVRasterWalkStates::ToggleEntry(Entry* e, uint32_t& size, uint64_t& hash, int32_t slot, int32_t key,
                                     const KVRasterCrossingKind& kind)
{
    // Where the style is (negative keys are not ordered among themselves: searched from the
    // first of them), or where it goes when it is not active.
    size_t at = FirstAtMost(e, size, key < 0 ? -1 : key);
    const size_t insertAt = key < 0 ? size : at;
    while (at < size && e[at].slot != slot && (key < 0 || e[at].key == key))
        ++at;
    const bool found = at < size && e[at].slot == slot;
    const int8_t old = found ? e[at].counter : 0;
    int8_t counter;
    if (kind.flags & KVRasterEdge::kFlagNonZero)
        counter = static_cast<int8_t>(old + kind.direction);
    else
        counter = old == 0 ? 1 : 0;
    if (old == 0 && counter != 0) {
        std::memmove(e + insertAt + 1, e + insertAt, (size - insertAt) * sizeof(Entry));
        e[insertAt] = {key, slot, counter};
        ++size;
        hash += EntryHash(slot, counter);
        return true;
    }
    if (old != 0 && counter == 0) {
        std::memmove(e + at, e + at + 1, (size - at - 1) * sizeof(Entry));
        --size;
        hash -= EntryHash(slot, old);
        return true;
    }
    if (old != counter) {
        e[at].counter = counter;
        hash += EntryHash(slot, counter) - EntryHash(slot, old);
    }
    return false;
}

uint32_t KVRasterWalkStates::Toggle(uint32_t state, const KVRasterCrossingKind& kind)
{
    // The new state's entries are made at the end of the entry store from `state`'s, and kept
    // there only when no equal state exists.
    const State from = m_states[state];
    const size_t first = m_entryCount;
    if (first + from.size + 2 > m_entryCapacity) {
        const size_t capacity = std::max<size_t>(first + from.size + 2, std::max<size_t>(2 * m_entryCapacity, 1024));
        auto grown = std::make_unique_for_overwrite<Entry[]>(capacity);
        if (first > 0)
            std::memcpy(grown.get(), m_entries.get(), first * sizeof(Entry));
        m_entries = std::move(grown);
        m_entryCapacity = capacity;
    }
    Entry* e = m_entries.get() + first;
    std::memcpy(e, m_entries.get() + from.first, from.size * sizeof(Entry));
    uint32_t size = from.size;
    uint64_t hash = from.hash;
    bool changed = false;
    if (kind.fillA)
        changed |= ToggleEntry(e, size, hash, kind.slotA, kind.fillA->key, kind);
    if (kind.fillB)
        changed |= ToggleEntry(e, size, hash, kind.slotB, kind.fillB->key, kind);
    const uint32_t found = Find(e, size, hash);
    if (found != kNone)
        return found;
    m_entryCount = first + size;
    const uint32_t id = static_cast<uint32_t>(m_states.size());
    // Counters change even where the active list does not (non-zero windings), and they are
    // part of the state; its visible set is then the same.
    m_states.push_back({static_cast<uint32_t>(first), size, hash, changed ? nullptr : from.set});
    if (m_states.size() * 2 > m_index.size())
        GrowIndex();
    else
        Index(id);
    return id;
}

uint32_t KVRasterWalkStates::Next(uint32_t state, uint32_t kind) const
{
    const uint64_t key = (static_cast<uint64_t>(state) << 32) | kind;
    const size_t mask = m_steps.size() - 1;
    for (size_t i = Mix(key, m_steps.size());; i = (i + 1) & mask) {
        const Step& s = m_steps[i];
        if (s.key == key)
            return s.next;
        if (s.key == kNoStep)
            return kNone;
    }
}

void KVRasterWalkStates::GrowSteps()
{
    std::vector<Step> old;
    old.swap(m_steps);
    m_steps.assign(old.size() * 2, Step{kNoStep, 0});
    const size_t mask = m_steps.size() - 1;
    for (const Step& s : old) {
        if (s.key == kNoStep)
            continue;
        size_t i = Mix(s.key, m_steps.size());
        while (m_steps[i].key != kNoStep)
            i = (i + 1) & mask;
        m_steps[i] = s;
    }
}

void KVRasterWalkStates::SetNext(uint32_t state, uint32_t kind, uint32_t next)
{
    if ((m_stepCount + 1) * 2 > m_steps.size())
        GrowSteps();
    const uint64_t key = (static_cast<uint64_t>(state) << 32) | kind;
    const size_t mask = m_steps.size() - 1;
    for (size_t i = Mix(key, m_steps.size());; i = (i + 1) & mask) {
        Step& s = m_steps[i];
        if (s.key == key) {
            s.next = next;
            return;
        }
        if (s.key == kNoStep) {
            s = {key, next};
            ++m_stepCount;
            return;
        }
    }
}
