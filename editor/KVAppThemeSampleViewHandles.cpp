// The stage view's transform handle gestures: hit test and cursor, move, resize, rotate, nudge,
// each one named undo group.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/player/KVPresentationRenderer.h"

using namespace kvstage;
using G = KVStageHandleGeometry;

namespace {

KVStageAffine AffineOf(const KVRenderMatrix& m)
{
    KVStageAffine a;
    a.a = m.a / 65536.0;
    a.b = m.b / 65536.0;
    a.c = m.c / 65536.0;
    a.d = m.d / 65536.0;
    a.tx = m.tx;
    a.ty = m.ty;
    return a;
}

KVFloatPoint Truncated(const KVFloatPoint& p)
{
    return {std::trunc(p.x), std::trunc(p.y)};
}

// The undo behaviour of a gesture's live changes: nothing is recorded while the placement copy
// is edited; otherwise every value is recorded in the gesture's group.
class LiveChanges {
public:
    explicit LiveChanges(bool placement) : m_placement(placement)
    {
        if (m_placement)
            RaiseUndoSuppression();
        else
            RaiseUndoForce();
    }
    ~LiveChanges()
    {
        if (m_placement)
            LowerUndoSuppression();
        else
            LowerUndoForce();
    }
    LiveChanges(const LiveChanges&) = delete;
    LiveChanges& operator=(const LiveChanges&) = delete;

private:
    bool m_placement;
};

} // namespace

int KVAppThemeSampleView::HitTestHandle(const KVPoint& stagePoint)
{
    return G::HitTest(m_windowHandlePoints, stagePoint, [&] {
        KVRenderActionDisplayObject* clip = GetSelectedClip();
        KVPresentationRenderer* renderer = GetRenderer();
        if (!clip || !renderer)
            return false;
        KVPoint point = stagePoint;
        renderer->WindowToStage(point.x, point.y);
        clip->GlobalToLocal(point);
        const KVRect bounds = clip->GetLocalBounds();
        return !bounds.IsEmpty() && point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
               point.y < bounds.bottom;
    });
}

void KVAppThemeSampleView::UpdateHandleCursor(const KVPoint& stagePoint)
{
    if (!(m_flags & kTransformEditing) || (m_flags & (kGestureActive | kGestureMask)))
        return;
    SetCursorId(G::CursorId(HitTestHandle(stagePoint)));
}

bool KVAppThemeSampleView::BeginHandleDrag(const KVPoint& stagePoint)
{
    m_thresholdPressPoint = stagePoint;
    m_handleMoved = false;
    if (!(m_flags & kTransformEditing) || !m_transformData)
        return false;
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    m_transformAtPress.scaleX = m_transformData->GetScaleX();
    m_transformAtPress.scaleY = m_transformData->GetScaleY();
    m_transformAtPress.rotation = m_transformData->GetRotation();
    m_transformAtPress.x = m_transformData->GetX();
    m_transformAtPress.y = m_transformData->GetY();
    if (clip) {
        m_transformAtPress.local = AffineOf(clip->GetMatrix());
        m_transformAtPress.world = AffineOf(clip->GetWorldMatrix());
    }
    const int code = HitTestHandle(stagePoint);
    if (code == G::kNone) {
        EndTransformEdit();
        SelectActor(nullptr, false, true, true);
        return false;
    }
    if (m_activeHandle != 0)
        return false;
    m_flags |= kGestureActive | G::GestureBit(code);
    m_activeHandle = code;
    m_handlePressPoint = stagePoint;
    OpenHandleGroup();
    return true;
}

void KVAppThemeSampleView::OpenHandleGroup()
{
    CloseHandleGroup();
    // While undo is suppressed or applied the call opens nothing, and nothing is to be closed.
    const KVUndoManager& undo = GetUndoManager();
    const bool records = !undo.undoing && !undo.redoing && undo.suppressionCount == 0;
    m_handleGroupOpen = BeginUndoGroupById(kChangeActorTransformName) && records;
}

void KVAppThemeSampleView::CloseHandleGroup()
{
    // A gesture's group left open would swallow every later edit into one step.
    if (!m_handleGroupOpen)
        return;
    m_handleGroupOpen = false;
    EndUndoGroup();
}

void KVAppThemeSampleView::DragHandle(uint32_t keyFlags, const KVPoint& stagePoint)
{
    UpdateHandleCursor(stagePoint);
    if (!(m_flags & kGestureMask))
        return;
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!m_handleMoved) {
        const int32_t dx = stagePoint.x - m_thresholdPressPoint.x;
        const int32_t dy = stagePoint.y - m_thresholdPressPoint.y;
        if (!clip || (std::abs(dx) <= 3 && std::abs(dy) <= 3))
            return;
        m_handleMoved = true;
    }
    if (!clip || !renderer || !m_transformData)
        return;
    const bool shift = (keyFlags & kMkShift) != 0;
    const bool ctrl = (keyFlags & kMkControl) != 0;
    {
        LiveChanges live((m_flags & kPlacementCopy) != 0);
        if (m_flags & G::kRotateBit) {
            m_rotationAngle = 0.0;
            const std::optional<double> angle =
                G::DragAngle({static_cast<double>(m_handlePressPoint.x), static_cast<double>(m_handlePressPoint.y)},
                             {static_cast<double>(stagePoint.x), static_cast<double>(stagePoint.y)}, m_selectionCentre,
                             m_transformAtPress.rotation);
            m_rotationSnapStep = shift ? 22.5 : 5.0;
            if (angle) {
                m_rotationAngle = (shift || ctrl) ? G::SnapAngle(*angle, m_rotationSnapStep) : *angle;
                ApplyRotation(m_rotationAngle);
                renderer->RedrawAll();
                update();
            }
        } else if (m_flags & (G::kResizeBit | G::kMoveBit)) {
            const std::optional<KVStageAffine> inverseWorld = m_transformAtPress.world.Inverse();
            const std::optional<KVStageAffine> inverseLocal = m_transformAtPress.local.Inverse();
            auto localOf = [&](KVPoint p) {
                renderer->WindowToStage(p.x, p.y);
                return Truncated(inverseWorld->Map({static_cast<double>(p.x), static_cast<double>(p.y)}));
            };
            if (inverseWorld && inverseLocal) {
                const KVFloatPoint now = localOf(stagePoint);
                const KVFloatPoint press = localOf(m_handlePressPoint);
                const KVFloatPoint registration = Truncated(inverseLocal->Map(
                    {std::trunc(m_transformAtPress.x * 20), std::trunc(m_transformAtPress.y * 20)}));
                // A zero-size actor has no resize: the gesture changes nothing.
                if (const std::optional<KVStageResize> resize =
                        G::Resize(m_activeHandle, m_localHandlePoints, static_cast<int32_t>(now.x - press.x),
                                  static_cast<int32_t>(now.y - press.y), shift, ctrl, registration)) {
                    const double scaleX = resize->sx * m_transformAtPress.scaleX;
                    const double scaleY = resize->sy * m_transformAtPress.scaleY;
                    m_transformData->SetScaleX(scaleX);
                    m_transformData->SetScaleY(scaleY);
                    clip->SetXScale(scaleX * 100);
                    clip->SetYScale(scaleY * 100);
                    const KVFloatPoint position = m_transformAtPress.local.Map({resize->offsetX, resize->offsetY});
                    m_transformData->SetX(std::trunc(position.x) / 20);
                    m_transformData->SetY(std::trunc(position.y) / 20);
                    clip->SetX(std::trunc(position.x) / 20);
                    clip->SetY(std::trunc(position.y) / 20);
                    DrawOnce();
                    update();
                }
            }
        }
        UpdateHandlePositions();
    }
    update();
}

void KVAppThemeSampleView::ApplyRotation(double degrees)
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!clip || !m_transformData)
        return;
    std::optional<KVUndoSuppressor> quiet;
    if (m_flags & kPlacementCopy)
        quiet.emplace();
    const KVRect before = clip->GetWorldBounds();
    m_transformData->SetRotation(degrees);
    clip->SetRotation(degrees);
    const KVRect after = clip->GetWorldBounds();
    if (before.IsEmpty() || after.IsEmpty())
        return;
    // The bounds' centre stays where it was.
    const double dx = ((after.left + after.right) / 2.0 - (before.left + before.right) / 2.0) / 20;
    const double dy = ((after.top + after.bottom) / 2.0 - (before.top + before.bottom) / 2.0) / 20;
    KVRenderActionObject x, y;
    clip->GetMember(KVString(u"_x"), x);
    clip->GetMember(KVString(u"_y"), y);
    const double newX = x.AsNumber(8) - dx, newY = y.AsNumber(8) - dy;
    m_transformData->SetX(newX);
    m_transformData->SetY(newY);
    clip->SetX(newX);
    clip->SetY(newY);
}

void KVAppThemeSampleView::EndHandleDrag()
{
    CloseHandleGroup();
    if (!(m_flags & kTransformEditing))
        return;
    const bool moved = (m_flags & kGestureMask) && m_handleMoved;
    m_activeHandle = 0;
    m_flags &= ~(kPressed | kGestureMask | kGestureActive);
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    const int32_t actorId = InstanceIdOf(ActorOf(clip, true));
    if (moved) {
        if ((m_flags & kPlacementCopy) && actorId != -1 && clip) {
            KVPresentationPointAction* action = FindActorAction(actorId, u"KVAddActor");
            if (!action)
                action = FindActorAction(actorId, u"KVAddSound");
            if (action) {
                auto* product = dynamic_cast<KVOPresentationPointAction*>(action);
                const KVString name = product && product->GetDesignElement() ? product->GetDesignElement()->GetName()
                                                                             : action->GetActorName();
                KVString format, text;
                format.LoadString(kTransformActorName);
                text.Format(format, name);
                const bool open = BeginUndoGroup(text);
                action->SetMatrix(clip->GetMatrix());
                if (open)
                    EndUndoGroup();
                UpdateActorSnapshots(actorId);
                RefreshStage(false);
            }
        } else if (m_selectedAction) {
            UpdateActorSnapshots(m_selectedAction->GetActorInstanceID());
        }
    }
    if (m_transformData) {
        UpdateSelectionBounds();
        SetRotationSlider(static_cast<int32_t>(std::lround(m_transformData->GetRotation())));
    }
    update();
}

bool KVAppThemeSampleView::NudgeSelection(double dx, double dy, bool shift)
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!(m_flags & kTransformEditing) || !clip || !m_transformData)
        return false;
    if (!(m_flags & kGestureMask)) {
        m_handleMoved = true;
        m_flags |= G::kMoveBit;
    }
    if (shift)
        dx *= 10, dy *= 10;
    {
        std::optional<KVUndoSuppressor> quiet;
        if (m_flags & kPlacementCopy)
            quiet.emplace();
        const double x = m_transformData->GetX() + dx;
        const double y = m_transformData->GetY() + dy;
        m_transformData->SetX(x);
        m_transformData->SetY(y);
        clip->SetX(x);
        clip->SetY(y);
    }
    DrawOnce();
    UpdateHandlePositions();
    update();
    return true;
}
