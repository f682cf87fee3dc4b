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
    const bool comparable = m_owner && factor == m_factor && to64 == m_to64 && threads == m_threads;
    m_factor = factor;
    m_to64 = to64;
    m_threads = threads;
    // One pass over the kinds and one over the styles, each compared with the last pass's and
    // written beside it (kept for the maps when they differ). Entries past the last pass's count
    // compare with zeros.
    const size_t kinds = table.GetKindCount();
    const size_t lastKinds = m_kinds.size();
    bool same = comparable && kinds == lastKinds;
    if (lastKinds < kinds)
        m_kinds.resize(kinds);
    m_nextKinds.resize(kinds);
    const KVRasterCrossingKind* k = table.GetKinds();
    uint64_t differs = 0;
    for (size_t i = 0; i < kinds; ++i) {
        const Kind now{reinterpret_cast<uintptr_t>(k[i].fillA), reinterpret_cast<uintptr_t>(k[i].fillB), k[i].Mode()};
        differs |= now.Differs(m_kinds[i]);
        m_nextKinds[i] = now;
    }
    m_kinds.resize(lastKinds);
    const size_t styles = static_cast<size_t>(table.GetStyleCount());
    const size_t lastStyles = m_styles.size();
    same = same && styles == lastStyles;
    if (lastStyles < styles)
        m_styles.resize(styles);
    m_nextStyles.resize(styles);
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
        m_nextStyles[i] = now;
        clipped |= now.clip;
    }
    m_styles.resize(lastStyles);
    same = same && differs == 0;
    // Clip chains link records the kinds need not name: every one the clip test reads counts.
    bool bounded = true;
    m_scratch.clear();
    if (clipped)
        for (size_t i = 0; i < styles && bounded; ++i)
            if (slotStyles[i]->clip)
                bounded = AddChain(table, slotStyles[i], m_scratch);
    const bool sameChains = m_scratch == m_chains;
    same = same && sameChains;
    m_chains.swap(m_scratch);
    if (!bounded) {
        m_chains.clear();
        m_owner.reset();
    } else if (!same) {
        auto owner = std::make_shared<KVRasterPassOwner>();
        // What was kept for the last pass is taken on where only colours changed, or where the
        // same styles are numbered otherwise (clip chains read counters by number: not then).
        bool mapped = false;
        if (comparable && sameChains && IsColorOnly(kinds, styles)) {
            mapped = true;
        } else if (comparable && !clipped && !m_clipped) {
            owner->renumbered = true;
            mapped = MapStyles(table, *owner);
        }
        if (mapped)
            owner->from = m_owner;
        m_owner = std::move(owner);
    }
    m_clipped = clipped != 0;
    m_kinds.swap(m_nextKinds);
    m_styles.swap(m_nextStyles);
}

bool KVRasterPassKey::IsColorOnly(size_t kinds, size_t styles) const
{
    if (kinds != m_kinds.size() || styles != m_styles.size())
        return false;
    for (size_t i = 0; i < kinds; ++i)
        if (m_nextKinds[i].Differs(m_kinds[i]))
            return false;
    for (size_t i = 0; i < styles; ++i) {
        Style now = m_nextStyles[i];
        now.color = m_styles[i].color;
        if (now.Differs(m_styles[i]))
            return false;
    }
    return true;
}
