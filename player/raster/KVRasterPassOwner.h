// The owner token of the walk states, steps and sets a worker keeps between resolves, with what a
// worker that kept them for the pass before needs to take them on in this one.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct KVRasterFillStyle;

struct KVRasterPassOwner {
    static constexpr uint32_t kGone = 0xFFFFFFFFu;

    // The pass whose kept states this one takes on through the maps below (expired or empty:
    // none; what was kept for any other pass is dropped).
    std::weak_ptr<const KVRasterPassOwner> from;
    // False when the styles and kinds are numbered as before and only colours changed: the
    // kept sets are recoloured and nothing is renumbered.
    bool renumbered = false;
    // Each style number of `from` as numbered now (-1: gone), and each of its kinds (kGone).
    std::vector<int32_t> slots;
    std::vector<uint32_t> kinds;
    // The key of each style number now.
    std::vector<int32_t> keys;
    // The records of `from`'s styles that stay and the records they are now, by the old address.
    std::vector<std::pair<const KVRasterFillStyle*, KVRasterFillStyle*>> records;

    // The record `old` is now, or null when it is gone.
    KVRasterFillStyle* RecordOf(const KVRasterFillStyle* old) const;
};
