// The stage view as the toolkit's drop target: drag events become the media drop operations, with
// the drop effects and key states they use.
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "editor/KVAppThemeSampleView.h"

namespace {

uint32_t KeyStateOf(Qt::KeyboardModifiers modifiers)
{
    uint32_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= KVAppThemeSampleView::kDragShift;
    if (modifiers & Qt::ControlModifier)
        state |= KVAppThemeSampleView::kDragControl;
    return state;
}

Qt::DropAction ActionOf(int effect)
{
    switch (effect) {
    case KVAppThemeSampleView::kDropMove:
        return Qt::MoveAction;
    case KVAppThemeSampleView::kDropLink:
        return Qt::LinkAction;
    case KVAppThemeSampleView::kDropCopy:
        return Qt::CopyAction;
    default:
        return Qt::IgnoreAction;
    }
}

int EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::MoveAction:
        return KVAppThemeSampleView::kDropMove;
    case Qt::LinkAction:
        return KVAppThemeSampleView::kDropLink;
    case Qt::CopyAction:
        return KVAppThemeSampleView::kDropCopy;
    default:
        return KVAppThemeSampleView::kDropNone;
    }
}

KVPoint PointOf(const QDropEvent& event)
{
    const QPoint at = event.position().toPoint();
    return KVPoint(at.x(), at.y());
}

// Answers the toolkit with the effect; an unaccepted enter ends the drag over the view.
template <typename Event>
void Answer(Event& event, int effect)
{
    if (effect == KVAppThemeSampleView::kDropNone) {
        event.ignore();
        return;
    }
    // A source that only lets its asset be copied still drops: the toolkit would refuse an
    // effect the source does not offer and end the drag without a drop.
    Qt::DropAction action = ActionOf(effect);
    if (!(event.possibleActions() & action))
        action = event.proposedAction();
    event.setDropAction(action);
    event.accept();
}

} // namespace

void KVAppThemeSampleView::dragEnterEvent(QDragEnterEvent* event)
{
    const int effect = OnDragEnter(*event->mimeData(), KeyStateOf(event->modifiers()), PointOf(*event));
    // A refused enter ends the drag over the view: the reason is given now.
    if (effect == kDropNone)
        if (const KVString reason = GetDropRefusal(); !reason.IsEmpty() && m_frame)
            m_frame->ShowStatusMessage(reason);
    Answer(*event, effect);
}

void KVAppThemeSampleView::dragMoveEvent(QDragMoveEvent* event)
{
    const int effect = OnDragOver(*event->mimeData(), KeyStateOf(event->modifiers()), PointOf(*event));
    if (effect == kDropNone && m_frame)
        if (const KVString reason = GetDropRefusal(); !reason.IsEmpty())
            m_frame->ShowStatusMessage(reason);
    Answer(*event, effect);
}

void KVAppThemeSampleView::dragLeaveEvent(QDragLeaveEvent* event)
{
    (void)event;
    OnDragLeave();
}

void KVAppThemeSampleView::dropEvent(QDropEvent* event)
{
    // The reason is read before the drop ends the drag.
    const KVString reason = GetDropRefusal();
    if (OnDrop(*event->mimeData(), EffectOf(event->dropAction()), PointOf(*event))) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
    if (!reason.IsEmpty() && m_frame)
        m_frame->ShowStatusMessage(reason);
}
