// The stage view's selection: the selected clip by its target path, the selected action and the
// tools of its kind, leaving the edit states, and the selection's handle geometry.
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPoint.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

// What selecting a point action shows, by its sequence action.
enum class ActionKind { None, Category, Transform, AddSound, SoundVolume, SoundPan };

ActionKind KindOf(const KVPresentationPointAction* action)
{
    const KVString& name = action->GetSequenceActionName();
    if (name.IsEmpty() || name == u"KVRemoveSound" || name == u"KVSoundTransform")
        return ActionKind::None;
    if (name == u"KVTransformActor")
        return ActionKind::Transform;
    if (name == u"KVAddSound")
        return ActionKind::AddSound;
    if (name == u"KVSoundVolume")
        return ActionKind::SoundVolume;
    if (name == u"KVSoundPan")
        return ActionKind::SoundPan;
    // The actor actions and the design's own sequence actions show the sequence action's category.
    return ActionKind::Category;
}

// The context id of an asset's contextual category; 0 when it has none.
uint32_t CategoryOf(KVOAsset* asset)
{
    const int32_t id = asset ? asset->GetDesignValue() : -1;
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

KVOAsset* SequenceAssetOf(KVPresentationPointAction* action)
{
    auto* product = dynamic_cast<KVOPresentationPointAction*>(action);
    return product ? product->GetSequenceActionAsset() : nullptr;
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

KVRenderActionDisplayObject* KVAppThemeSampleView::SoundActorOf(KVRenderActionDisplayObject* clip, bool outermost)
{
    return clip ? clip->FindAncestorWithMember(KVString(u"KVSoundActor"), true, outermost) : nullptr;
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

KVRenderActionDisplayObject* KVAppThemeSampleView::ActorOrSoundActorOf(KVRenderActionDisplayObject* clip, bool outermost)
{
    if (!clip)
        return nullptr;
    if (KVRenderActionDisplayObject* actor = ActorOf(clip, outermost))
        return actor;
    return SoundActorOf(clip, outermost);
}

uint32_t KVAppThemeSampleView::ActorCategoryOf(KVRenderActionDisplayObject* actor) const
{
    return actor ? CategoryOf(GetActorAsset(actor)) : 0;
}

void KVAppThemeSampleView::SelectActor(KVRenderActionDisplayObject* clip, bool selectAction, bool endEditWhenCleared,
                                       bool outermost)
{
    KVRenderActionDisplayObject* current = GetSelectedClip();
    // Selecting something else ends text editing with the text kept.
    if (clip != current && (m_flags & kTextEditing)) {
        EndTextEditing(true, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
        current = GetSelectedClip();
    }
    KVRenderActionDisplayObject* actor = ActorOrSoundActorOf(clip, outermost);
    if (clip != current) {
        EndEditing(true, false);
        if (!m_selectedContainerName.IsEmpty()) {
            EndEditing(false, false);
            m_selectedContainerName.Empty();
            m_selectedContainerData = nullptr;
        }
        // A selection dropped with no action selected takes its actor's category with it.
        if (!clip && !m_selectedAction && current)
            if (const uint32_t category = ActorCategoryOf(ActorOrSoundActorOf(current, outermost)))
                m_frame->HideContextCategory(category);
        m_selectedActorPath = clip ? TargetPathOf(clip) : KVString();
        if (!clip)
            EndTransformEdit();
        KVRenderActionDisplayObject* selected = GetSelectedClip();
        if (selected && selected == actor)
            if (const uint32_t category = ActorCategoryOf(actor))
                m_frame->ShowContextCategory(category, true);
        m_frame->TimelineSelectActor(InstanceIdOf(actor));
    } else if (clip && clip == actor) {
        if (const uint32_t category = ActorCategoryOf(actor))
            m_frame->ShowContextCategory(category, true);
    } else if (!clip && m_selectedAction && endEditWhenCleared) {
        EndEditing(false, false);
    }
    if (!selectAction)
        return;
    KVRenderActionDisplayObject* selected = GetSelectedClip();
    const int32_t id = selected ? InstanceIdOf(ActorOrSoundActorOf(selected, outermost)) : -1;
    if (id == -1) {
        EndEditing(false, false);
        return;
    }
    KVPresentationPointAction* candidate = nullptr;
    if (m_selectedAction && m_selectedAction->GetActorInstanceID() == id)
        candidate = m_selectedAction;
    if (!candidate) {
        auto* placing = dynamic_cast<KVOPresentationPointAction*>(FindActorAction(id, u"KVAddActor"));
        if (placing && CategoryOf(placing->GetDesignElement()))
            candidate = placing;
    }
    if (!candidate)
        candidate = FindActorAction(id, u"KVAddSound");
    if (!candidate && GetPresentation())
        if (auto* point = dynamic_cast<KVOPresentationPoint*>(GetPresentation()->GetCurrentPoint()))
            candidate = point->FindActionWithProperties(id);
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
    KVRenderActionDisplayObject* clip = renderer->FindClipByInstanceID(actorId);
    if (clip && clip != GetSelectedClip() && (m_flags & kTextEditing)) {
        // The edited text is kept, and the snapshots it changed are taken before the stage
        // is used again.
        EndTextEditing(true, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
        if (!PlaybackShowsLayoutPoint()) {
            UpdateActorSnapshots(-1);
            repaint();
        }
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
    case ActionKind::Category:
        ShowCustomPropertyTools(action, activate);
        break;
    case ActionKind::None:
        break;
    }
}

void KVAppThemeSampleView::EndEditing(bool resetRibbon, bool force)
{
    // A slider still held when the selection goes makes its step now, not with a later edit.
    if (m_flags & (kVolumeGesture | kBalanceGesture))
        EndSoundGesture();
    const bool anyTools = (m_flags & (kSoundTools | kTransformEditing | kCategoryShown)) != 0;
    if (anyTools || !m_selectedContainerName.IsEmpty()) {
        if (m_selectedAction) {
            KVOAsset* sequence = SequenceAssetOf(m_selectedAction);
            // A ribbon edit of the category that loses the focus commits its text first.
            if ((m_flags & kCategoryShown) && !force)
                setFocus(Qt::OtherFocusReason);
            const uint32_t category = CategoryOf(sequence);
            if (category && (!PlaybackShowsLayoutPoint() || force)) {
                if (resetRibbon)
                    m_frame->ShowContextCategory(0, false);
                else if (!PlaybackShowsLayoutPoint())
                    m_frame->HideContextCategory(category);
            }
        }
        m_frame->TimelineSelectAction(nullptr);
        const bool clearCategory = force || (GetPresentation() && !PlaybackShowsLayoutPoint());
        if (m_flags & kSoundTools) {
            m_flags &= ~(kSoundTools | kCategoryShown);
            for (uint32_t id : {KVStageFrame::kSoundTools, KVStageFrame::kSoundActorTools,
                                KVStageFrame::kSoundVolumeTools, KVStageFrame::kSoundBalanceTools,
                                KVStageFrame::kContainerTools})
                m_frame->HideContextCategory(id);
        } else if (m_flags & kTransformEditing) {
            // A handle gesture cannot go on without the transform it edits: its group closes now,
            // and the next press may start another.
            CloseHandleGroup();
            m_activeHandle = 0;
            m_flags &= ~(kTransformEditing | kPlacementCopy | kGestureActive);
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
