// Per-worker scanline state: span lists, style sets, the active list and run buffers.
#include "player/raster/KVRasterSpanContext.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/pixels/KVCompositeKernels.h"
#include "player/raster/KVRasterBlend.h"

KVRasterSpanContext::KVRasterSpanContext(int workerIndex)
    : m_workerIndex(workerIndex)
{
    m_active.reserve(64);
}

void KVRasterSpanContext::AlignedFree::operator()(void* p) const
{
    std::free(p);
}

void KVRasterSpanContext::SetFactor(int factor)
{
    m_shift = ShiftForFactor(factor);
    m_factor = 1 << m_shift;
    m_mask = m_factor - 1;
    m_samples = m_factor * m_factor;
    m_averageShift = 2 * m_shift;
}

void KVRasterSpanContext::ReserveRunBuffers(int n)
{
    if (n < m_runCapacity)
        return;
    m_runBuffers.reset();
    m_bufferA = m_bufferB = nullptr;
    m_runCapacity = std::max(n, 16);
    // Rounded up to whole 256-pixel blocks, which also leaves room for a two-pixel kernel's extra read.
    const size_t m = (static_cast<size_t>(m_runCapacity) + 1 + 255) & ~size_t(255);
    void* p = std::aligned_alloc(4096, m * 16);
    if (!p) {
        m_runCapacity = 0;
        throw std::bad_alloc();
    }
    m_runBuffers.reset(p);
    m_bufferA = static_cast<KVSpanPixel*>(p);
    m_bufferB = m_bufferA + m;
}

void KVRasterSpanContext::ClearRow()
{
    for (auto& changes : m_changes)
        changes.end = changes.store.get();
    ClearActive();
    if (m_setCount > kMaxKeptSets || m_states.IsFull())
        DropSets();
}

void KVRasterSpanContext::GrowChanges(ChangeList& list, size_t n)
{
    const size_t size = static_cast<size_t>(list.end - list.store.get());
    const size_t capacity = std::max(size + n, 2 * static_cast<size_t>(list.limit - list.store.get()));
    auto store = std::make_unique_for_overwrite<KVRasterSetChange[]>(capacity);
    std::copy(list.store.get(), list.end, store.get());
    list.store = std::move(store);
    list.end = list.store.get() + size;
    list.limit = list.store.get() + capacity;
}

void KVRasterSpanContext::DropSets()
{
    KeepLastColors();
    Clear();
}

void KVRasterSpanContext::KeepLastColors()
{
    // The sets made last are the likeliest to come back on the next rows; the cache holds no
    // more than its size of them anyway.
    const int first = std::max(0, m_setCount - static_cast<int>(kColorCacheSize));
    for (int i = first; i < m_setCount; ++i) {
        const KVRasterStyleSet& set = m_setBlocks[static_cast<size_t>(i / kSetBlockSize)][static_cast<size_t>(i % kSetBlockSize)];
        // As when colours were kept as worked out: sets sampled per pixel have none.
        if ((set.flags & (KVRasterStyleSet::kFlagComputed | KVRasterStyleSet::kFlagPerPixel)) ==
            KVRasterStyleSet::kFlagComputed)
            KeepColor(set);
    }
}

void KVRasterSpanContext::ResetPass()
{
    for (auto& changes : m_changes)
        changes.end = changes.store.get();
    ClearActive();
    m_walkReusable = false;
    // Edge numbers belong to one pass.
    m_cursor.Reset();
    m_directWalk = false;
    m_windowSteps = 0;
    m_windowCost = 0;
}

void KVRasterSpanContext::BeginResolve(const std::shared_ptr<const void>& owner)
{
    if (owner && m_holdsKept && !m_keptFor.owner_before(owner) && !owner.owner_before(m_keptFor)) {
        ResetPass();
        return;
    }
    Clear();
    ForgetColors();
}

void KVRasterSpanContext::EndResolve(const std::shared_ptr<const void>& owner)
{
    // The bounds within a resolve hold across resolves too; tables the states' Clear would
    // make small again are not kept either.
    if (!owner || m_setCount > kMaxKeptSets || !m_states.IsKeepable()) {
        Clear();
        return;
    }
    ResetPass();
    m_keptFor = owner;
    m_holdsKept = true;
}

void KVRasterSpanContext::Clear()
{
    ResetPass();
    m_holdsKept = false;
    m_keptFor.reset();
    m_setCount = 0;
    m_internCount = 0;
    m_unpackedSets = false;
    m_states.Clear();
    if (++m_internStamp == 0) {
        // The stamp wrapped: old entries could look current.
        std::fill(m_intern.begin(), m_intern.end(), InternEntry{});
        m_internStamp = 1;
    }
}

size_t KVRasterSpanContext::InternSlot(const KVRasterStyleSet& set, size_t capacity)
{
    const uint64_t hash = (static_cast<uint64_t>(set.identitySum) ^ static_cast<uint64_t>(set.count)) *
                          0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash >> 32) & (capacity - 1);
}

void KVRasterSpanContext::GrowIntern()
{
    std::vector<InternEntry> old;
    old.swap(m_intern);
    m_intern.assign(old.empty() ? 1024 : old.size() * 2, InternEntry{});
    for (const InternEntry& entry : old) {
        if (entry.stamp != m_internStamp)
            continue;
        size_t index = InternSlot(*entry.set, m_intern.size());
        while (m_intern[index].stamp == m_internStamp)
            index = (index + 1) & (m_intern.size() - 1);
        m_intern[index] = entry;
    }
}

KVRasterStyleSet* KVRasterSpanContext::Intern(KVRasterStyleSet* set)
{
    if ((m_internCount + 1) * 2 > m_intern.size())
        GrowIntern();
    const size_t mask = m_intern.size() - 1;
    for (size_t index = InternSlot(*set, m_intern.size());; index = (index + 1) & mask) {
        InternEntry& entry = m_intern[index];
        if (entry.stamp != m_internStamp) {
            entry.set = set;
            entry.stamp = m_internStamp;
            ++m_internCount;
            // The resolve reads the colour of every change: working it out here keeps that
            // loop free of the check.
            if (!(set->flags & KVRasterStyleSet::kFlagComputed))
                ComputeColor(*set);
            return set;
        }
        if (entry.set->IsSame(*set))
            return entry.set;
    }
}

namespace {
// Out of line: the usual call then saves no registers.
[[gnu::noinline]] void AddSetBlock(std::vector<std::unique_ptr<KVRasterStyleSet[]>>& blocks, size_t size)
{
    blocks.push_back(std::make_unique<KVRasterStyleSet[]>(size));
}
} // namespace

KVRasterStyleSet* KVRasterSpanContext::NewStyleSet()
{
    const size_t count = static_cast<size_t>(m_setCount);
    const size_t block = count / kSetBlockSize;
    if (block == m_setBlocks.size()) [[unlikely]]
        AddSetBlock(m_setBlocks, kSetBlockSize);
    KVRasterStyleSet* set = &m_setBlocks[block][count % kSetBlockSize];
    ++m_setCount;
    set->count = 0;
    set->identitySum = 0;
    set->flags = 0;
    set->packed = KVRasterStyleSet::kNoPacked;
    return set;
}

namespace {
// The first active entry whose key is at most `key` (the list's keys fall, negative ones last).
size_t FirstAtMost(const std::vector<KVRasterSpanContext::Active>& active, int32_t key)
{
    size_t lo = 0, hi = active.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (active[mid].key > key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

void KVRasterSpanContext::ReleaseLastSet(KVRasterStyleSet* set)
{
    if (m_setCount > 0 && set == &m_setBlocks[static_cast<size_t>((m_setCount - 1) / kSetBlockSize)]
                                              [static_cast<size_t>((m_setCount - 1) % kSetBlockSize)])
        --m_setCount;
}

void KVRasterSpanContext::Activate(KVRasterFillStyle* style, int32_t slot)
{
    const int32_t key = style->key;
    if (key < 0) {
        m_active.push_back({style, key, slot});
        return;
    }
    // Before the first style of an equal or smaller key: a style activated later lies above
    // earlier ones of its key.
    const size_t i = FirstAtMost(m_active, key);
    m_active.insert(m_active.begin() + static_cast<std::ptrdiff_t>(i), Active{style, key, slot});
}

void KVRasterSpanContext::Deactivate(int32_t slot, int32_t key)
{
    size_t i = key < 0 ? 0 : FirstAtMost(m_active, key);
    for (; i < m_active.size(); ++i) {
        if (m_active[i].slot == slot) {
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void KVRasterSpanContext::ClearActive()
{
    for (const Active& a : m_active)
        m_counters[static_cast<size_t>(a.slot)] = 0;
    m_active.clear();
}

size_t KVRasterSpanContext::ColorSlot(const KVRasterStyleSet& set)
{
    const uint64_t hash = (static_cast<uint64_t>(set.identitySum) ^ static_cast<uint64_t>(set.count)) *
                          0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash >> 55) & (kColorCacheSize - 1);
}

bool KVRasterSpanContext::FindColor(KVRasterStyleSet& set)
{
    if (!m_colorsKept)
        return false;
    const ColorEntry& entry = m_colors[ColorSlot(set)];
    if (entry.stamp != m_colorStamp || entry.count != set.count || entry.identitySum != set.identitySum)
        return false;
    for (int i = 0; i < set.count; ++i)
        if (entry.styles[i] != set.styles[i])
            return false;
    for (int k = 0; k < 4; ++k)
        set.color[k] = entry.color[k];
    set.flags |= entry.flags;
    return true;
}

void KVRasterSpanContext::KeepColor(const KVRasterStyleSet& set)
{
    if (!m_colors)
        m_colors = std::make_unique<ColorEntry[]>(kColorCacheSize);
    m_colorsKept = true;
    ColorEntry& entry = m_colors[ColorSlot(set)];
    entry.stamp = m_colorStamp;
    entry.count = set.count;
    entry.identitySum = set.identitySum;
    std::copy(set.styles, set.styles + set.count, entry.styles);
    for (int k = 0; k < 4; ++k)
        entry.color[k] = set.color[k];
    entry.flags = static_cast<uint16_t>(set.flags & (KVRasterStyleSet::kFlagComputed | KVRasterStyleSet::kFlagPerPixel));
}

void KVRasterSpanContext::ForgetColors()
{
    m_colorsKept = false;
    if (++m_colorStamp == 0) {
        // The stamp wrapped: old entries could look current.
        if (m_colors)
            std::fill(m_colors.get(), m_colors.get() + kColorCacheSize, ColorEntry{});
        m_colorStamp = 1;
    }
}

void KVRasterSpanContext::ComputeColor(KVRasterStyleSet& set)
{
    WorkOutColor(set);
    m_unpackedSets = m_unpackedSets || set.packed == KVRasterStyleSet::kNoPacked;
}

void KVRasterSpanContext::WorkOutColor(KVRasterStyleSet& set)
{
    set.packed = KVRasterStyleSet::kNoPacked;
    // Rows of a pass share most of their sets: one worked out on an earlier row is taken as it is.
    if (!FindColor(set)) {
        set.flags |= KVRasterStyleSet::kFlagComputed;
        // A gradient or bitmap anywhere makes the colour vary by pixel: each style is tested as
        // it is blended.
        KVSpanPixel color{};
        if (set.count > 0) {
            const KVRasterFillStyle& bottom = *set.styles[set.count - 1];
            if (bottom.IsGradient() || bottom.IsBitmap()) {
                set.flags |= KVRasterStyleSet::kFlagPerPixel;
                return;
            }
            color = MakeSpanPixel(bottom.color[0], bottom.color[1], bottom.color[2], bottom.color[3]);
            for (int i = set.count - 2; i >= 0; --i) {
                const KVRasterFillStyle& style = *set.styles[i];
                if (style.IsGradient() || style.IsBitmap()) {
                    set.flags |= KVRasterStyleSet::kFlagPerPixel;
                    return;
                }
                const KVSpanPixel source = MakeSpanPixel(style.color[0], style.color[1], style.color[2], style.color[3]);
                // The usual mode without the dispatch's call.
                if (style.blendMode <= 1)
                    BlendPixelNormal(&source, &color);
                else
                    BlendRasterPixel(style.blendMode, source, color);
            }
        }
        for (int k = 0; k < 4; ++k)
            set.color[k] = color.lane[k];
    }
    if (set.flags & KVRasterStyleSet::kFlagPerPixel)
        return;
    uint64_t packed = 0;
    for (int k = 0; k < 4; ++k) {
        const uint16_t lane = set.count == 0 ? 0 : set.color[k];
        if (lane >= 4096)
            return;
        packed |= uint64_t(lane) << (16 * k);
    }
    set.packed = packed;
}
