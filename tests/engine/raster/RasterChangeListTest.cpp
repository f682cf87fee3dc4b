// A sub-row's change list: changes written one at a time and in runs past the list's room keep
// what was written before, each sub-row's list apart, and a row's end empties them all.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterSpanContext.h"

namespace {

// Writes `count` changes to `slot` in runs of `run` (0: one AddChange each), as the walk does.
void Write(KVRasterSpanContext& context, std::vector<KVRasterStyleSet>& sets, int slot, int count, int run,
           std::vector<KVRasterSetChange>& expected)
{
    auto set = [&](int i) { return &sets[static_cast<size_t>(i + slot) % sets.size()]; };
    for (int i = 0; i < count;) {
        const int n = run == 0 ? 1 : std::min(run, count - i);
        if (run == 0) {
            context.AddChange(slot, i, set(i));
            expected.push_back({i, set(i)});
        } else {
            // Room for the whole run, of which the walk keeps only some (here every other one).
            KVRasterSetChange* out = context.BeginChanges(slot, static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                *out = {i + k, set(i + k)};
                if (k % 2 == 0) {
                    expected.push_back(*out);
                    ++out;
                }
            }
            context.EndChanges(slot, out);
        }
        i += n;
    }
}

void ExpectChanges(const KVRasterSpanContext& context, int slot, const std::vector<KVRasterSetChange>& expected)
{
    const auto list = context.GetChanges(slot);
    ASSERT_EQ(list.size(), expected.size()) << "slot " << slot;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[i].sx, expected[i].sx) << "slot " << slot << " change " << i;
        EXPECT_EQ(list[i].set, expected[i].set) << "slot " << slot << " change " << i;
    }
}

TEST(RasterChangeListTest, ListsGrowKeepingTheirChangesAndEmptyAtARowsEnd)
{
    struct Case {
        int count;
        int run;
    };
    // One change, growth one change at a time, runs larger than the room, runs that cross it.
    const Case cases[KVRasterSpanContext::kMaxSubRows] = {{1, 0}, {300, 0}, {700, 257}, {500, 3}};
    KVRasterSpanContext context;
    std::vector<KVRasterStyleSet> sets(7);
    for (int row = 0; row < 3; ++row) {
        std::vector<KVRasterSetChange> expected[KVRasterSpanContext::kMaxSubRows];
        // Later rows write the lists in another order and at other lengths, into the grown stores.
        for (int j = 0; j < KVRasterSpanContext::kMaxSubRows; ++j) {
            const int slot = (j + row) % KVRasterSpanContext::kMaxSubRows;
            Write(context, sets, slot, cases[j].count * (row + 1), cases[j].run, expected[slot]);
        }
        for (int slot = 0; slot < KVRasterSpanContext::kMaxSubRows; ++slot)
            ExpectChanges(context, slot, expected[slot]);
        context.ClearRow();
        for (int slot = 0; slot < KVRasterSpanContext::kMaxSubRows; ++slot)
            EXPECT_TRUE(context.GetChanges(slot).empty()) << "row " << row << " slot " << slot;
    }
}

} // namespace
