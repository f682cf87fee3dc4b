// What a worker kept from the pass before, taken on into a pass numbered otherwise or coloured
// otherwise.
#include "player/raster/KVRasterSpanContext.h"

void KVRasterSpanContext::TakeOn(const KVRasterPassOwner& owner)
{
    // The colours kept are those of the styles as they were.
    ForgetColors();
    m_unpackedSets = false;
    std::vector<KVRasterStyleSet*> kept;
    kept.reserve(static_cast<size_t>(m_setCount));
    for (int i = 0; i < m_setCount; ++i) {
        KVRasterStyleSet& set = m_setBlocks[static_cast<size_t>(i / kSetBlockSize)][static_cast<size_t>(i % kSetBlockSize)];
        if (set.count < 0)
            continue;
        if (owner.renumbered) {
            // A full set's sum holds styles its places no longer do: dropped with those of a
            // style gone.
            bool stays = set.count < KVRasterStyleSet::kMaxStyles;
            uintptr_t sum = 0;
            for (int k = 0; k < set.count && stays; ++k) {
                KVRasterFillStyle* now = owner.RecordOf(set.styles[k]);
                stays = now != nullptr;
                set.styles[k] = now;
                sum += reinterpret_cast<uintptr_t>(now);
            }
            if (!stays) {
                // Marked for the states, and never kept (KeepLastColors reads only computed sets).
                set.count = -1;
                set.flags = 0;
                continue;
            }
            set.identitySum = sum;
        }
        set.flags = 0;
        ComputeColor(set);
        kept.push_back(&set);
    }
    if (!owner.renumbered)
        return;
    m_states.Renumber(owner.slots.data(), owner.keys.data(), owner.kinds.data(), owner.kinds.size());
    // The kept sets by their new styles.
    if (++m_internStamp == 0) {
        std::fill(m_intern.begin(), m_intern.end(), InternEntry{});
        m_internStamp = 1;
    }
    m_internCount = 0;
    for (KVRasterStyleSet* set : kept)
        AddInterned(set);
}

void KVRasterSpanContext::AddInterned(KVRasterStyleSet* set)
{
    if ((m_internCount + 1) * 2 > m_intern.size())
        GrowIntern();
    const size_t mask = m_intern.size() - 1;
    for (size_t index = InternSlot(*set, m_intern.size());; index = (index + 1) & mask) {
        InternEntry& entry = m_intern[index];
        if (entry.stamp != m_internStamp) {
            entry = {set, m_internStamp};
            ++m_internCount;
            return;
        }
        if (entry.set->IsSame(*set))
            return;
    }
}
