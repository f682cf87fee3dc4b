// What the walk states, steps and set colours a worker keeps from one resolve to the next depend
// on: the pass's crossing kinds in order and, for each style they number, everything a state, a
// step or a set's colour reads of it. Passes that agree on all of it share one owner token; a
// pass that numbers the same styles otherwise, or only changes colours, gets a new token that
// says how to take on what was kept for the pass before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/raster/KVRasterPassOwner.h"

struct KVRasterFillStyle;
class KVRasterCrossingTable;

class KVRasterPassKey {
public:
    // Clip chains walked past this many records in all make a pass keep nothing.
    static constexpr size_t kMaxChainRecords = size_t(1) << 14;

    // Compares the pass (its kinds numbered and styles numbered) with the one given last and
    // takes it as the last one: the owner stays when they agree, and is new otherwise.
    void Update(const KVRasterCrossingTable& table, int factor, bool to64, int threads);
    // Whatever was kept for the earlier passes no longer matches.
    void Drop() { m_owner.reset(); }
    // Null while nothing may be kept.
    const std::shared_ptr<const KVRasterPassOwner>& GetOwner() const { return m_owner; }

private:
    // What a state, a step or a set's colour reads of a numbered style: the record, its clip,
    // its four colour lanes, and its key, flags, kind and blend mode, in words compared at once.
    struct Style {
        uintptr_t style;
        uintptr_t clip;
        uint64_t color;
        uint64_t keyAndFlags;
        uint32_t blendMode;

        // Zero when equal, without a branch per field.
        uint64_t Differs(const Style& o) const
        {
            return (style ^ o.style) | (clip ^ o.clip) | (color ^ o.color) | (keyAndFlags ^ o.keyAndFlags) |
                   (blendMode ^ o.blendMode);
        }
        int32_t Key() const { return static_cast<int32_t>(static_cast<uint32_t>(keyAndFlags)); }
        // What decides whether the style shows and whether it hides what lies below, but for the
        // key's place among the others: its flags, kind, blend mode and whether the key is negative.
        uint64_t Showing() const
        {
            return (keyAndFlags >> 32) | uint64_t(blendMode) << 32 | uint64_t(Key() < 0) << 40;
        }
    };
    struct Kind {
        uintptr_t fillA;
        uintptr_t fillB;
        uint32_t mode;

        uint64_t Differs(const Kind& o) const { return (fillA ^ o.fillA) | (fillB ^ o.fillB) | (mode ^ o.mode); }
    };
    // A record a clip chain walk reads, with its number in the pass (-1: none).
    struct ChainRecord {
        const KVRasterFillStyle* style;
        int32_t slot;

        bool operator==(const ChainRecord&) const = default;
    };
    // Appends every record the clip test may read for `style`, in the order it reads them;
    // false past the bound.
    bool AddChain(const KVRasterCrossingTable& table, const KVRasterFillStyle* style, std::vector<ChainRecord>& out) const;

    // Whether the pass given last (in m_kinds, m_styles) and the one given now (in m_nextKinds,
    // m_nextStyles) differ in colours alone.
    bool IsColorOnly(size_t kinds, size_t styles) const;
    // Fills `owner`'s maps from the pass given last to the one given now: false when its
    // states cannot be taken on (styles would change places in the stacking order).
    bool MapStyles(const KVRasterCrossingTable& table, KVRasterPassOwner& owner) const;

    std::vector<Kind> m_kinds;
    std::vector<Style> m_styles;
    std::vector<Kind> m_nextKinds;
    std::vector<Style> m_nextStyles;
    bool m_clipped = false;
    std::vector<ChainRecord> m_chains;
    std::vector<ChainRecord> m_scratch;
    int m_factor = 0;
    int m_threads = -1;
    bool m_to64 = false;
    std::shared_ptr<const KVRasterPassOwner> m_owner;
};
