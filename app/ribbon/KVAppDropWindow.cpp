// Drop windows: drag events turned into the window's operations and back into drop actions.
#include "app/ribbon/KVAppDropWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>

namespace {
Qt::DropAction ActionOf(int effect)
{
    if (effect & KVAppDropWindow::kMove)
        return Qt::MoveAction;
    if (effect & KVAppDropWindow::kCopy)
        return Qt::CopyAction;
    if (effect & KVAppDropWindow::kLink)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

int EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return KVAppDropWindow::kCopy;
    case Qt::MoveAction: return KVAppDropWindow::kMove;
    case Qt::LinkAction: return KVAppDropWindow::kLink;
    default: return KVAppDropWindow::kNone;
    }
}
} // namespace

KVAppDropWindow::KVAppDropWindow(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

void KVAppDropWindow::dragEnterEvent(QDragEnterEvent* event)
{
    m_lastEffect = OnDragEnter(*event->mimeData(), event->modifiers(), event->position().toPoint());
    if (m_lastEffect == kNone) {
        event->ignore();
        return;
    }
    event->setDropAction(ActionOf(m_lastEffect));
    event->accept();
}

void KVAppDropWindow::dragMoveEvent(QDragMoveEvent* event)
{
    m_lastEffect = OnDragOver(*event->mimeData(), event->modifiers(), event->position().toPoint());
    if (m_lastEffect == kNone) {
        event->ignore();
        return;
    }
    event->setDropAction(ActionOf(m_lastEffect));
    event->accept();
}

void KVAppDropWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    OnDragLeave();
    QWidget::dragLeaveEvent(event);
}

void KVAppDropWindow::dropEvent(QDropEvent* event)
{
    const int effect = EffectOf(event->dropAction());
    if (OnDrop(*event->mimeData(), effect, event->position().toPoint())) {
        event->setDropAction(ActionOf(effect));
        event->accept();
    } else {
        event->ignore();
    }
}

void KVAppDropWindow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    OnFocusGained();
}

void KVAppDropWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    OnFocusLost();
}
