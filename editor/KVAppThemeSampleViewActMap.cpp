// The stage view's layout editing: the act map laid over the view, the edit-mode commands, and
// the toolkit's drag events handed to the stage's media drop.
#include "editor/KVAppThemeSampleView.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "assets/product/KVOPresentation.h"
#include "editor/KVAppActMap.h"
#include "platform/ui/Cursors.h"
#include "presentation/model/KVPresentation.h"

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

KVPoint PointOf(const QPointF& at)
{
    const QPoint p = at.toPoint();
    return KVPoint(p.x(), p.y());
}

Qt::DropAction ActionOf(int effect)
{
    switch (effect) {
    case KVAppThemeSampleView::kDropCopy:
        return Qt::CopyAction;
    case KVAppThemeSampleView::kDropMove:
        return Qt::MoveAction;
    case KVAppThemeSampleView::kDropLink:
        return Qt::LinkAction;
    default:
        return Qt::IgnoreAction;
    }
}

int EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return KVAppThemeSampleView::kDropCopy;
    case Qt::MoveAction:
        return KVAppThemeSampleView::kDropMove;
    case Qt::LinkAction:
        return KVAppThemeSampleView::kDropLink;
    default:
        return KVAppThemeSampleView::kDropNone;
    }
}

void Answer(QDragMoveEvent& event, int effect)
{
    if (effect == KVAppThemeSampleView::kDropNone) {
        event.ignore();
        return;
    }
    event.setDropAction(ActionOf(effect));
    event.accept();
}

} // namespace

void KVAppThemeSampleView::EnterLayoutEditMode()
{
    KVOPresentation* presentation = GetPresentation();
    if ((m_flags & kLayoutEditing) || !presentation || IsPresentationPlaying())
        return;
    kvp::WaitCursor wait;
    SelectActor(nullptr, false, true, true);
    if (!m_actMap) {
        m_actMap = new KVAppActMap(&m_document, this);
        // A double click on the map, or a library asset taken to a stop, returns to the stage.
        m_actMap->SetLeaveHandler([this] { EnterPointEditMode(); });
    }
    m_actMap->setGeometry(rect());
    m_actMap->show();
    m_actMap->raise();
    m_actMap->EnterLayoutEditMode();
    m_actMap->setFocus();
    m_flags |= kLayoutEditing;
    m_frame->EnterLayoutEditMode();
}

void KVAppThemeSampleView::EnterPointEditMode()
{
    SelectActor(nullptr, false, true, true);
    if (!(m_flags & kLayoutEditing))
        return;
    m_flags &= ~kLayoutEditing;
    RefreshStage(false);
    if (m_actMap) {
        m_actMap->EnterPointEditMode();
        m_actMap->hide();
    }
    setFocus();
    update();
}

void KVAppThemeSampleView::RegisterEditModeCommands()
{
    auto layoutState = [this](kvp::CommandUI& state) {
        const KVOPresentation* p = GetPresentation();
        state.Enable(p && p->GetWorkspaceMode() != KVOPresentation::kModePublish && !IsPresentationPlaying());
        state.SetCheck((m_flags & kLayoutEditing) != 0);
    };
    OnCommand(kPointEditModeCommand, [this](uint32_t) { EnterPointEditMode(); });
    OnUpdate(kPointEditModeCommand, [this](kvp::CommandUI& state) {
        state.Enable(!IsPresentationPlaying());
        state.SetCheck(!(m_flags & kLayoutEditing));
    });
    OnCommand(kLayoutEditModeCommand, [this](uint32_t) { EnterLayoutEditMode(); });
    OnUpdate(kLayoutEditModeCommand, layoutState);
    OnCommand(kToggleEditModeCommand, [this](uint32_t) {
        if (m_flags & kLayoutEditing)
            EnterPointEditMode();
        else
            EnterLayoutEditMode();
    });
    OnUpdate(kToggleEditModeCommand, layoutState);
}

void KVAppThemeSampleView::dragEnterEvent(QDragEnterEvent* event)
{
    Answer(*event, OnDragEnter(*event->mimeData(), KeyStateOf(event->modifiers()), PointOf(event->position())));
}

void KVAppThemeSampleView::dragMoveEvent(QDragMoveEvent* event)
{
    Answer(*event, OnDragOver(*event->mimeData(), KeyStateOf(event->modifiers()), PointOf(event->position())));
}

void KVAppThemeSampleView::dragLeaveEvent(QDragLeaveEvent* event)
{
    (void)event;
    OnDragLeave();
}

void KVAppThemeSampleView::dropEvent(QDropEvent* event)
{
    if (OnDrop(*event->mimeData(), EffectOf(event->dropAction()), PointOf(event->position())))
        event->acceptProposedAction();
    else
        event->ignore();
}
