// Walk states of one resolve worker: interned by their active styles and counters, with the
// steps between them remembered.
#include "player/raster/KVRasterWalkStates.h"

#include <algorithm>

namespace {
constexpr uint64_t kNoStep = ~uint64_t(0);

size_t Mix(uint64_t v, size_t capacity)
{
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
}
} // namespace

KVRasterWalkStates::KVRasterWalkStates()
{
    m_states.push_back({0, 0, Hash(nullptr, 0), nullptr});
    m_index.assign(1024, kNone);
    m_index[Mix(m_states[0].hash, m_index.size())] = kEmpty;
    m_steps.assign(4096, Step{kNoStep, 0});
}

void KVRasterWalkStates::Clear()
{
    // Nothing was added since the last clear (hit tests clear often and add nothing).
    if (m_states.size() == 1 && m_stepCount == 0 && !m_states[0].set)
        return;
    m_states.clear();
    m_entries.clear();
    m_states.push_back({0, 0, Hash(nullptr, 0), nullptr});
    // Tables keep their size for the next resolve (frames of one scene need about as many
    // entries, and growing again rehashes every entry at each doubling); tables that grew very
    // large are made small again rather than wiped in full.
    if (m_index.empty() || m_index.size() > kKeptIndex)
        m_index.assign(1024, kNone);
    else
        std::fill(m_index.begin(), m_index.end(), kNone);
    m_index[Mix(m_states[0].hash, m_index.size())] = kEmpty;
    if (m_steps.empty() || m_steps.size() > kKeptSteps)
        m_steps.assign(4096, Step{kNoStep, 0});
    else
        std::fill(m_steps.begin(), m_steps.end(), Step{kNoStep, 0});
    m_stepCount = 0;
}

uint64_t KVRasterWalkStates::Hash(const Entry* entries, size_t n)
{
    uint64_t h = 0x84222325CBF29CE4ull ^ n;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(entries[i].slot)) << 8) |
                           static_cast<uint8_t>(entries[i].counter);
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h;
}

bool KVRasterWalkStates::Equal(uint32_t state, const std::vector<Entry>& entries) const
{
    const State& s = m_states[state];
    if (s.size != entries.size())
        return false;
    const Entry* e = m_entries.data() + s.first;
    for (size_t i = 0; i < entries.size(); ++i)
        if (e[i].slot != entries[i].slot || e[i].counter != entries[i].counter)
            return false;
    return true;
}

uint32_t KVRasterWalkStates::Find(const std::vector<Entry>& entries) const
{
    const uint64_t h = Hash(entries.data(), entries.size());
    const size_t mask = m_index.size() - 1;
    for (size_t i = Mix(h, m_index.size());; i = (i + 1) & mask) {
        const uint32_t id = m_index[i];
        if (id == kNone)
            return kNone;
        if (m_states[id].hash == h && Equal(id, entries))
            return id;
    }
}

void KVRasterWalkStates::GrowIndex()
{
    m_index.assign(m_index.size() * 2, kNone);
    const size_t mask = m_index.size() - 1;
    for (uint32_t id = 0; id < m_states.size(); ++id) {
        size_t i = Mix(m_states[id].hash, m_index.size());
        while (m_index[i] != kNone)
            i = (i + 1) & mask;
        m_index[i] = id;
    }
}

uint32_t KVRasterWalkStates::Add(const std::vector<Entry>& entries, KVRasterStyleSet* set)
{
    const uint32_t id = static_cast<uint32_t>(m_states.size());
    const uint64_t h = Hash(entries.data(), entries.size());
    m_states.push_back({static_cast<uint32_t>(m_entries.size()), static_cast<uint32_t>(entries.size()), h, set});
    m_entries.insert(m_entries.end(), entries.begin(), entries.end());
    if (m_states.size() * 2 > m_index.size()) {
        GrowIndex();
    } else {
        const size_t mask = m_index.size() - 1;
        size_t i = Mix(h, m_index.size());
        while (m_index[i] != kNone)
            i = (i + 1) & mask;
        m_index[i] = id;
    }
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
