// Seconds and counts typed into the ribbon's edits, read back as the model stores them.
#include <gtest/gtest.h>

#include "editor/KVStageTimeText.h"

namespace {

TEST(StageTimeText, SecondsReadBackAsTruncatedMilliseconds)
{
    struct Case {
        const char16_t* text;
        uint32_t ms;
    };
    const Case cases[] = {
        {u"2.01", 2009},   // 2.01 * 1000 lies just below 2010
        {u"1.234", 1234},  {u"2.5", 2500}, {u"0.001", 1}, {u"1,000", 1000000},
        {u"0", 0},         {u"-1", 0},     {u"abc", 0},   {u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVStageTimeText::ToMilliseconds(KVStageTimeText::ReadNumber(KVString(c.text))), c.ms)
            << KVString(c.text).ToUtf8();
}

TEST(StageTimeText, FormatsTwoDecimalsAndReadsWholeCounts)
{
    EXPECT_EQ(KVStageTimeText::FormatMilliseconds(2009).ToUtf8(), "2.01");
    EXPECT_EQ(KVStageTimeText::FormatMilliseconds(2000).ToUtf8(), "2.00");
    EXPECT_EQ(KVStageTimeText::FormatSeconds(0).ToUtf8(), "0.00");
    EXPECT_EQ(KVStageTimeText::ReadWholeNumber(KVString(u"1,000")), 1000);
    EXPECT_EQ(KVStageTimeText::ReadWholeNumber(KVString(u"text")), 0);
    EXPECT_EQ(KVStageTimeText::ReadWholeNumber(KVString(u"99999999999999999999999")), 0);
}

} // namespace
