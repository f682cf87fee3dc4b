// Menus of the program's resources: the text form read and refused, the menus the program
// carries, and a built menu that sends its commands and takes their states.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/KVAppMenuResource.h"
#include "platform/ui/FrameWindow.h"

namespace {

TEST(MenuResource, TextFormReadAndRefused)
{
    const auto menu = KVAppMenuResource::Parse("# comment\nPOPUP \"Edit\"\n57635 \"Cu&t\" \"Ctrl+X\"\nSEPARATOR\r\n"
                                               "  33337 \"Transform Actor\"  \nPOPUP \"More\"\n1 \"One\"\n");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetPopups().size(), 2u);
    const auto& items = menu->GetPopups()[0].items;
    EXPECT_EQ(menu->GetPopups()[0].title, "Edit");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 57635u);
    EXPECT_EQ(items[0].label, "Cu&t");
    EXPECT_EQ(items[0].shortcut, "Ctrl+X");
    EXPECT_EQ(items[1].id, 0u);
    EXPECT_EQ(items[2].label, "Transform Actor");
    EXPECT_EQ(items[2].shortcut, "");

    for (const char* broken : {"", "1 \"Item before any popup\"", "POPUP Edit", "POPUP \"Edit\"\nx \"Word\"",
                               "POPUP \"Edit\"\n0 \"Zero\"", "POPUP \"Edit\"\n5 \"\"", "POPUP \"Edit\"\n5 \"Open",
                               "POPUP \"Edit\"\n5 \"A\" \"B\" \"C\"", "POPUP \"Edit\"\n5 \"A\" trailing"})
        EXPECT_FALSE(KVAppMenuResource::Parse(broken)) << broken;
}

TEST(MenuResource, TheProgramCarriesTheMenusItsWindowsShow)
{
    const auto actor = KVAppMenuResource::Load(323);
    ASSERT_TRUE(actor);
    ASSERT_EQ(actor->GetPopups().size(), 1u);
    EXPECT_EQ(actor->GetPopups()[0].title, "Selection");
    std::vector<uint32_t> ids;
    for (const auto& item : actor->GetPopups()[0].items)
        ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{57635, 57634, 57637, 0, 33223, 33224, 33225, 33226, 0, 33337, 0, 33317, 33221}));
    for (uint16_t id : {119, 381, 512, 5008, 5009, 5010})
        EXPECT_TRUE(KVAppMenuResource::Load(id)) << id;
    // The frame's classic menu is not part of the program: its categories stay empty.
    EXPECT_FALSE(KVAppMenuResource::Load(134));
}

TEST(MenuResource, ItemsSendTheirCommandsAndShowTheirStates)
{
    kvp::FrameWindow frame;
    std::vector<uint32_t> routed;
    frame.OnCommand(33320, [&](uint32_t id) { routed.push_back(id); });
    frame.OnUpdate(33320, [](kvp::CommandUI& state) { state.Enable(); state.SetCheck(); });
    const auto sound = KVAppMenuResource::Load(381);
    ASSERT_TRUE(sound);
    std::unique_ptr<QMenu> menu = sound->Build(frame.GetCommands());
    ASSERT_TRUE(menu);
    EXPECT_EQ(sound->Build(frame.GetCommands(), 1), nullptr);
    QAction* volume = menu->actions().at(0);
    QAction* remove = menu->actions().at(3);
    EXPECT_EQ(volume->text(), QStringLiteral("Add Sound Volume Action"));
    EXPECT_EQ(remove->text(), QStringLiteral("Remove Selection\tDel"));
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(volume->isEnabled());
    EXPECT_TRUE(volume->isChecked());
    EXPECT_FALSE(remove->isEnabled());  // no handler
    volume->trigger();
    EXPECT_EQ(routed, std::vector<uint32_t>{33320});
}

} // namespace
