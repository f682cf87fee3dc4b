// The pane toolbar: buttons follow the owner's states, and run-time tooltips; on a stop pane.
#include <gtest/gtest.h>

#include <QAction>

#include "panes/KVAppIntegratedToolBar.h"

namespace {

TEST(IntegratedToolBarTest, ButtonsFollowTheOwnerAndTooltipsChangeAtRunTime)
{
    KVAppIntegratedToolBar bar;
    bar.AddCommand(1, KVString(u"Do the first thing.\nFirst"));
    bar.AddCommand(2, KVString(u"Second"));
    bar.AddCommand(KVAppIntegratedToolBar::kPreviewNextCustomAction, KVString(u"Preview the next action.\nPreview"));
    std::vector<uint32_t> ran;
    bar.SetOwner(
        [](uint32_t id, KVAppIntegratedToolBar::CommandState& state) {
            if (id == 2)
                return false; // no handler
            state.enabled = id == 1;
            state.check = 1;
            return true;
        },
        [&](uint32_t id) { ran.push_back(id); });
    bar.UpdateCommandUI(false);
    EXPECT_TRUE(bar.FindCommand(1)->isEnabled());
    EXPECT_TRUE(bar.FindCommand(1)->isChecked());
    EXPECT_TRUE(bar.FindCommand(2)->isEnabled()) << "kept without a handler";
    bar.UpdateCommandUI(true);
    EXPECT_FALSE(bar.FindCommand(2)->isEnabled());
    bar.FindCommand(1)->trigger();
    EXPECT_EQ(ran, std::vector<uint32_t>{1});

    KVString description;
    EXPECT_EQ(bar.GetTooltip(1, &description), u"First");
    EXPECT_EQ(description, u"Do the first thing.");
    const KVString custom(u"Preview \"Wave\" custom action for the selected actor.\nPreview \"Wave\" Custom Action");
    bar.SetPreviewActionText(&custom);
    EXPECT_EQ(bar.GetTooltip(KVAppIntegratedToolBar::kPreviewNextCustomAction), u"Preview \"Wave\" Custom Action");
    const KVString noFeed(u"No line feed");
    bar.SetPreviewActionText(&noFeed);
    EXPECT_TRUE(bar.GetTooltip(KVAppIntegratedToolBar::kPreviewNextCustomAction).IsEmpty());
    bar.SetPreviewActionText(nullptr);
    EXPECT_EQ(bar.GetTooltip(KVAppIntegratedToolBar::kPreviewNextCustomAction), u"Preview");
}

TEST(IntegratedToolBarTest, WithoutItsPictureStripAToolbarKeepsItsLabels)
{
    KVAppIntegratedToolBar bar;
    bar.AddCommand(1, KVString(u"Do the first thing.\nFirst"));
    EXPECT_FALSE(bar.SetButtonPictures(1, 16)) << "the program has no picture 1";
    EXPECT_EQ(bar.FindCommand(1)->text().toStdString(), "First");
    EXPECT_TRUE(bar.FindCommand(1)->icon().isNull());
}

} // namespace
