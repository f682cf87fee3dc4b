// The font-list thread: the prepared content, taking it, building it again.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/KVAppCommandIds.h"
#include "app/KVAppLoadFontThread.h"
#include "core/fonts/KVFontFamilyList.h"

namespace {

// Waits (without asserting on time) until the condition holds or a generous limit passes.
template <typename F>
bool WaitFor(F condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return condition();
}

TEST(FontThreadTest, AskingBeforeTheFirstContentExistsWaitsForIt)
{
    KVFontFamilyList families;
    std::atomic<int> built{0};
    KVAppLoadFontThread thread(families, [&] { ++built; });
    const auto content = thread.TakeFontComboBox();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->GetCommandId(), KVAppIds::kFontFace);
    EXPECT_FALSE(content->GetFontNames().empty());  // the DejaVu fonts at least
    EXPECT_EQ(content->GetFontNames().size(), static_cast<size_t>(families.GetCount()));
    // Taken: the next request gets nothing, the copy template stays.
    EXPECT_EQ(thread.TakeFontComboBox(), nullptr);
    EXPECT_EQ(thread.GetFontComboBoxTemplate(), content);
    EXPECT_TRUE(WaitFor([&] { return built == 1; }));
}

TEST(FontThreadTest, ABuildRequestAfterTakingBuildsAgainWhileOneWaitingIsKept)
{
    KVFontFamilyList families;
    KVAppLoadFontThread thread(families, {});
    const auto first = thread.GetFontComboBoxTemplate();
    ASSERT_TRUE(first);
    thread.PostBuild();  // one is waiting: nothing happens
    thread.PostBuild();
    ASSERT_TRUE(thread.TakeFontComboBox());
    thread.PostBuild();
    ASSERT_TRUE(WaitFor([&] { return thread.GetBuildCount() == 2; }));
    const auto second = thread.TakeFontComboBox();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetFontNames(), first->GetFontNames());
    thread.Quit();
    EXPECT_EQ(thread.GetBuildCount(), 2u);
}

TEST(FontThreadTest, AThreadEndedBeforeAnyRequestAnswersWithoutWaiting)
{
    KVFontFamilyList families;
    KVAppLoadFontThread thread(families, {});
    thread.Quit();
    thread.PostBuild();  // after the end: ignored
    EXPECT_TRUE(thread.GetFontComboBoxTemplate());  // the first content was built before the end
}

} // namespace
