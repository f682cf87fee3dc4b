// Private messages delivered through the receiver's event queue.
#include "platform/ui/PrivateMessage.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace kvp {

void PostPrivateMessage(QObject* receiver, PrivateMessage message)
{
    if (!receiver)
        return;
    QPointer<QObject> guard(receiver);
    QMetaObject::invokeMethod(
        receiver,
        [guard, message = std::move(message)] {
            if (guard)
                SendPrivateMessage(guard.data(), message);
        },
        Qt::QueuedConnection);
}

int64_t SendPrivateMessage(QObject* receiver, const PrivateMessage& message)
{
    auto* target = dynamic_cast<MessageReceiver*>(receiver);
    return target ? target->OnPrivateMessage(message) : 0;
}

void SendMessageToDescendants(QWidget* window, const PrivateMessage& message)
{
    if (!window)
        return;
    // Children are listed before a handler can add or remove any.
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QPointer<QWidget> child : children) {
        if (!child)
            continue;
        SendPrivateMessage(child.data(), message);
        if (child)
            SendMessageToDescendants(child.data(), message);
    }
}

} // namespace kvp
