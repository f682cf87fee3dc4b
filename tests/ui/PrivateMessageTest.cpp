// Private messages: queued delivery, descendants, receivers that go away, other threads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/PrivateMessage.h"

namespace {

struct Receiver : QWidget, kvp::MessageReceiver {
    Receiver(QWidget* parent, std::string name, std::vector<std::string>* log)
        : QWidget(parent), name(std::move(name)), log(log)
    {
    }
    int64_t OnPrivateMessage(const kvp::PrivateMessage& message) override
    {
        const int* value = std::any_cast<int>(&message.lParam);
        log->push_back(name + ":" + std::to_string(message.message) + ":" + std::to_string(value ? *value : -1));
        return 42;
    }
    std::string name;
    std::vector<std::string>* log;
};

TEST(PrivateMessageTest, PostedMessagesArriveLaterWithTheirValues)
{
    std::vector<std::string> log;
    Receiver receiver(nullptr, "r", &log);
    kvp::PostPrivateMessage(&receiver, {0x613, 0, 7});
    EXPECT_TRUE(log.empty());
    QApplication::processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"r:1555:7"});
    EXPECT_EQ(kvp::SendPrivateMessage(&receiver, {1, 0, 3}), 42);
    QWidget plain;
    EXPECT_EQ(kvp::SendPrivateMessage(&plain, {1, 0, 3}), 0);
}

TEST(PrivateMessageTest, MessagesToAReceiverThatIsGoneAreDropped)
{
    std::vector<std::string> log;
    auto receiver = std::make_unique<Receiver>(nullptr, "r", &log);
    kvp::PostPrivateMessage(receiver.get(), {1, 0, 1});
    receiver.reset();
    QApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

TEST(PrivateMessageTest, EveryDescendantButTheWindowGetsTheMessageParentsFirst)
{
    std::vector<std::string> log;
    Receiver top(nullptr, "top", &log);
    auto* a = new Receiver(&top, "a", &log);
    new Receiver(a, "a1", &log);
    auto* plain = new QWidget(&top);  // takes no messages, but its children do
    new Receiver(plain, "b1", &log);
    kvp::SendMessageToDescendants(&top, {0x5FF, 0, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"a:1535:2", "a1:1535:2", "b1:1535:2"}));
}

TEST(PrivateMessageTest, WorkerThreadsPostToTheUiThread)
{
    std::vector<std::string> log;
    Receiver receiver(nullptr, "r", &log);
    std::thread worker([&] { kvp::PostPrivateMessage(&receiver, {9, 0, 1}); });
    worker.join();
    QApplication::processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"r:9:1"});
}

} // namespace
