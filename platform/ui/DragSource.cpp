// Drags through QDrag with the stamped format data.
#include "platform/ui/DragSource.h"

#include <QCoreApplication>
#include <QDrag>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kvp {

Qt::DropAction StartDrag(QWidget& source, std::string_view format, const Bytes& bytes, const QPixmap& picture,
                         Qt::DropActions actions, const QPixmap& noDropCursor)
{
    auto* drag = new QDrag(&source);  // the source owns it until the drag ends
    auto* mime = new QMimeData;
    SetFormatData(*mime, format, bytes);
    drag->setMimeData(mime);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    if (!noDropCursor.isNull())
        drag->setDragCursor(noDropCursor, Qt::IgnoreAction);
    return drag->exec(actions);
}

bool DragEndWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && !m_escaped)
        m_released = true;
    else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
             !m_released)
        m_escaped = true;
    return QObject::eventFilter(watched, event);
}

DragOutcome DragEndWatcher::Outcome(Qt::DropAction action) const
{
    DragOutcome outcome;
    outcome.action = action;
    outcome.cancelled = action == Qt::IgnoreAction && !m_released;
    return outcome;
}

DragOutcome RunDrag(QWidget& source, std::string_view format, const Bytes& bytes, const QPixmap& picture,
                    QPoint hotSpot, Qt::DropActions actions)
{
    auto* drag = new QDrag(&source);
    auto* mime = new QMimeData;
    SetFormatData(*mime, format, bytes);
    drag->setMimeData(mime);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(hotSpot);
    }
    DragEndWatcher watcher;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(&watcher);
    // The toolkit's drag installs its own filter when the drag loop starts and swallows the keys
    // and buttons it handles; installed again from inside the loop, ours sees them first.
    QPointer<DragEndWatcher> guard(&watcher);
    QTimer::singleShot(0, app, [guard, app] {
        if (guard)
            app->installEventFilter(guard.data());
    });
    const Qt::DropAction action = drag->exec(actions);
    app->removeEventFilter(&watcher);
    return watcher.Outcome(action);
}

bool AcceptsFormat(const QMimeData* mime, std::string_view format)
{
    return mime && GetFormatData(*mime, format).has_value();
}

} // namespace kvp
