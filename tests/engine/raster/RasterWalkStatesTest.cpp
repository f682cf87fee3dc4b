// The walk states against the live active list they stand for: random crossings over styles with
// shared and negative keys, both fill rules and two-style kinds.
#include <compare>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterCrossingTable.h"
#include "player/raster/KVRasterEdge.h"
#include "player/raster/KVRasterFillStyle.h"
#include "player/raster/KVRasterSpanContext.h"
#include "player/raster/KVRasterWalkStates.h"

namespace {

// The live list's rules: larger keys first, a style activated later above earlier ones of its key,
// negative keys in the order they came; a style is active while its counter is not 0.
struct ModelEntry {
    int32_t slot;
    int8_t counter;
    auto operator<=>(const ModelEntry&) const = default;
};
using Model = std::vector<ModelEntry>;

void ToggleModel(Model& list, int32_t slot, const std::vector<int32_t>& keys, const KVRasterCrossingKind& kind)
{
    size_t at = 0;
    while (at < list.size() && list[at].slot != slot)
        ++at;
    const int8_t old = at < list.size() ? list[at].counter : 0;
    const int8_t counter = (kind.flags & KVRasterEdge::kFlagNonZero) ? static_cast<int8_t>(old + kind.direction)
                                                                     : static_cast<int8_t>(old == 0 ? 1 : 0);
    if (old != 0 && counter == 0) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (old != 0) {
        list[at].counter = counter;
    } else if (counter != 0) {
        const int32_t key = keys[static_cast<size_t>(slot)];
        size_t i = 0;
        if (key < 0)
            i = list.size();
        else
            while (i < list.size() && keys[static_cast<size_t>(list[i].slot)] > key)
                ++i;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), ModelEntry{slot, counter});
    }
}

struct KeyCase {
    std::string name;
    std::vector<int32_t> keys;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class RasterWalkStatesTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RasterWalkStatesTest, StepsMatchTheLiveListAndEqualListsShareOneState)
{
    const std::vector<int32_t>& keys = GetParam().keys;
    const int styles = static_cast<int>(keys.size());
    std::vector<KVRasterFillStyle> records(keys.size());
    // Kinds as the crossing table numbers them: one or two styles, either rule, either direction.
    std::vector<KVRasterCrossingKind> kinds;
    std::mt19937 random(1234);
    for (int i = 0; i < 48; ++i) {
        KVRasterCrossingKind kind;
        kind.slotA = static_cast<int32_t>(random() % styles);
        kind.slotB = i % 4 == 3 ? static_cast<int32_t>(random() % styles) : -1;
        kind.fillA = &records[static_cast<size_t>(kind.slotA)];
        kind.fillB = kind.slotB >= 0 ? &records[static_cast<size_t>(kind.slotB)] : nullptr;
        kind.direction = random() % 2 ? 1 : -1;
        kind.flags = i % 3 == 0 ? 0 : KVRasterEdge::kFlagNonZero;
        kinds.push_back(kind);
    }
    KVRasterWalkStates states;
    // The second round walks after a clear, on the records and tables the first one left.
    for (int round = 0; round < 2; ++round) {
        states.Clear();
        std::map<Model, uint32_t> seen{{Model{}, KVRasterWalkStates::kEmpty}};
        for (int walk = 0; walk < 200; ++walk) {
            uint32_t state = KVRasterWalkStates::kEmpty;
            Model model;
            for (int step = 0; step < 24; ++step) {
                const uint32_t k = static_cast<uint32_t>(random() % kinds.size());
                const KVRasterCrossingKind& kind = kinds[k];
                ToggleModel(model, kind.slotA, keys, kind);
                if (kind.slotB >= 0)
                    ToggleModel(model, kind.slotB, keys, kind);
                uint32_t to = states.Next(state, k);
                if (to == KVRasterWalkStates::kNone) {
                    to = states.Toggle(state, kind, keys.data());
                    states.SetNext(state, k, to);
                }
                ASSERT_EQ(states.Next(state, k), to);
                Model got;
                const KVRasterWalkStates::Entry* entries = states.Entries(to);
                for (uint32_t i = 0; i < states.Size(to); ++i) {
                    ASSERT_EQ(entries[i].key, keys[static_cast<size_t>(entries[i].Slot())]);
                    got.push_back({entries[i].Slot(), entries[i].Counter()});
                }
                ASSERT_EQ(got, model) << "round " << round << " walk " << walk << " step " << step;
                const auto [it, added] = seen.emplace(model, to);
                ASSERT_EQ(it->second, to) << "one list, two states (round " << round << " walk " << walk << " step "
                                          << step << ")";
                state = to;
            }
        }
    }
}

// A set kept by its top style belongs to one resolve: the next one's sets are other objects, also
// where the last resolve added no state.
TEST(RasterWalkStatesTopSetTest, KeptUntilTheNextClearOnly)
{
    KVRasterWalkStates states;
    KVRasterStyleSet set;
    states.SetTopSet(5, &set);
    EXPECT_EQ(states.GetTopSet(5), &set);
    EXPECT_EQ(states.GetTopSet(4), nullptr);
    EXPECT_EQ(states.GetTopSet(6), nullptr);
    states.Clear();
    EXPECT_EQ(states.GetTopSet(5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RasterWalkStatesTest,
    ::testing::Values(KeyCase{"DistinctKeys", {1 << 16, 2 << 16, 3 << 16, 4 << 16, 5 << 16, 6 << 16}},
                      KeyCase{"SharedKeys", {3 << 16, 3 << 16, 1 << 16, 3 << 16, 7 << 16, 1 << 16, 0}},
                      KeyCase{"NegativeKeys", {2 << 16, -1, -1, 5 << 16, -3, 2 << 16, 0, -1}},
                      // Lists long enough for searches of several rounds, of every length.
                      KeyCase{"ManyKeys",
                              {9, 40, 3, 27, 40, 14, 1, 33, 22, 8, 35, 5, 19, 30, 12, 26, 2, 38, 17, 24,
                               11, 36, 6, 29, 15, 21, 4, 34, 18, 25, 10, 39, 7, 31, 13, 23, 16, 37, 20, 28}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

} // namespace
