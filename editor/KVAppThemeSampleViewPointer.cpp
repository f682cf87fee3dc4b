// The stage view's pointer handling: selecting actors (outermost, or innermost with Ctrl and
// walking down stacked actors), handle gestures, plain drags, clicks on the theme's own movie.
#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>
#include <vector>

#include "assets/product/KVOPresentation.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "platform/ui/Cursors.h"

using namespace kvstage;

namespace {

uint32_t KeyFlagsOf(const QMouseEvent& event)
{
    uint32_t flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= KVAppThemeSampleView::kMkLButton;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= KVAppThemeSampleView::kMkShift;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= KVAppThemeSampleView::kMkControl;
    return flags;
}

KVPoint PointOf(const QMouseEvent& event)
{
    const QPoint p = event.position().toPoint();
    return KVPoint(p.x(), p.y());
}

} // namespace

bool KVAppThemeSampleView::IsAcceptingMode() const
{
    KVOPresentation* p = GetPresentation();
    if (!p)
        return false;
    return p->GetWorkspaceMode() == KVOPresentation::kModePresentation ||
           (p->GetWorkspaceMode() == KVOPresentation::kModePublish &&
            (p->GetStateFlags() & KVPresentation::kStateAutoMode));
}

void KVAppThemeSampleView::SetCursorId(uint32_t id)
{
    m_cursorId = id;
    if (m_cursorControl == 1)
        setCursor(kvp::CursorById(id));
}

void KVAppThemeSampleView::SendMovieEvent(const KVPoint& stagePoint, int kind)
{
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    const bool hand = renderer->MouseEvent(stagePoint.x, stagePoint.y, kind);
    RepaintMovieEvent(renderer->DrawInvalid());
    SetCursorId(hand ? 324 : 0);
}

// A tour whose first layout shows its layout point is live on the stage: plain clicks reach the
// theme's own buttons, a Ctrl-click selects.
void KVAppThemeSampleView::OnLayoutPointButtonDown(uint32_t keyFlags, const KVPoint& point)
{
    m_flags |= kInButtonDown;
    KVRenderActionDisplayObject* previous = GetSelectedClip();
    const KVPoint stagePoint = ToStagePoint(point);
    const bool ctrl = (keyFlags & kMkControl) != 0;
    if (!ctrl && !(keyFlags & kMkShift) && m_selectedContainerName.IsEmpty()) {
        SendMovieEvent(stagePoint, 4);
        if (!(m_flags & kTextEditing))
            SelectActor(nullptr, false, true, true);
        m_flags &= ~kInButtonDown;
        return;
    }
    if (KVPresentationRenderer* renderer = GetRenderer(); renderer && !(m_flags & kTextEditing)) {
        std::vector<KVRenderActionDisplayObject*> hits;
        renderer->HitTestObject(stagePoint.x, stagePoint.y, hits);
        KVRenderActionDisplayObject* actor = hits.empty() ? nullptr : ActorOf(hits.front(), !ctrl);
        int32_t x = stagePoint.x, y = stagePoint.y;
        renderer->WindowToStage(x, y);
        // A Ctrl-click on a text of the live layout edits it.
        if (KVRenderActionTextField* field = ctrl ? KVStageTextEditor::TextFieldOf(renderer->HitTest(x, y)) : nullptr) {
            EndEditing(false, false);
            m_selectedContainerName.Empty();
            m_selectedContainerData = nullptr;
            BeginTextEditing(field, KVStageTextEditor::Start::kCtrlClick);
            m_flags &= ~kInButtonDown;
            return;
        }
        if (!ctrl) {
            EndEditing(false, false);
            m_selectedContainerName.Empty();
            m_selectedContainerData = nullptr;
        } else if (actor) {
            EndTransformEdit();
            SelectActor(actor, true, false, true);
        } else if (previous) {
            EndTransformEdit();
            SelectActor(previous, true, false, true);
        } else {
            SelectActor(nullptr, false, true, true);
        }
        // A Ctrl-click on a sound or link container edits its settings.
        if (ctrl && !(hits.empty() || SelectSettingsTarget(hits.front(), true))) {
            EndEditing(false, false);
            m_selectedContainerName.Empty();
            m_selectedContainerData = nullptr;
        }
    } else if (m_flags & kTextEditing) {
        std::vector<KVRenderActionDisplayObject*> hits;
        if (KVPresentationRenderer* renderer = GetRenderer())
            renderer->HitTestObject(stagePoint.x, stagePoint.y, hits);
        OnTextEditingButtonDown(hits.empty() ? nullptr : hits.front(), stagePoint);
    }
    update();
    m_flags &= ~kInButtonDown;
}

void KVAppThemeSampleView::OnLButtonDown(uint32_t keyFlags, const KVPoint& point)
{
    if (ShowsLayoutPoint() && GetPresentation()->GetWorkspaceMode() == KVOPresentation::kModePresentation) {
        OnLayoutPointButtonDown(keyFlags, point);
        return;
    }
    if (!IsAcceptingMode() || (m_flags & kLayoutEditing))
        return;
    KVPresentationRenderer* renderer = GetRenderer();
    KVOPresentation* presentation = GetPresentation();
    m_flags |= kInButtonDown;
    const bool ctrl = (keyFlags & kMkControl) != 0;
    KVRenderActionDisplayObject* previous = GetSelectedClip();
    const KVPoint stagePoint = ToStagePoint(point);
    if (IsPresentationPlaying()) {
        // The theme's movie takes the click unless a click stops playback here.
        if (!(presentation->GetOptions() & KVOPresentation::kOptionClicksStopPlayback) || ShowsLayoutPoint() ||
            (presentation->GetWorkspaceMode() == KVOPresentation::kModePublish &&
             (presentation->GetStateFlags() & KVPresentation::kStateAutoMode))) {
            SendMovieEvent(stagePoint, 4);
            m_flags &= ~kInButtonDown;
            return;
        }
        OnStopPlayback();
    }
    if (!renderer) {
        m_flags &= ~kInButtonDown;
        return;
    }
    std::vector<KVRenderActionDisplayObject*> hits;
    renderer->HitTestObject(stagePoint.x, stagePoint.y, hits);
    KVRenderActionDisplayObject* hit = hits.empty() ? nullptr : hits.front();
    if (hit && IsActorLocked(hit))
        hit = nullptr;

    if ((m_flags & kTransformEditing) && m_transformData) {
        const int code = HitTestHandle(stagePoint);
        KVRenderActionDisplayObject* hitActor = ActorOf(hit, !ctrl);
        if ((hitActor && hitActor == previous) || code > 0) {
            if (BeginHandleDrag(stagePoint)) {
                m_flags &= ~kInButtonDown;
                setFocus();
                return;
            }
        }
        if (ctrl) {
            EndTransformEdit();
            if (KVRenderActionDisplayObject* inner = ActorOf(hit, false))
                SelectActor(inner, true, true, false);
            else
                SelectActor(nullptr, false, true, true);
            update();
            m_flags &= ~kInButtonDown;
            setFocus();
            return;
        }
        previous = GetSelectedClip();
    }

    if (!(m_flags & kTextEditing)) {
        if ((m_flags & kSoundTools) && (!hit || ActorOf(hit, true) != previous)) {
            EndEditing(false, false);
            m_flags &= ~kSoundTools;
            EndTransformEdit();
        }
        if (!hit) {
            EndEditing(false, false);
            m_selectedContainerName.Empty();
            m_selectedContainerData = nullptr;
            SelectActor(nullptr, false, true, true);
        } else if (!ctrl) {
            if (KVRenderActionDisplayObject* actor = ActorOf(hit, true)) {
                SelectActor(actor, true, false, true);
                ShowTransformTools();
                // A press inside the actor starts a move.
                BeginHandleDrag(stagePoint);
                update();
            } else if (KVRenderActionDisplayObject* sound = SoundActorOf(hit)) {
                SelectActor(sound, true, false, true);
            }
        } else {
            // Repeated Ctrl-clicks walk down through stacked actors.
            KVRenderActionDisplayObject* selected = GetSelectedClip();
            if (selected && hits.size() > 1) {
                for (size_t i = 0; i + 1 < hits.size(); ++i) {
                    if (hits[i] != selected)
                        continue;
                    hit = hits.front();
                    for (size_t j = i + 1; j < hits.size(); ++j) {
                        KVRenderActionDisplayObject* below = ActorOf(hits[j], false);
                        if (below && below != selected && !selected->IsDescendantOf(below)) {
                            hit = hits[j];
                            break;
                        }
                    }
                    break;
                }
            }
            KVRenderActionDisplayObject* inner = ActorOf(hit, false);
            if (inner && inner != selected)
                SelectActor(inner, true, true, false);
        }
        // A sound or link container under the pointer brings up its own tools.
        if (hit)
            SelectSettingsTarget(hit, false);
        SetCursorId(0);
        if (hit) {
            m_flags |= kPressed;
            m_pressPoint = stagePoint;
            SetCursorId(324);
        }
        update();
    } else {
        OnTextEditingButtonDown(hit, stagePoint);
    }
    setFocus();
    m_flags &= ~kInButtonDown;
}

void KVAppThemeSampleView::OnMouseMove(uint32_t keyFlags, const KVPoint& point)
{
    if (!IsAcceptingMode() || (m_flags & kLayoutEditing))
        return;
    if (m_flags & kIgnoreNext) {
        m_flags &= ~kIgnoreNext;
        return;
    }
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    const KVPoint stagePoint = ToStagePoint(point);
    const bool modified = (keyFlags & (kMkControl | kMkShift)) != 0 || !m_selectedContainerName.IsEmpty();
    if (IsPresentationPlaying() && !(ShowsLayoutPoint() && modified)) {
        SendMovieEvent(stagePoint, 3);
        if (ShowsLayoutPoint() && !(m_flags & kTextEditing))
            UpdateLayoutPointHint(stagePoint);
        return;
    }
    if (ShowsLayoutPoint() && IsPresentationPlaying())
        return;
    if (m_flags & kPlainDrag) {
        renderer->DragTo(stagePoint.x, stagePoint.y);
        update();
        SetCursorId(326);
        return;
    }
    if (m_flags & kTextEditing) {
        // Dragging selects text.
        SendMovieEvent(stagePoint, 3);
        SetCursorId(339);
        return;
    }
    if (m_flags & kTransformEditing) {
        DragHandle(keyFlags, stagePoint);
        return;
    }
    if (m_flags & kPressed) {
        if (std::abs(stagePoint.x - m_pressPoint.x) > 3 || std::abs(stagePoint.y - m_pressPoint.y) > 3) {
            if (KVRenderActionDisplayObject* clip = GetSelectedClip()) {
                m_flags |= kPlainDrag;
                renderer->StartDrag(clip, m_pressPoint.x, m_pressPoint.y, KVRect::Unset());
                SetCursorId(326);
            }
        }
        return;
    }
    int32_t x = stagePoint.x, y = stagePoint.y;
    renderer->WindowToStage(x, y);
    KVRenderActionDisplayObject* over = renderer->HitTest(x, y);
    SetCursorId(over && !IsActorLocked(over) ? 324 : 0);
}

void KVAppThemeSampleView::OnLButtonUp(uint32_t keyFlags, const KVPoint& point)
{
    KVOPresentation* presentation = GetPresentation();
    if (ShowsLayoutPoint() && presentation->GetWorkspaceMode() == KVOPresentation::kModePresentation &&
        IsPresentationPlaying()) {
        if (!(keyFlags & (kMkControl | kMkShift)) && m_selectedContainerName.IsEmpty())
            SendMovieEvent(ToStagePoint(point), 5);
        else
            m_flags &= ~(kPlainDrag | kPressed);
        return;
    }
    if (!IsAcceptingMode() || (m_flags & kLayoutEditing))
        return;
    if (m_flags & kIgnoreNext) {
        m_flags &= ~kIgnoreNext;
        return;
    }
    const KVPoint stagePoint = ToStagePoint(point);
    if (IsPresentationPlaying()) {
        SendMovieEvent(stagePoint, 5);
        return;
    }
    if (m_flags & kTransformEditing) {
        EndHandleDrag();
        return;
    }
    OnTextButtonUp(point, stagePoint);
    if (m_flags & kPlainDrag) {
        // A plain drag leaves the clip where it was dropped; nothing is recorded.
        if (KVPresentationRenderer* renderer = GetRenderer())
            renderer->StopDrag();
    }
    m_flags &= ~(kPlainDrag | kPressed);
}

void KVAppThemeSampleView::UpdateLayoutPointHint(const KVPoint& stagePoint)
{
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    int32_t x = stagePoint.x, y = stagePoint.y;
    renderer->WindowToStage(x, y);
    KVRenderActionDisplayObject* object = renderer->HitTest(x, y);
    auto* field = dynamic_cast<KVRenderActionTextField*>(object);
    if (!field && object)
        field = dynamic_cast<KVRenderActionTextField*>(object->GetInnerObject());
    if (field) {
        // A named input field can be edited with Ctrl-click; other fields keep the hint shown.
        if (field->IsInputField() && !field->GetName().IsEmpty())
            m_toolTipText.LoadString(1647);
    } else if (KVActionData* data = nullptr; FindEditableTarget(object, nullptr, &data) && IsSettingsTarget(data)) {
        // Sound and link containers are set up with Ctrl-click too.
        m_toolTipText.LoadString(1648);
    } else {
        m_toolTipText.Empty();
    }
    setToolTip(QString::fromStdString(m_toolTipText.ToUtf8()));
}

void KVAppThemeSampleView::OnLButtonDblClk(uint32_t keyFlags, const KVPoint& point)
{
    (void)keyFlags;
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!presentation || presentation->GetWorkspaceMode() != KVOPresentation::kModePresentation ||
        (m_flags & kLayoutEditing))
        return;
    const KVPoint stagePoint = ToStagePoint(point);
    if (IsPresentationPlaying()) {
        SendMovieEvent(stagePoint, 4);
        return;
    }
    if (!renderer)
        return;
    int32_t x = stagePoint.x, y = stagePoint.y;
    renderer->WindowToStage(x, y);
    KVRenderActionDisplayObject* object = renderer->HitTest(x, y);
    if (object && !PlaybackShowsLayoutPoint() && IsActorLocked(object)) {
        m_frame->ShowWarning(kLockedActorWarning, 0x200);
        return;
    }
    if (KVRenderActionTextField* field = KVStageTextEditor::TextFieldOf(object); field && ActorOf(object, true)) {
        BeginTextEditing(field, KVStageTextEditor::Start::kDoubleClick);
        update();
        return;
    }
    if (!object || !ActorOf(object, true)) {
        EnterLayoutEditMode();
        return;
    }
    m_flags |= kPressed;
    m_pressPoint = stagePoint;
    SetCursorId(324);
    update();
}

void KVAppThemeSampleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressedHere = true;
        m_lastPressTime = event->timestamp();
        OnLButtonDown(KeyFlagsOf(*event), PointOf(*event));
    }
    else
        kvp::View::mousePressEvent(event);
}

void KVAppThemeSampleView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(KeyFlagsOf(*event), PointOf(*event));
}

void KVAppThemeSampleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(KeyFlagsOf(*event), PointOf(*event));
        // The release ends a handle gesture whichever way the handler took.
        if (IsHandleGroupOpen())
            EndHandleDrag();
    } else
        kvp::View::mouseReleaseEvent(event);
}

void KVAppThemeSampleView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The first click of a double click made elsewhere (a start-page card that opened this tour)
    // leaves the second one a plain press here.
    const bool firstClickHere =
        m_pressedHere && event->timestamp() - m_lastPressTime <= static_cast<uint64_t>(QApplication::doubleClickInterval());
    m_pressedHere = false;
    if (firstClickHere) {
        OnLButtonDblClk(KeyFlagsOf(*event), PointOf(*event));
        return;
    }
    m_pressedHere = true;
    m_lastPressTime = event->timestamp();
    OnLButtonDown(KeyFlagsOf(*event), PointOf(*event));
}
