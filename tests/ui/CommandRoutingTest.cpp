// Commands routed frame -> view -> document, and their update states.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <memory>

#include "platform/ui/CommandActions.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/View.h"

namespace {

struct Chain {
    kvp::Document document;
    std::unique_ptr<kvp::FrameWindow> frame = std::make_unique<kvp::FrameWindow>();
    kvp::View* view = new kvp::View(&document);
    std::vector<std::string> log;

    Chain() { frame->AddView(view, "View"); }
    void Handle(kvp::CommandTarget& target, const std::string& who, uint32_t id)
    {
        target.OnCommand(id, [this, who](uint32_t) { log.push_back(who); });
    }
};

TEST(CommandRoutingTest, FirstTargetAlongTheRouteRunsTheCommand)
{
    struct Case {
        bool frame, view, document;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, true, "frame"}, {false, true, true, "view"}, {false, false, true, "document"},
        {false, false, false, ""},
    };
    for (const Case& c : cases) {
        Chain chain;
        if (c.frame)
            chain.Handle(*chain.frame, "frame", 100);
        if (c.view)
            chain.Handle(*chain.view, "view", 100);
        if (c.document)
            chain.Handle(chain.document, "document", 100);
        const bool routed = chain.frame->RouteCommand(100);
        EXPECT_EQ(routed, std::string(c.expected) != "") << c.expected;
        EXPECT_EQ(chain.log.empty() ? "" : chain.log.front(), std::string(c.expected));
        EXPECT_LE(chain.log.size(), 1u);
    }
}

TEST(CommandRoutingTest, UpdateStateComesFromTheFirstUpdateHandlerElseFromHandlerPresence)
{
    Chain chain;
    chain.Handle(chain.document, "document", 1);  // handler, no update handler: enabled
    chain.document.OnUpdate(2, [](kvp::CommandUI& state) { state.Enable(false); });
    chain.Handle(chain.document, "document", 2);
    chain.view->OnUpdate(3, [](kvp::CommandUI& state) {
        state.SetCheck(true);
        state.SetText("Checked");
    });
    chain.frame->OnUpdateRange(10, 19, [](kvp::CommandUI& state) { state.SetRadio(state.id == 12); });

    auto update = [&](uint32_t id) {
        kvp::CommandUI state;
        state.id = id;
        chain.frame->RouteUpdate(state);
        return state;
    };
    EXPECT_TRUE(update(1).enabled.value());
    EXPECT_FALSE(update(2).enabled.value());
    EXPECT_FALSE(update(4).enabled.value());  // nobody handles it
    const kvp::CommandUI three = update(3);
    EXPECT_TRUE(three.checked.value());
    EXPECT_EQ(three.text.value(), "Checked");
    EXPECT_TRUE(update(12).radio.value());
    EXPECT_FALSE(update(13).radio.value());
}

TEST(CommandRoutingTest, RoutesThatLoopEndWithoutAHandler)
{
    struct Loop : kvp::CommandTarget {
        kvp::CommandTarget* next = nullptr;
        std::vector<kvp::CommandTarget*> RouteTargets() override { return {next}; }
    };
    Loop a, b;
    a.next = &b;
    b.next = &a;
    EXPECT_FALSE(a.RouteCommand(5));
    kvp::CommandUI state;
    state.id = 5;
    a.RouteUpdate(state);
    EXPECT_FALSE(state.enabled.value());
}

TEST(CommandRoutingTest, MenusRunTheUpdateHandlersBeforeTheyOpenAndActionsRouteTheirCommand)
{
    Chain chain;
    bool enabled = false;
    chain.document.OnUpdate(7, [&](kvp::CommandUI& state) {
        state.Enable(enabled);
        state.SetCheck(enabled);
    });
    chain.Handle(chain.document, "document", 7);
    QMenu menu;
    QAction* action = chain.frame->GetCommands().AddToMenu(menu, 7, "Seven", "Status text\nTip");
    EXPECT_EQ(action->statusTip(), QStringLiteral("Status text"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Tip"));

    enabled = true;
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
    action->trigger();
    ASSERT_EQ(chain.log.size(), 1u);

    enabled = false;
    chain.frame->GetCommands().UpdateAll();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(action->isChecked());
}

} // namespace
