// Private window messages: a number and two parameters (the second any value), posted to run
// later on the UI thread or sent at once, also to every descendant of a window.
#pragma once

#include <any>
#include <cstdint>

class QObject;
class QWidget;

namespace kvp {

struct PrivateMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    std::any lParam;
};

// Windows that take private messages derive from this as well.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // The message's result; 0 when not handled.
    virtual int64_t OnPrivateMessage(const PrivateMessage& message) = 0;
};

// Queues the message for the receiver; it is dropped when the receiver is gone by then or takes
// no private messages. Safe to call from any thread.
void PostPrivateMessage(QObject* receiver, PrivateMessage message);

// Delivers the message now; 0 when the receiver takes no private messages.
int64_t SendPrivateMessage(QObject* receiver, const PrivateMessage& message);

// Sends the message to every descendant widget of the window (not the window itself), parents
// before children.
void SendMessageToDescendants(QWidget* window, const PrivateMessage& message);

} // namespace kvp
