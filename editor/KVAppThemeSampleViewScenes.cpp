// The stage view's stacking commands, Add Point and the stop panes' scene messages.
#include <any>

#include "assets/product/KVOPresentation.h"
#include "core/string/KVString.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

constexpr uint32_t kAddSceneName = 12220;
constexpr uint32_t kDeleteSceneName = 12221;
constexpr uint32_t kChangeSceneName = 12224;

KVPresentationPoint* PointArgument(const std::any& value)
{
    if (const auto* point = std::any_cast<KVPresentationPoint*>(&value))
        return *point;
    return nullptr;
}

} // namespace

bool KVAppThemeSampleView::OnUpdateSelectedActorCommand() const
{
    return GetRenderer() && !m_selectedActorPath.IsEmpty() && GetSelectedClip();
}

// ---- stacking ----

namespace {

template <typename Operation>
void Restack(KVAppThemeSampleView& view, Operation operation)
{
    KVOPresentation* presentation = view.GetPresentation();
    KVRenderActionDisplayObject* clip = view.GetSelectedClip();
    if (!presentation || !clip || !clip->AsMovieClip())
        return;
    const int32_t id = KVAppThemeSampleView::InstanceIdOf(KVAppThemeSampleView::ActorOf(clip, true));
    if (id == -1)
        return;
    // The stacking commands' groups carry no name.
    KVUndoGroup group(u"");
    operation(*presentation, id);
}

} // namespace

void KVAppThemeSampleView::OnMoveToFront()
{
    Restack(*this, [](KVOPresentation& p, int32_t id) { p.BringActorToFront(id); });
}

void KVAppThemeSampleView::OnMoveToBack()
{
    Restack(*this, [](KVOPresentation& p, int32_t id) { p.SendActorToBack(id); });
}

void KVAppThemeSampleView::OnMoveUp()
{
    Restack(*this, [](KVOPresentation& p, int32_t id) { p.BringActorForward(id); });
}

void KVAppThemeSampleView::OnMoveBack()
{
    Restack(*this, [](KVOPresentation& p, int32_t id) { p.SendActorBackward(id); });
}

// ---- scenes ----

void KVAppThemeSampleView::OnAddPoint()
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !GetRenderer())
        return;
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    {
        const bool open = BeginUndoGroupById(kAddSceneName);
        if (KVPresentationPoint* point = presentation->AddPoint())
            presentation->SetCurrentPoint(point);
        if (open)
            EndUndoGroup();
    }
    FinishPendingEdit();
    RefreshStage(true);
}

int64_t KVAppThemeSampleView::OnSceneMessage(const kvp::PrivateMessage& message)
{
    if (message.message < 0x5FF || message.message > 0x602)
        return 0;
    KVPresentationPoint* point = PointArgument(message.lParam);
    if (!point || !GetPresentation())
        return 1;
    switch (message.message) {
    case 0x5FF:
        if (message.wParam)
            OnChangeScene(reinterpret_cast<KVPresentationLayout*>(message.wParam), point);
        break;
    case 0x600:
        OnInsertSceneAfter(point);
        break;
    case 0x601:
        OnInsertSceneBefore(point);
        break;
    default:
        OnDeleteScene(point);
        break;
    }
    return 1;
}

void KVAppThemeSampleView::OnChangeScene(KVPresentationLayout* layout, KVPresentationPoint* point)
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !layout || !point)
        return;
    const bool wasEditingText = m_flags & kTextEditing;
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    {
        const bool open = BeginUndoGroupById(kChangeSceneName);
        presentation->SetCurrentLayoutPoint(layout, point);
        RefreshStage(true);
        if (open)
            EndUndoGroup();
    }
    if (wasEditingText && GetRenderer())
        KVPresentationPlayback(*presentation, *GetRenderer()).UpdateSnapshots(false);
    EndEditing(false, false);
}

namespace {

void InsertScene(KVAppThemeSampleView& view, KVPresentationPoint* point, bool after)
{
    KVOPresentation* presentation = view.GetPresentation();
    if (!presentation || !point)
        return;
    const bool wasEditingText = view.GetFlags() & KVAppThemeSampleView::kTextEditing;
    view.FinishPendingEdit();
    if (!after)
        view.SelectActor(nullptr, false, true, true);
    {
        const bool open = BeginUndoGroupById(kAddSceneName);
        KVPresentationPoint* added = after ? presentation->InsertPointAfter(point) : presentation->InsertPointBefore(point);
        if (added)
            presentation->SetCurrentPoint(added);
        if (open)
            EndUndoGroup();
    }
    if (KVPresentationRenderer* renderer = view.GetRenderer()) {
        KVPresentationPlayback playback(*presentation, *renderer);
        if (wasEditingText || (view.GetFlags() & KVAppThemeSampleView::kLayoutEditing))
            playback.UpdateSnapshots(false);
        playback.UpdateSnapshotsAfterPointChange(false, nullptr);
    }
    view.RefreshStage(true);
}

} // namespace

void KVAppThemeSampleView::OnInsertSceneAfter(KVPresentationPoint* point)
{
    InsertScene(*this, point, true);
}

void KVAppThemeSampleView::OnInsertSceneBefore(KVPresentationPoint* point)
{
    InsertScene(*this, point, false);
}

void KVAppThemeSampleView::OnDeleteScene(KVPresentationPoint* point)
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !point)
        return;
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    {
        const bool open = BeginUndoGroupById(kDeleteSceneName);
        {
            // Every change of the removal is recorded, merged or not.
            KVUndoForcer force;
            presentation->RemovePointFromCurrentLayout(point);
        }
        if (open)
            EndUndoGroup();
    }
    RefreshStage(false);
    m_selectedActorPath.Empty();
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        KVPresentationPlayback playback(*presentation, *renderer);
        playback.UpdateSnapshots(!(m_flags & kLayoutEditing), false);
        playback.UpdateSnapshotsAfterPointChange(true, nullptr);
        // The snapshots are drawn by the stage's own player: the stop is drawn again after them.
        RefreshStage(true);
    }
}
