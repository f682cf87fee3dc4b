// The arithmetic of the tour windows as tables: the stage fit of the tab view, the theme cards'
// size and scrolling, and the colour words of the ribbon's colour buttons.
#include <gtest/gtest.h>

#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeSelectionView.h"
#include "document/ui/KVAppThemeView.h"

namespace {

struct FitCase {
    const char* what;
    KVAppThemeView::StageFitInput input;
    bool placed;
    KVRect expected;
};

TEST(StageFitTest, FitsTheStageIntoTheVisibleArea)
{
    // Full areas are the content size plus the 6-pixel inset on each side (and the lower band
    // of 50 pixels when the layout-stop flag is clear).
    const FitCase cases[] = {
        {"smaller stage keeps its size, centred", {800, 600, 1012, 712, 0, true}, true, {106, 56, 906, 656}},
        {"band below: centred above the lowest 50 pixels", {800, 600, 1012, 762, 0, false}, true, {106, 56, 906, 656}},
        {"stage as wide as the area is scaled (strict test, truncated)", {1000, 102, 1012, 712, 0, true}, true,
         {6, 305, 1006, 406}},
        {"same proportions: the available width", {1600, 1200, 812, 612, 0, true}, true, {6, 6, 806, 606}},
        {"tall stage fills the height", {600, 1200, 1012, 712, 0, true}, true, {331, 6, 681, 706}},
        {"wide stage fills the width", {2000, 500, 1012, 712, 0, true}, true, {6, 231, 1006, 481}},
        {"layout bar pushes the stage down", {800, 600, 1012, 732, 20, true}, true, {106, 76, 906, 676}},
        {"no width", {0, 600, 1012, 712, 0, true}, false, {}},
        {"no height", {800, 0, 1012, 712, 0, false}, false, {}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KVRect> fitted = KVAppThemeView::FitStage(c.input);
        ASSERT_EQ(fitted.has_value(), c.placed);
        if (!fitted)
            continue;
        EXPECT_EQ(fitted->left, c.expected.left);
        EXPECT_EQ(fitted->top, c.expected.top);
        EXPECT_EQ(fitted->right, c.expected.right);
        EXPECT_EQ(fitted->bottom, c.expected.bottom);
    }
}

TEST(ThemeCardArithmeticTest, CardSizeFollowsTheClientWidth)
{
    struct Case {
        int client, scrollBar;
        KVAppThemeSelectionView::CardSize expected;
    };
    const Case cases[] = {
        {1200, 16, {900, 250, 906, 256}},  // capped at 900
        {700, 16, {684, 250, 690, 256}},   // client minus the scroll bar
        {500, 3, {500, 251, 506, 257}},    // wider than the client: shrunk in proportion
        {2, 16, {-14, 250, -8, 256}},      // a client narrower than the bar is not divided by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        const auto size = KVAppThemeSelectionView::ComputeCardSize(c.client, c.scrollBar);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
        EXPECT_EQ(size.stepX, c.expected.stepX);
        EXPECT_EQ(size.stepY, c.expected.stepY);
    }
}

TEST(ThemeCardArithmeticTest, ScrollingStaysWithinTheContent)
{
    using View = KVAppThemeSelectionView;
    // Maximum = 1000 - 406 + 6 + 1 = 601; a page is 400.
    auto state = [](int position) { return View::ScrollState{position, 1000, 406, 256}; };
    struct Case {
        int from;
        View::ScrollCode code;
        int track;
        int expected;
    };
    const Case cases[] = {
        {0, View::kLineUp, 0, 0},          {100, View::kLineUp, 0, 0},        {0, View::kLineDown, 0, 256},
        {500, View::kLineDown, 0, 601},    {601, View::kLineDown, 0, 601},    {0, View::kPageDown, 0, 400},
        {500, View::kPageUp, 0, 100},      {300, View::kPageDown, 0, 601},    {0, View::kThumbPosition, 300, 0},
        {0, View::kThumbTrack, 300, 300},  {200, View::kOther, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " code " << c.code);
        EXPECT_EQ(View::ScrollTarget(state(c.from), c.code, c.track), c.expected);
    }
}

TEST(ColorWordTest, ButtonColoursBecomeOpaqueModelWords)
{
    EXPECT_EQ(KVAppThemeDoc::ModelColorFromButton(0x00112233), 0x332211FFu);
    EXPECT_EQ(KVAppThemeDoc::ModelColorFromButton(0x00000000), 0x000000FFu);
    // A translucent model colour shows without its alpha.
    EXPECT_EQ(KVAppThemeDoc::ButtonColorFromModel(0x33221180), 0x00112233u);
    EXPECT_EQ(KVAppThemeDoc::ButtonColorFromModel(KVAppThemeDoc::ModelColorFromButton(0x00ABCDEF)), 0x00ABCDEFu);
}

} // namespace
