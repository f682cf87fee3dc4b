// The pointer schedule swfplay takes on its command line: presses and releases happen where the
// last move left the pointer, and a malformed schedule is refused as a whole.
#include <gtest/gtest.h>

#include "tools/swfplay/PointerSchedule.h"

namespace kvtools {
namespace {

TEST(PointerScheduleTest, ActionsKeepTheirOrderAndTheLastPosition)
{
    const auto actions = ParsePointerSchedule("2:move:30:-4;3:down;;3:move:7:8;4:up");
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->size(), 4u);
    const int expected[][4] = {{2, 3, 30, -4}, {3, 4, 30, -4}, {3, 3, 7, 8}, {4, 5, 7, 8}};
    for (size_t i = 0; i < actions->size(); ++i) {
        const PointerAction& action = (*actions)[i];
        EXPECT_EQ((std::vector<long>{action.frame, action.kind, action.x, action.y}),
                  (std::vector<long>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
            << i;
    }
    EXPECT_TRUE(ParsePointerSchedule("")->empty());
}

TEST(PointerScheduleTest, MalformedSchedulesAreRefused)
{
    for (const char* text : {"move:1:2", "0:down", "x:down", "2:move:1", "2:move:1:2:3", "2:click", "2:down:1",
                             "2:move:1.5:2", "2:move:99999:0", "-1:up", "2:move:1:2;3"}) {
        EXPECT_FALSE(ParsePointerSchedule(text)) << text;
    }
}

} // namespace
} // namespace kvtools
