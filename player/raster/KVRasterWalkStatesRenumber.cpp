// Walk states taken on into a pass that numbers the same styles and kinds otherwise.
#include <vector>

#include "player/raster/KVRasterSpanContext.h"
#include "player/raster/KVRasterWalkStates.h"
#include "player/raster/KVRasterWalkStatesEdit.h"

void KVRasterWalkStates::Renumber(const int32_t* slots, const int32_t* keys, const uint32_t* kinds, size_t kindCount)
{
    // Top sets are found by style number.
    if (++m_topStamp == 0) {
        std::fill(m_topSets.begin(), m_topSets.end(), TopSet{});
        m_topStamp = 1;
    }
    // States that stay move down over those dropped, entries and records alike (a state's
    // entries lie after those of every state made before it).
    std::vector<uint32_t> newId(m_stateCount, kNone);
    size_t entries = 0;
    uint32_t count = 0;
    for (uint32_t id = 0; id < m_stateCount; ++id) {
        State s = m_states[id];
        const Entry* e = m_entries.get() + s.first;
        bool stays = true;
        for (uint32_t i = 0; i < s.size && stays; ++i)
            stays = slots[e[i].Slot()] >= 0;
        if (!stays)
            continue;
        Entry* out = m_entries.get() + entries;
        uint64_t hash = kEmptyHash;
        for (uint32_t i = 0; i < s.size; ++i) {
            const Entry from = e[i];
            const int32_t slot = slots[from.Slot()];
            out[i] = {keys[slot], Entry::Tag(slot, from.Counter())};
            hash += EntryHash(out[i].tag);
        }
        s.first = static_cast<uint32_t>(entries);
        s.hash = hash;
        if (s.set && s.set->count < 0) {
            s.set = nullptr;
            s.depth = kNone;
        }
        entries += s.size;
        newId[id] = count;
        m_states[count++] = s;
    }
    // The steps of the table, before it is emptied.
    struct OldStep {
        uint32_t state, kind, next;
    };
    std::vector<OldStep> tableSteps;
    tableSteps.reserve(m_tableCount);
    for (const Step& step : m_steps)
        if (step.stamp == m_stepStamp)
            tableSteps.push_back({static_cast<uint32_t>(step.key >> 32), static_cast<uint32_t>(step.key), step.next});
    if (++m_stepStamp == 0) {
        std::fill(m_steps.begin(), m_steps.end(), Step{});
        m_stepStamp = 1;
    }
    m_stepCount = 0;
    m_tableCount = 0;
    auto kindOf = [&](uint32_t kind) { return kind < kindCount ? kinds[kind] : kNone; };
    auto idOf = [&](uint32_t id) { return id < newId.size() ? newId[id] : kNone; };
    // A state's steps kept in its record first, then those of the table (into the record while
    // it has room).
    for (uint32_t id = 0; id < count; ++id) {
        State& s = m_states[id];
        const uint32_t inlined = std::min(s.steps, kInlineSteps);
        uint32_t kept = 0;
        for (uint32_t i = 0; i < inlined; ++i) {
            const uint32_t kind = kindOf(s.stepKind[i]), next = idOf(s.stepNext[i]);
            if (kind == kNone || next == kNone)
                continue;
            s.stepKind[kept] = kind;
            s.stepNext[kept] = next;
            ++kept;
        }
        s.steps = kept;
        m_stepCount += kept;
    }
    for (const OldStep& step : tableSteps) {
        const uint32_t state = idOf(step.state), kind = kindOf(step.kind), next = idOf(step.next);
        if (state != kNone && kind != kNone && next != kNone)
            SetNext(state, kind, next);
    }
    m_stateCount = count;
    m_entryCount = entries;
    std::fill(m_index.begin(), m_index.end(), kNone);
    for (uint32_t id = 0; id < count; ++id)
        Index(id);
}
