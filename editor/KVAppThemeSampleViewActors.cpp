// The stage view's actor commands (delete from all scenes, remove from the current scene on) and
// the transform tools' choice of the transform it edits.
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

using namespace kvstage;

namespace {

double NumberMember(KVRenderActionDisplayObject* clip, const char16_t* name, double fallback)
{
    KVRenderActionObject value;
    if (!clip->GetMember(KVString(name), value))
        return fallback;
    return value.AsNumber(8);
}

KVString FormatName(uint32_t id, const KVString& name)
{
    KVString format;
    format.LoadString(id);
    KVString text;
    text.Format(format, name);
    return text;
}

} // namespace

// ---- transform tools ----

void KVAppThemeSampleView::ShowTransformTools()
{
    KVActionTransformData* data = nullptr;
    if (m_selectedAction && m_selectedAction->GetSequenceActionName() == u"KVTransformActor")
        data = dynamic_cast<KVActionTransformData*>(m_selectedAction->FindActionData(KVString(u"KVTransformActor")));
    if (!data) {
        BeginPlacementTransformEdit();
        return;
    }
    m_transformAction = m_selectedAction;
    m_transformStop = GetPresentation() ? GetPresentation()->GetCurrentPlaybackPoint() : nullptr;
    m_transformData = data;
    m_frame->ShowContextCategory(KVStageFrame::kTransformTools, false);
    KVRenderActionDisplayObject* actorClip =
        GetRenderer() ? GetRenderer()->FindClipByInstanceID(m_selectedAction->GetActorInstanceID()) : nullptr;
    if (actorClip && actorClip != GetSelectedClip())
        m_selectedActorPath = TargetPathOf(actorClip);
    if (GetSelectedClip()) {
        m_flags = (m_flags & ~kPlacementCopy) | kTransformEditing;
        UpdateSelectionBounds();
        update();
        SetRotationSlider(static_cast<int32_t>(data->GetRotation()));
    }
}

void KVAppThemeSampleView::BeginPlacementTransformEdit()
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!clip || ActorOf(clip, true) != clip)
        return;
    m_transformAction = FindActorAction(InstanceIdOf(clip), u"KVAddActor");
    m_transformStop = GetPresentation() ? GetPresentation()->GetCurrentPlaybackPoint() : nullptr;
    if (!m_placementCopy)
    {
        m_placementCopy.reset(new KVActionTransformData);
        m_placementCopy->EnableUndo();
    }
    m_transformData = m_placementCopy.get();
    {
        KVUndoSuppressor quiet;
        m_placementCopy->SetAlpha(NumberMember(clip, u"_alpha", 100) / 100);
        m_placementCopy->SetScaleX(NumberMember(clip, u"_xscale", 100) / 100);
        m_placementCopy->SetScaleY(NumberMember(clip, u"_yscale", 100) / 100);
        m_placementCopy->SetX(NumberMember(clip, u"_x", 0));
        m_placementCopy->SetY(NumberMember(clip, u"_y", 0));
        m_placementCopy->SetRotation(NumberMember(clip, u"_rotation", 0));
    }
    m_flags |= kTransformEditing | kPlacementCopy;
    UpdateSelectionBounds();
    update();
    SetRotationSlider(static_cast<int32_t>(m_placementCopy->GetRotation()));
}

void KVAppThemeSampleView::EndTransformEdit()
{
    m_frame->HideContextCategory(KVStageFrame::kTransformTools);
    if (GetSelectedClip())
        EndEditing(false, false);
    CloseHandleGroup();
    m_flags &= ~(kTransformEditing | kGestureMask | kPlacementCopy | kGestureActive);
    m_activeHandle = 0;
    m_transformData = nullptr;
    m_transformAction = nullptr;
    m_transformStop = nullptr;
    update();
}

// ---- actor commands ----

void KVAppThemeSampleView::DeleteSelectedActor()
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!presentation || !renderer || !clip || !clip->AsMovieClip())
        return;
    KVRenderActionDisplayObject* nearest = ActorOf(clip, false);
    KVRenderActionDisplayObject* outermost = ActorOf(clip, true);
    if (nearest && outermost && nearest != outermost) {
        m_frame->ShowWarning(kContainedActorWarning, 0x1000);
        return;
    }
    KVRenderActionDisplayObject* actor = outermost ? outermost : SoundActorOf(clip);
    const int32_t id = InstanceIdOf(actor);
    auto* action = dynamic_cast<KVOPresentationPointAction*>(presentation->FindCurrentActorAction(id, false));
    KVOAsset* asset = action ? action->GetDesignElement() : nullptr;
    const KVString name = FormatName((m_flags & kCutting) ? kCutActorName : kDeleteActorName,
                                     asset ? asset->GetName() : KVString(u"!!ERROR!!"));
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    if (id == -1)
        return;
    presentation->InvalidateSnapshots(id, true);
    const bool open = BeginUndoGroup(name);
    const bool removed = presentation->RemoveActor(id);
    if (open)
        EndUndoGroup();
    if (removed) {
        KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots();
        RefreshStage(true);
    }
}

void KVAppThemeSampleView::OnRemoveSelection()
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!presentation || !renderer || !clip || (m_flags & kTextEditing))
        return;
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    KVRenderActionDisplayObject* actor = ActorOf(clip, true);
    const bool sound = actor == nullptr;
    if (sound)
        actor = SoundActorOf(clip);
    const int32_t id = InstanceIdOf(actor);
    if (!actor || id == -1 || !point)
        return;
    if (point->FindActionByInstance(id)) {
        m_frame->ShowWarning(sound ? kRemoveSoundOnAddPointWarning : kRemoveOnAddPointWarning, sound ? 0x4 : 0x2);
        return;
    }
    auto* placing = dynamic_cast<KVOPresentationPointAction*>(presentation->FindCurrentActorAction(id, false));
    KVOAsset* asset = placing ? placing->GetDesignElement() : nullptr;
    if (!asset)
        return;
    const char16_t* sequence = nullptr;
    uint32_t nameId = 0;
    if (!sound && asset->FindDescendant(u"KVRemoveActor")) {
        sequence = u"KVRemoveActor", nameId = kRemoveActorName;
    } else if (asset->FindDescendant(u"KVRemoveSound")) {
        sequence = u"KVRemoveSound", nameId = kRemoveSoundName;
    } else {
        return;
    }
    const KVString target = placing->GetActorTarget();
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    const bool open = BeginUndoGroup(FormatName(nameId, asset->GetName()));
    presentation->RemoveActorFromCurrentStop(id);
    KVOPresentationPointAction* removal = presentation->AddActorAction(id, asset, KVString(sequence), nullptr, nullptr);
    if (removal && !target.IsEmpty())
        removal->SetActorTarget(target);
    if (open)
        EndUndoGroup();
    KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots();
    RefreshStage(true);
}
