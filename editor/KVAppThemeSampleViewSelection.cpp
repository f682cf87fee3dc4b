// The stage view's selection: the selected clip by its target path, the selected action and the
// tools of its kind, leaving the edit states, and the selection's handle geometry.
#include "assets/product/KVOPresentation.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

// Kinds of point actions by their sequence action.
enum class ActionKind { Other, Transform, AddSound, SoundVolume, SoundPan };

ActionKind KindOf(const KVPresentationPointAction* action)
{
    const KVString& name = action->GetSequenceActionName();
    if (name == u"KVTransformActor")
        return ActionKind::Transform;
    if (name == u"KVAddSound")
        return ActionKind::AddSound;
    if (name == u"KVSoundVolume")
        return ActionKind::SoundVolume;
    if (name == u"KVSoundPan")
        return ActionKind::SoundPan;
    return ActionKind::Other;
}

} // namespace

// ---- clips, actors and paths ----

KVString KVAppThemeSampleView::TargetPathOf(KVRenderActionDisplayObject* object)
{
    KVString path;
    for (KVRenderActionDisplayObject* o = object; o; o = o->GetParent()) {
        path = path.IsEmpty() ? o->GetName() : o->GetName() + KVString(u".") + path;
        if (!o->GetParent())
            break;
    }
    return path;
}

KVRenderActionDisplayObject* KVAppThemeSampleView::GetSelectedClip() const
{
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer || m_selectedActorPath.IsEmpty())
        return nullptr;
    KVRenderActionMovieClip* root = renderer->GetLevelClip(0);
    if (!root)
        return nullptr;
    KVString rest = m_selectedActorPath;
    int dot = rest.Find(u'.');
    if ((dot < 0 ? rest : rest.Left(dot)) != root->GetName())
        return nullptr;
    KVRenderActionDisplayObject* object = root;
    while (object && dot >= 0) {
        rest = rest.Mid(dot + 1);
        dot = rest.Find(u'.');
        KVRenderActionMovieClip* clip = object->AsMovieClip();
        object = clip ? clip->FindChildByName(dot < 0 ? rest : rest.Left(dot)) : nullptr;
    }
    return object && !object->IsRemoved() ? object : nullptr;
}

KVRenderActionDisplayObject* KVAppThemeSampleView::ActorOf(KVRenderActionDisplayObject* clip, bool outermost)
{
    return clip ? clip->FindAncestorWithMember(KVString(u"KVActor"), true, outermost) : nullptr;
}

KVRenderActionDisplayObject* KVAppThemeSampleView::SoundActorOf(KVRenderActionDisplayObject* clip)
{
    return clip ? clip->FindAncestorWithMember(KVString(u"KVSoundActor"), true, true) : nullptr;
}

int32_t KVAppThemeSampleView::InstanceIdOf(KVRenderActionDisplayObject* actor)
{
    KVRenderActionObject value;
    if (actor && actor->GetMember(KVString(u"mUniqueInstanceID"), value))
        return value.AsInteger(8);
    return -1;
}

bool KVAppThemeSampleView::IsActorLocked(KVRenderActionDisplayObject* clip) const
{
    KVOPresentation* presentation = GetPresentation();
    KVRenderActionDisplayObject* actor = ActorOf(clip, true);
    if (!presentation || !actor || !presentation->GetActorFlags())
        return false;
    uint32_t flags = 0;
    const int32_t id = InstanceIdOf(actor);
    return id != -1 && presentation->GetActorFlags()->Lookup(static_cast<uint32_t>(id), flags) && (flags & 2);
}

KVPresentationPointAction* KVAppThemeSampleView::FindActorAction(int32_t actorId, const char16_t* sequence) const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || actorId == -1)
        return nullptr;
    return presentation->FindPointAction(actorId, KVString(sequence), false);
}

// ---- selecting ----

void KVAppThemeSampleView::SelectActor(KVRenderActionDisplayObject* clip, bool selectAction, bool endEditWhenCleared,
                                       bool outermost)
{
    KVRenderActionDisplayObject* current = GetSelectedClip();
    // Selecting something else ends text editing with the text kept.
    if (clip != current && (m_flags & kTextEditing)) {
        EndTextEditing(true, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
        current = GetSelectedClip();
    }
    if (clip != current) {
        EndEditing(true, false);
        if (!m_selectedContainerName.IsEmpty()) {
            EndEditing(false, false);
            m_selectedContainerName.Empty();
            m_selectedContainerData = nullptr;
        }
        m_selectedActorPath = clip ? TargetPathOf(clip) : KVString();
        if (!clip)
            EndTransformEdit();
        m_frame->TimelineSelectActor(clip ? InstanceIdOf(ActorOf(clip, true)) : -1);
    } else if (!clip && m_selectedAction && endEditWhenCleared) {
        EndEditing(false, false);
    }
    if (!selectAction)
        return;
    KVRenderActionDisplayObject* actor = clip ? ActorOf(clip, outermost) : nullptr;
    if (!actor)
        actor = SoundActorOf(clip);
    const int32_t id = InstanceIdOf(actor);
    if (!clip || id == -1) {
        EndEditing(false, false);
        return;
    }
    KVPresentationPointAction* candidate = nullptr;
    if (m_selectedAction && m_selectedAction->GetActorInstanceID() == id)
        candidate = m_selectedAction;
    if (!candidate)
        candidate = FindActorAction(id, u"KVAddActor");
    if (!candidate)
        candidate = FindActorAction(id, u"KVAddSound");
    if (candidate)
        SetSelectedAction(candidate, false, false, true);
    else
        EndEditing(false, false);
}

void KVAppThemeSampleView::SelectActorByInstanceID(int32_t actorId, bool endEdit, bool outermost)
{
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    // The edited text is kept before the snapshots rebuild the stage.
    if (m_flags & kTextEditing)
        EndTextEditing(true, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
    KVRenderActionDisplayObject* clip = renderer->FindClipByInstanceID(actorId);
    if (clip && clip != GetSelectedClip() && !PlaybackShowsLayoutPoint()) {
        UpdateActorSnapshots(-1);
        update();
        clip = renderer->FindClipByInstanceID(actorId);
    }
    SelectActor(clip, true, endEdit, outermost);
}

void KVAppThemeSampleView::DeselectIfActor(int32_t actorId)
{
    if (InstanceIdOf(ActorOf(GetSelectedClip(), true)) == actorId && actorId != -1) {
        SelectActor(nullptr, false, true, true);
        repaint();
    }
}

void KVAppThemeSampleView::SetSelectedAction(KVPresentationPointAction* action, bool selectClip, bool force,
                                             bool activate)
{
    if (!PlaybackShowsLayoutPoint() && !force && action == m_selectedAction)
        return;
    if (!m_selectedContainerName.IsEmpty()) {
        EndEditing(false, false);
        m_selectedContainerName.Empty();
        m_selectedContainerData = nullptr;
    }
    if (action != m_selectedAction) {
        const bool otherActor =
            !action || !m_selectedAction || m_selectedAction->GetActorInstanceID() != action->GetActorInstanceID();
        EndEditing(otherActor, false);
    }
    m_selectedAction = action;
    if (!action)
        return;
    if (selectClip && action->GetActorInstanceID() != -1 && GetRenderer()) {
        if (KVRenderActionDisplayObject* clip = GetRenderer()->FindClipByInstanceID(action->GetActorInstanceID())) {
            m_selectedActorPath = TargetPathOf(clip);
            update();
        }
    }
    ShowActionTools(action, activate);
    m_frame->TimelineSelectAction(action);
}

void KVAppThemeSampleView::ShowActionTools(KVPresentationPointAction* action, bool activate)
{
    // The sound categories come up activated whatever the caller asks.
    (void)activate;
    switch (KindOf(action)) {
    case ActionKind::Transform:
        ShowTransformTools();
        break;
    case ActionKind::AddSound:
        ShowSoundTools();
        break;
    case ActionKind::SoundVolume:
        ShowSoundVolumeTools();
        break;
    case ActionKind::SoundPan:
        ShowSoundBalanceTools();
        break;
    case ActionKind::Other:
        ShowCustomPropertyTools(action);
        break;
    }
}

void KVAppThemeSampleView::EndEditing(bool resetRibbon, bool force)
{
    const bool anyTools = (m_flags & (kSoundTools | kTransformEditing | kCategoryShown)) != 0;
    if (anyTools || !m_selectedContainerName.IsEmpty()) {
        if (m_selectedAction && resetRibbon && (!PlaybackShowsLayoutPoint() || force))
            m_frame->ShowContextCategory(0, false);
        m_frame->TimelineSelectAction(nullptr);
        const bool clearCategory = force || (GetPresentation() && !PlaybackShowsLayoutPoint());
        if (m_flags & kSoundTools) {
            m_flags &= ~(kSoundTools | kCategoryShown);
            for (uint32_t id : {KVStageFrame::kSoundTools, KVStageFrame::kSoundActorTools,
                                KVStageFrame::kSoundVolumeTools, KVStageFrame::kSoundBalanceTools,
                                KVStageFrame::kContainerTools})
                m_frame->HideContextCategory(id);
        } else if (m_flags & kTransformEditing) {
            m_flags &= ~(kTransformEditing | kPlacementCopy);
            m_transformAction = nullptr;
            m_transformStop = nullptr;
            m_transformData = nullptr;
            m_frame->HideContextCategory(KVStageFrame::kTransformTools);
            update();
        } else if (!m_selectedContainerName.IsEmpty()) {
            m_frame->HideContextCategory(KVStageFrame::kContainerTools);
            if (clearCategory)
                m_flags &= ~kCategoryShown;
        } else if (clearCategory) {
            m_flags &= ~kCategoryShown;
        }
    }
    if (force || (GetPresentation() && !PlaybackShowsLayoutPoint()))
        m_selectedAction = nullptr;
}

// ---- geometry ----

void KVAppThemeSampleView::UpdateSelectionBounds()
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!clip || !renderer)
        return;
    const KVRect world = clip->GetWorldBounds();
    if (!world.IsEmpty()) {
        const KVRect window = renderer->StageRectToWindow(world);
        m_selectionCentre = {static_cast<double>((window.left + window.right) / 2),
                             static_cast<double>((window.top + window.bottom) / 2)};
    }
    // A clip that shows nothing has its handles at its origin: no extent, so nothing to resize.
    const KVRect local = clip->GetLocalBounds();
    m_localHandlePoints = local.IsEmpty() ? KVStageHandleGeometry::HandlePoints(0, 0, 0, 0)
                                          : KVStageHandleGeometry::HandlePoints(local.left, local.top, local.right,
                                                                                local.bottom);
    UpdateHandlePositions();
}

void KVAppThemeSampleView::UpdateHandlePositions()
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!clip || !renderer)
        return;
    for (size_t i = 0; i < m_localHandlePoints.size(); ++i) {
        KVPoint point(static_cast<int32_t>(m_localHandlePoints[i].x), static_cast<int32_t>(m_localHandlePoints[i].y));
        clip->LocalToGlobal(point);
        renderer->StageToWindow(point.x, point.y);
        m_windowHandlePoints[i] = {static_cast<double>(point.x), static_cast<double>(point.y)};
    }
}
