// Media dropped on the stage: a theme asset dragged from the gallery becomes a new actor or a
// sound actor on the current point. The payload is a handle of this process's drag registry, so
// a drag from another process is refused.
#include <QMimeData>

#include <algorithm>
#include <optional>

#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVAppThemeSampleView.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

constexpr uint32_t kAddActorName = 12200;
constexpr uint32_t kAddSoundName = 12230;

KVString FormatName(uint32_t id, const KVString& name)
{
    KVString format, text;
    format.LoadString(id);
    text.Format(format, name);
    return text;
}

} // namespace

bool KVAppThemeSampleView::RefusesDrop() const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !GetRenderer())
        return true;
    if (presentation->PlaybackShowsLayoutPoint())
        return false;
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    return IsPresentationPlaying() || !point ||
           static_cast<KVPresentationPoint*>(presentation->GetCurrentLayout()) == point;
}

void KVAppThemeSampleView::RemoveDragActor()
{
    KVRenderActionDisplayObject* actor = m_dragActor;
    m_dragActor = nullptr;
    if (!actor)
        return;
    if (GetRenderer())
        GetRenderer()->StopDrag();
    // The drag actor may sit at any depth: it leaves its parent directly.
    if (KVRenderActionMovieClip* parent = actor->GetParent() ? actor->GetParent()->AsMovieClip() : nullptr)
        parent->RemoveChild(actor);
}

void KVAppThemeSampleView::EndMediaDrag()
{
    m_dragActor = nullptr;
    m_dragInstanceId = -1;
    m_dragAsset = nullptr;
    m_dragMedia = nullptr;
    m_dragHold.reset();
    m_dropTarget = nullptr;
    m_dropHighlight = KVRect::Unset();
    m_flags &= ~kMediaDrag;
}

int KVAppThemeSampleView::OnDragEnter(const QMimeData& data, uint32_t keyState, const KVPoint& point)
{
    KVOPresentation* presentation = GetPresentation();
    if (presentation && !presentation->PlaybackShowsLayoutPoint() && IsPresentationPlaying())
        OnStopPlayback();
    m_dropTarget = nullptr;
    if (RefusesDrop())
        return kDropNone;
    const KVPoint stagePoint(point.x - GetStageOrigin().x, point.y - GetStageOrigin().y);
    // Only a payload this process wrote names an asset.
    const std::optional<kvp::Bytes> payload = kvp::GetFormatData(data, KVOAsset::kClipboardFormat);
    if (!payload)
        return kDropNone;
    std::shared_ptr<void> held =
        kvp::ProcessDragRegistry().Resolve(KVOAsset::kClipboardFormat, payload->data(), payload->size());
    auto* asset = static_cast<KVOAsset*>(held.get());
    if (!asset)
        return kDropNone;
    EndMediaDrag();
    m_dragHold = std::move(held);
    m_dragAsset = asset;
    KVPresentationRenderer* renderer = GetRenderer();
    if (!dynamic_cast<KVOAssetDesignElement*>(asset)) {
        renderer->NotifyBeginDragMedia();
        renderer->RedrawAll();
    }
    // Actors are numbered by the tour's actor counter; action ids are counted apart and would
    // collide with the instance ids of actors already placed.
    const auto instanceId = static_cast<int32_t>(presentation->TakeNextActorNumber());
    m_dragActor = asset->CreateActorInstance(renderer, &stagePoint, instanceId);
    // The clip's own id when its script set one, else the number it was made with.
    m_dragInstanceId = m_dragActor && InstanceIdOf(m_dragActor) != -1 ? InstanceIdOf(m_dragActor) : instanceId;
    if (m_dragActor && presentation->PlaybackShowsLayoutPoint())
        m_dragActor->SetAlpha(30);
    // Media are placed by the theme's player element for their kind, when it has one.
    const char16_t* player = dynamic_cast<KVOAssetVideo*>(asset)       ? u"_KVMediaPlayer"
                             : dynamic_cast<KVOAssetImage*>(asset)     ? u"_KVImageActor"
                             : dynamic_cast<KVOAssetMovieClip*>(asset) ? u"_KVSWFPlayer"
                                                                       : nullptr;
    KVOAsset* theme = GetPresentationDocument().GetTheme();
    if (KVOAsset* element = player && theme ? theme->FindDescendantByName(player) : nullptr) {
        m_dragMedia = asset;
        m_dragAsset = element;
    }
    if (!m_dragActor)
        return kDropNone;
    m_flags |= kMediaDrag;
    renderer->StartDrag(m_dragActor, stagePoint.x, stagePoint.y, KVRect::Unset());
    return (keyState & kDragShift) ? kDropMove : kDropCopy;
}

int KVAppThemeSampleView::OnDragOver(const QMimeData& data, uint32_t keyState, const KVPoint& point)
{
    (void)data;
    if (RefusesDrop())
        return kDropNone;
    const KVPoint stagePoint(point.x - GetStageOrigin().x, point.y - GetStageOrigin().y);
    if ((m_flags & kMediaDrag) && m_dragActor) {
        GetRenderer()->DragTo(stagePoint.x, stagePoint.y);
        repaint();
    }
    return m_dragAsset ? GetMediaDropEffect(keyState, stagePoint.x, stagePoint.y) : kDropNone;
}

int KVAppThemeSampleView::GetMediaDropEffect(uint32_t keyState, int32_t x, int32_t y)
{
    KVPresentationRenderer* renderer = GetRenderer();
    KVOPresentation* presentation = GetPresentation();
    if (!m_dragActor || !renderer || !presentation)
        return kDropNone;
    KVRect bounds;
    KVRenderActionDisplayObject* hit = renderer->HitTestWithBounds(x, y, bounds);
    // The drag actor itself is no container.
    if (hit && hit != m_dropTarget && ActorOf(hit, true) && ActorOf(hit, true) != hit &&
        ActorOf(hit, true) != ActorOf(m_dragActor, true)) {
        m_dropTarget = hit;
        m_dropHighlight = renderer->StageRectToWindow(bounds);
        update();
    } else if ((!hit || ActorOf(hit, true) == ActorOf(m_dragActor, true)) && m_dropTarget) {
        m_dropTarget = nullptr;
        m_dropHighlight = KVRect::Unset();
        update();
    }
    if (!presentation->ShowsLayoutPoint()) {
        if (m_dropTarget && IsActorLocked(m_dropTarget)) {
            m_dropTarget = nullptr;
            m_dropHighlight = KVRect::Unset();
            return kDropNone;
        }
    } else if (!m_dropTarget) {
        return kDropNone;
    }
    if (!m_dropTarget) {
        // Only what stands alone can land on empty stage: a design element, an image, a sound.
        if (!dynamic_cast<KVOAssetDesignElement*>(m_dragAsset) && !dynamic_cast<KVOAssetImage*>(m_dragAsset) &&
            !dynamic_cast<KVOAssetSound*>(m_dragAsset))
            return kDropNone;
    } else if (KVRenderActionDisplayObject* parent = m_dropTarget->GetParent()) {
        KVRenderActionObject scale;
        if (parent->GetMember(KVString(u"KVContainerScale"), scale)) {
            const KVRenderActionObject* text = scale.Dereference();
            KVString mode = text && text->IsString() ? text->GetStringPayload() : KVString();
            mode.MakeLower();
            if (mode == u"crop")
                return (keyState & kDragControl) ? kDropLink : kDropMove;
        }
    }
    if (keyState & kDragShift)
        return kDropMove;
    return (keyState & kDragControl) ? kDropLink : kDropCopy;
}

void KVAppThemeSampleView::OnDragLeave()
{
    if (!(m_flags & kMediaDrag))
        return;
    RemoveDragActor();
    EndMediaDrag();
    if (KVPresentationRenderer* renderer = GetRenderer(); renderer && !IsPresentationPlaying()) {
        renderer->RedrawAll();
        DrawOnce();
    }
    update();
}

bool KVAppThemeSampleView::OnDrop(const QMimeData& data, int effect, const KVPoint& point)
{
    (void)data, (void)effect, (void)point;
    if (RefusesDrop()) {
        OnDragLeave();
        return false;
    }
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    const bool following = m_flags & kMediaDrag;
    m_flags &= ~kMediaDrag;
    KVRenderActionDisplayObject* target = m_dropTarget;
    m_dropHighlight = KVRect::Unset();
    bool taken = false;

    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_dragAsset);
    auto* sound = dynamic_cast<KVOAssetSound*>(m_dragAsset);
    if (element && !presentation->PlaybackShowsLayoutPoint() && m_dragActor && following && !target &&
        m_dragActor->AsMovieClip()) {
        renderer->StopDrag();
        const int32_t id = m_dragInstanceId;
        const KVString actorTarget = ActorTargetOf(TargetPathOf(m_dragActor));
        const KVRenderMatrix matrix = m_dragActor->GetMatrix();
        const KVRect bounds = m_dragActor->GetWorldBounds();
        // The stage rebuilt below shows the actor's own clip in place of the drag actor.
        RemoveDragActor();
        {
            KVUndoGroup group(FormatName(kAddActorName, element->GetName()));
            KVOPresentationPointAction* action =
                presentation->AddActorAction(id, element, KVString(u"KVAddActor"), nullptr, nullptr);
            if (action) {
                action->SetMatrix(matrix);
                action->SetActorTarget(actorTarget);
                action->SetMediaRect(bounds);
                {
                    KVUndoSuppressor quiet;
                    RefreshStage(true);
                }
                KVRenderActionDisplayObject* clip = renderer->FindClipByInstanceID(id);
                if (clip && clip->AsMovieClip())
                    element->CollectContainers(clip->AsMovieClip(), id, action->GetActionDataList(), presentation,
                                               true);
                taken = true;
            }
        }
        if (taken) {
            RefreshStage(true);
            // One tick lets the player let go of the removed drag actor.
            DrawOnce();
            SelectActorByInstanceID(id, true, true);
            UpdateActorSnapshots(id);
        }
    } else if (sound && following && m_dragActor && !target && m_dragActor->AsMovieClip()) {
        renderer->StopDrag();
        const int32_t id = m_dragInstanceId;
        KVOPresentationPointAction* action = nullptr;
        {
            KVUndoGroup group(FormatName(kAddSoundName, sound->GetName()));
            action = presentation->AddActorAction(id, sound, KVString(u"KVAddSound"), nullptr, nullptr);
            if (action) {
                // A sound stands off the stage, behind everything.
                action->SetPosition(-100000, -100000);
                presentation->SendActorToBack(id);
            }
        }
        if (action) {
            SetSelectedAction(action, true, true, true);
            UpdateActorSnapshots(id);
            taken = true;
        }
        // The drag actor stays as the sound actor's clip.
        m_dragActor = nullptr;
    }
    RemoveDragActor();
    EndMediaDrag();
    DrawOnce();
    update();
    return taken;
}
