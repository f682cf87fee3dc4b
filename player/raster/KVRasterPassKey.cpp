// The owner token of the walk states kept between resolves, renewed when the pass's kinds or
// numbered styles change.
#include "player/raster/KVRasterPassKey.h"

#include <cstring>

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterFillStyle.h"

namespace {
// As far as the walk's clip test follows a chain.
constexpr int kMaxChainSteps = 1 << 16;
} // namespace

bool KVRasterPassKey::AddChain(const KVRasterCrossingTable& table, const KVRasterFillStyle* style,
                               std::vector<ChainRecord>& out) const
{
    // Every record the test can read, whatever the counters: each clip, the records linked
    // behind it, and the clip outside it. A marker ends each style's chain.
    const KVRasterFillStyle* c = style->clip;
    for (int step = 0; c && step < kMaxChainSteps; ++step) {
        out.push_back({c, table.SlotOf(c)});
        if (c->next) {
            int guard = 0;
            for (const KVRasterFillStyle* r = c->next; r && r != c && guard < kMaxChainSteps; r = r->next, ++guard)
                out.push_back({r, table.SlotOf(r)});
            out.push_back({nullptr, -2});
        }
        if (out.size() > kMaxChainRecords)
            return false;
        const KVRasterFillStyle* outer = c->clip;
        if (!outer || outer == c) {
            out.push_back({outer, -3});
            break;
        }
        c = outer;
    }
    out.push_back({nullptr, -4});
    return out.size() <= kMaxChainRecords;
}

void KVRasterPassKey::Update(const KVRasterCrossingTable& table, int factor, bool to64, int threads)
{
    bool same = m_owner && factor == m_factor && to64 == m_to64 && threads == m_threads;
    m_factor = factor;
    m_to64 = to64;
    m_threads = threads;
    // One pass over the kinds and one over the styles, each compared and taken in place.
    const size_t kinds = table.GetKindCount();
    same = same && kinds == m_kinds.size();
    m_kinds.resize(kinds);
    const KVRasterCrossingKind* k = table.GetKinds();
    uint64_t differs = 0;
    for (size_t i = 0; i < kinds; ++i) {
        const Kind now{reinterpret_cast<uintptr_t>(k[i].fillA), reinterpret_cast<uintptr_t>(k[i].fillB), k[i].Mode()};
        differs |= now.Differs(m_kinds[i]);
        m_kinds[i] = now;
    }
    const size_t styles = static_cast<size_t>(table.GetStyleCount());
    same = same && styles == m_styles.size();
    m_styles.resize(styles);
    KVRasterFillStyle* const* slotStyles = table.SlotStyles();
    uintptr_t clipped = 0;
    for (size_t i = 0; i < styles; ++i) {
        const KVRasterFillStyle& s = *slotStyles[i];
        Style now;
        now.style = reinterpret_cast<uintptr_t>(&s);
        now.clip = reinterpret_cast<uintptr_t>(s.clip);
        std::memcpy(&now.color, s.color, sizeof now.color);
        now.keyAndFlags = uint64_t(static_cast<uint32_t>(s.key)) | uint64_t(s.flags) << 32 | uint64_t(s.kind) << 48;
        now.blendMode = s.blendMode;
        differs |= now.Differs(m_styles[i]);
        m_styles[i] = now;
        clipped |= now.clip;
    }
    same = same && differs == 0;
    // Clip chains link records the kinds need not name: every one the clip test reads counts.
    bool bounded = true;
    m_scratch.clear();
    if (clipped)
        for (size_t i = 0; i < styles && bounded; ++i)
            if (slotStyles[i]->clip)
                bounded = AddChain(table, slotStyles[i], m_scratch);
    same = same && m_scratch == m_chains;
    m_chains.swap(m_scratch);
    if (!bounded) {
        m_chains.clear();
        m_owner.reset();
        return;
    }
    if (!same)
        m_owner = std::make_shared<const int>(0);
}
