// Walk states of one resolve worker: interned by their active styles and counters, with the
// steps between them remembered.
#include "player/raster/KVRasterWalkStates.h"

#include <algorithm>
#include <cstring>

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterWalkStatesEdit.h"

namespace {
constexpr uint64_t kEmptyHash = 0x84222325CBF29CE4ull;
} // namespace

KVRasterWalkStates::KVRasterWalkStates()
{
    ResetStates();
    m_index.assign(1024, kNone);
    m_indexMask = m_index.size() - 1;
    m_index[kvwalkstates::Mix(kEmptyHash, m_index.size())] = kEmpty;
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
    m_index[kvwalkstates::Mix(kEmptyHash, m_index.size())] = kEmpty;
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


void KVRasterWalkStates::Index(uint32_t id)
{
    const size_t mask = m_index.size() - 1;
    size_t i = kvwalkstates::Mix(m_states[id].hash, m_index.size());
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


void KVRasterWalkStates::Reserve(size_t n)
{
    if (m_entryCount + n <= m_entryCapacity)
        return;
    const size_t capacity = std::max<size_t>(m_entryCount + n, std::max<size_t>(2 * m_entryCapacity, 1024));
    auto grown = std::make_unique_for_overwrite<Entry[]>(capacity + kvwalkstates::kReadPast);
    if (m_entryCount > 0)
        std::memcpy(grown.get(), m_entries.get(), m_entryCount * sizeof(Entry));
    m_entries = std::move(grown);
    m_entryCapacity = capacity;
}



uint32_t KVRasterWalkStates::Toggle(uint32_t state, const KVRasterCrossingKind& kind, const int32_t* keys)
{
    return ToggleInlined(state, kind, keys);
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
    if (m_scratch.size() < edited + kvwalkstates::kReadPast)
        m_scratch.resize(edited + kvwalkstates::kReadPast);
    ApplyEdit(m_scratch.data(), base, size, edit);
    base = m_scratch.data();
    size = edited;
    edit = PlanToggle(base, size, hash, kind.slotB, keys[kind.slotB], kind);
    return FindOrAdd(state, base, size, hash, edit, touched);
}

uint32_t KVRasterWalkStates::NextInTable(uint32_t state, uint32_t kind) const
{
    return FindInTable(state, kind);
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
        size_t i = kvwalkstates::Mix(s.key, m_steps.size());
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
    for (size_t i = kvwalkstates::Mix(key, m_steps.size());; i = (i + 1) & mask) {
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
