// The act drag source: each step reaches the stage view, Escape and other buttons cancel, the
// released left button drops, and a repeated drop effect asks the owner once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ui/KVAppThemeViewDropSource.h"

namespace {

using Source = KVAppThemeViewDropSource;

struct RecordingOwner : Source::Owner {
    std::vector<std::string> log;
    bool BeginActDrag() override
    {
        log.push_back("begin");
        return true;
    }
    void EndActDrag() override { log.push_back("end"); }
    void MoveActDrag() override { log.push_back("move"); }
    int32_t ActDragFeedback(uint32_t effect) override
    {
        log.push_back("feedback " + std::to_string(effect));
        return 7;
    }
};

TEST(DropSourceTest, DragStepsReachTheOwner)
{
    struct Case {
        bool escape;
        uint32_t keys;
        int32_t result;
        const char* told;
    };
    const Case cases[] = {
        {true, Source::kLeftButton, Source::kCancel, "end"},
        {false, Source::kLeftButton | Source::kRightButton, Source::kCancel, "end"},
        {false, Source::kMiddleButton, Source::kCancel, "end"},
        {false, Source::kLeftButton, Source::kContinue, "move"},
        {false, 0, Source::kDrop, "end"},
    };
    for (const Case& c : cases) {
        RecordingOwner owner;
        Source source;
        source.SetOwner(&owner);
        EXPECT_EQ(source.QueryContinueDrag(c.escape, c.keys), c.result) << c.keys;
        EXPECT_EQ(owner.log, std::vector<std::string>{c.told});
        Source lonely;
        EXPECT_EQ(lonely.QueryContinueDrag(c.escape, c.keys), c.result) << "the same without an owner";
    }
}

TEST(DropSourceTest, ARepeatedEffectAsksTheOwnerOnce)
{
    RecordingOwner owner;
    Source source;
    source.SetOwner(&owner);
    EXPECT_TRUE(source.OnBeginDrag());
    EXPECT_EQ(source.GiveFeedback(2), 7);
    EXPECT_EQ(source.GiveFeedback(2), Source::kUseDefaultCursors);
    EXPECT_EQ(source.GiveFeedback(1), 7);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"begin", "feedback 2", "feedback 1"}));
    source.SetOwner(&owner);
    EXPECT_EQ(source.GiveFeedback(1), 7) << "a new owner starts without a remembered effect";
}

} // namespace
