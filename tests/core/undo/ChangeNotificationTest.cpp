// Change notification: enable and suspend counts, the application-wide list, re-entrant dispatch.
#include <gtest/gtest.h>

#include "tests/core/undo/UndoTestSupport.h"

namespace {

using kvtest::ChangeEvent;
using kvtest::RecordingListener;
using Codes = std::vector<KVChangeCode>;

class ChangeNotification : public ::testing::Test {
protected:
    kvtest::UndoDocument document;
    KVChangeObject source;
    RecordingListener global;

    void SetUp() override { document.changes.AddListener(&global); }
};

TEST_F(ChangeNotification, ReachesOwnListenersThenTheApplicationWideOnes)
{
    RecordingListener a;
    std::vector<const char*> order;
    a.onChange = [&](const ChangeEvent&) { order.push_back("a"); };
    global.onChange = [&](const ChangeEvent&) { order.push_back("global"); };
    EXPECT_TRUE(source.AddListener(&a));
    EXPECT_FALSE(source.AddListener(&a));

    source.NotifyChange(7, 42);
    EXPECT_EQ(order, (std::vector<const char*>{"a", "global"}));
    ASSERT_EQ(global.events.size(), 1u);
    EXPECT_EQ(global.events[0].source, &source);
    EXPECT_EQ(global.events[0].argument, 42u);

    // An object without listeners still reaches the application-wide ones.
    KVChangeObject lonely;
    lonely.NotifyChange(8, 0);
    EXPECT_EQ(global.events.back().source, &lonely);

    // The document's own change object calls its listeners once, not twice.
    global.events.clear();
    document.changes.NotifyChange(9, 0);
    EXPECT_EQ(global.Codes(), Codes{9});
}

TEST_F(ChangeNotification, EnableSuspendAndLock)
{
    RecordingListener a;
    source.AddListener(&a);
    a.DisableListening();
    source.NotifyChange(1, 0);
    EXPECT_TRUE(a.events.empty());
    a.EnableListening();
    source.NotifyChange(2, 0);
    EXPECT_EQ(a.Codes(), Codes{2});

    // A suspended source sends nothing, not even globally; global notifications still go out.
    source.SuspendNotifications();
    source.NotifyChange(3, 0);
    NotifyGlobalChange(4, 0);
    source.ResumeNotifications();
    EXPECT_EQ(a.Codes(), Codes{2});
    EXPECT_EQ(global.Codes(), (Codes{1, 2, 4}));
    EXPECT_EQ(global.events.back().source, nullptr);

    {
        KVNotificationLockGuard lock;
        source.NotifyChange(5, 0);
        NotifyGlobalChange(6, 0);
    }
    LowerNotificationLock();  // never below 0
    EXPECT_EQ(GetNotificationLock(), 0u);
    EXPECT_EQ(global.Codes(), (Codes{1, 2, 4}));
}

TEST_F(ChangeNotification, ListenerRemovingItselfStaysUntilTheOutermostDispatchEnds)
{
    RecordingListener a, b;
    source.AddListener(&a);
    source.AddListener(&b);
    int nested = 0;
    a.onChange = [&](const ChangeEvent& event) {
        if (event.code == 1) {
            EXPECT_TRUE(source.RemoveListener(&a));
            EXPECT_TRUE(source.RemoveListener(&a));  // a second request changes nothing
            ++nested;
            source.NotifyChange(2, 0);               // nested: a is no longer called
        }
    };
    source.NotifyChange(1, 0);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(a.Codes(), Codes{1});
    EXPECT_EQ(b.Codes(), (Codes{2, 1}));
    EXPECT_EQ(source.GetListenerList().GetCount(), 1);
    EXPECT_FALSE(source.RemoveListener(&a));
}

TEST_F(ChangeNotification, RemovedThenAddedAgainStays)
{
    RecordingListener a, b;
    source.AddListener(&a);
    source.AddListener(&b);
    a.onChange = [&](const ChangeEvent&) {
        source.RemoveListener(&b);
        EXPECT_FALSE(source.AddListener(&b));
    };
    source.NotifyChange(1, 0);
    EXPECT_EQ(b.Codes(), Codes{1});
    EXPECT_EQ(source.GetListenerList().GetCount(), 2);
}

TEST_F(ChangeNotification, CancellingOnePendingRemovalKeepsTheOthers)
{
    RecordingListener trigger, a, b, c;
    for (RecordingListener* listener : {&trigger, &a, &b, &c})
        source.AddListener(listener);
    trigger.onChange = [&](const ChangeEvent&) {
        source.RemoveListener(&a);
        source.RemoveListener(&b);
        source.RemoveListener(&c);
        source.AddListener(&b);
        EXPECT_TRUE(source.GetListenerList().IsRemovalPending(&a));
        EXPECT_FALSE(source.GetListenerList().IsRemovalPending(&b));
        EXPECT_TRUE(source.GetListenerList().IsRemovalPending(&c));
    };
    source.NotifyChange(1, 0);
    EXPECT_TRUE(a.events.empty());
    EXPECT_EQ(b.Codes(), Codes{1});
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(source.GetListenerList().GetCount(), 2);
}

TEST_F(ChangeNotification, ListenerAddedDuringADispatchIsCalledByIt)
{
    RecordingListener a, late;
    source.AddListener(&a);
    a.onChange = [&](const ChangeEvent&) { source.AddListener(&late); };
    source.NotifyChange(1, 0);
    EXPECT_EQ(late.Codes(), Codes{1});
}

TEST_F(ChangeNotification, RemoveAllDuringADispatchWaitsForItsEnd)
{
    RecordingListener a, b;
    source.AddListener(&a);
    source.AddListener(&b);
    a.onChange = [&](const ChangeEvent&) { source.RemoveAllListeners(); };
    source.NotifyChange(1, 0);
    EXPECT_TRUE(b.events.empty());
    EXPECT_TRUE(source.GetListenerList().IsEmpty());
    EXPECT_FALSE(source.GetListenerList().HasBlocks());
}

TEST_F(ChangeNotification, DestroyedDocumentObjectLeavesNoApplicationList)
{
    {
        KVChangeObject active;
        SetApplicationListenerList(&active.GetListenerList());
    }
    EXPECT_EQ(GetApplicationListenerList(), nullptr);
    source.NotifyChange(1, 0);  // must not touch the destroyed list
}

} // namespace
