// How the styles and kinds of the pass given last are numbered in the pass given now, for a
// worker taking on the walk states it kept (KVRasterPassKey::Update's slower path).
#include <algorithm>
#include <tuple>

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterFillStyle.h"
#include "player/raster/KVRasterPassKey.h"

KVRasterFillStyle* KVRasterPassOwner::RecordOf(const KVRasterFillStyle* old) const
{
    const auto it = std::lower_bound(records.begin(), records.end(), old,
                                     [](const auto& entry, const KVRasterFillStyle* p) { return entry.first < p; });
    return it != records.end() && it->first == old ? it->second : nullptr;
}

bool KVRasterPassKey::MapStyles(const KVRasterCrossingTable& table, KVRasterPassOwner& owner) const
{
    // A state is a list of (key, number, counter) and its set follows from how each of its styles
    // shows; a step follows from the state and the kind's two numbers, direction and rule. So any
    // pairing of old and new styles that show alike, with their keys in the same order, keeps
    // every state, step and set right (colours are worked out again). Styles are paired in the
    // order they are numbered (the order objects are drawn), each with the first old style after
    // the last one paired that shows alike in the same colour, else with the old style of the same
    // record when that one comes after it: objects left out or added then leave the rest paired.
    const size_t lastStyles = m_styles.size();
    const size_t styles = m_nextStyles.size();
    struct Old {
        uint64_t showing;
        uint64_t color;
        int32_t slot;
        auto Tie() const { return std::tie(showing, color, slot); }
    };
    std::vector<Old> byLook(lastStyles);
    std::vector<std::pair<uintptr_t, int32_t>> byRecord(lastStyles);
    for (size_t i = 0; i < lastStyles; ++i) {
        byLook[i] = {m_styles[i].Showing(), m_styles[i].color, static_cast<int32_t>(i)};
        byRecord[i] = {m_styles[i].style, static_cast<int32_t>(i)};
    }
    std::sort(byLook.begin(), byLook.end(), [](const Old& a, const Old& b) { return a.Tie() < b.Tie(); });
    std::sort(byRecord.begin(), byRecord.end());

    owner.slots.assign(lastStyles, -1);
    int32_t last = -1;
    for (size_t j = 0; j < styles; ++j) {
        const Style& now = m_nextStyles[j];
        const Old want{now.Showing(), now.color, last + 1};
        const auto alike = std::lower_bound(byLook.begin(), byLook.end(), want,
                                            [](const Old& a, const Old& b) { return a.Tie() < b.Tie(); });
        int32_t found = -1;
        if (alike != byLook.end() && alike->showing == want.showing && alike->color == want.color) {
            found = alike->slot;
        } else {
            const auto same = std::lower_bound(byRecord.begin(), byRecord.end(), std::make_pair(now.style, int32_t(-1)));
            if (same != byRecord.end() && same->first == now.style && same->second > last &&
                m_styles[static_cast<size_t>(same->second)].Showing() == want.showing)
                found = same->second;
        }
        if (found >= 0) {
            owner.slots[static_cast<size_t>(found)] = static_cast<int32_t>(j);
            last = found;
        }
    }

    // States keep their entries in key order (negative keys last, in any order): paired keys
    // must keep theirs, equal ones equal.
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (size_t i = 0; i < lastStyles; ++i) {
        const int32_t j = owner.slots[i];
        if (j >= 0 && m_styles[i].Key() >= 0)
            keys.emplace_back(m_styles[i].Key(), m_nextStyles[static_cast<size_t>(j)].Key());
    }
    std::sort(keys.begin(), keys.end());
    for (size_t i = 1; i < keys.size(); ++i)
        if ((keys[i].first == keys[i - 1].first) != (keys[i].second == keys[i - 1].second) ||
            keys[i].second < keys[i - 1].second)
            return false;

    const int32_t* slotKeys = table.SlotKeys();
    owner.keys.assign(slotKeys, slotKeys + styles);
    owner.records.clear();
    for (size_t i = 0; i < lastStyles; ++i) {
        const int32_t j = owner.slots[i];
        if (j >= 0)
            owner.records.emplace_back(reinterpret_cast<const KVRasterFillStyle*>(m_styles[i].style),
                                       table.SlotStyles()[j]);
    }
    std::sort(owner.records.begin(), owner.records.end());

    // Each old kind as the new kind that names the paired styles with the same direction and rule.
    struct New {
        uint64_t slots;
        uint32_t mode;
        uint32_t index;
        auto Tie() const { return std::tie(slots, mode, index); }
    };
    auto pack = [](int32_t a, int32_t b) { return uint64_t(uint32_t(a + 1)) << 32 | uint32_t(b + 1); };
    const size_t kinds = m_nextKinds.size();
    const KVRasterCrossingKind* k = table.GetKinds();
    std::vector<New> byStyles(kinds);
    for (size_t i = 0; i < kinds; ++i)
        byStyles[i] = {pack(k[i].slotA, k[i].slotB), k[i].Mode(), static_cast<uint32_t>(i)};
    std::sort(byStyles.begin(), byStyles.end(), [](const New& a, const New& b) { return a.Tie() < b.Tie(); });
    // The new number of an old record (-1: none; -2: gone).
    auto slotOf = [&](uintptr_t record) -> int32_t {
        if (!record)
            return -1;
        const auto it = std::lower_bound(byRecord.begin(), byRecord.end(), std::make_pair(record, int32_t(-1)));
        if (it == byRecord.end() || it->first != record)
            return -2;
        const int32_t j = owner.slots[static_cast<size_t>(it->second)];
        return j >= 0 ? j : -2;
    };
    owner.kinds.assign(m_kinds.size(), KVRasterPassOwner::kGone);
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        const int32_t a = slotOf(m_kinds[i].fillA), b = slotOf(m_kinds[i].fillB);
        if (a == -2 || b == -2)
            continue;
        const New want{pack(a, b), m_kinds[i].mode, 0};
        const auto it = std::lower_bound(byStyles.begin(), byStyles.end(), want,
                                         [](const New& x, const New& y) { return x.Tie() < y.Tie(); });
        if (it != byStyles.end() && it->slots == want.slots && it->mode == want.mode)
            owner.kinds[i] = it->index;
    }
    return true;
}
