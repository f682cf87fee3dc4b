// What the walk states, steps and set colours a worker keeps from one resolve to the next depend
// on: the pass's crossing kinds in order and, for each style they number, everything a state, a
// step or a set's colour reads of it. Passes that agree on all of it share one owner token.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
    const std::shared_ptr<const void>& GetOwner() const { return m_owner; }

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

    std::vector<Kind> m_kinds;
    std::vector<Style> m_styles;
    std::vector<ChainRecord> m_chains;
    std::vector<ChainRecord> m_scratch;
    int m_factor = 0;
    int m_threads = -1;
    bool m_to64 = false;
    std::shared_ptr<const void> m_owner;
};
