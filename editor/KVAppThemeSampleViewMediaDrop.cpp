// Media dropped on the stage: a theme asset dragged from the gallery becomes a new actor or a
// sound actor on the current point. The payload is a handle of this process's drag registry, so
// a drag from another process is refused.
#include <QMimeData>

#include <algorithm>
#include <optional>
#include <vector>

#include "assets/base/KVAssetCodes.h"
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
#include "platform/ui/Cursors.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "platform/ui/ClipboardFormats.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

constexpr uint32_t kAddActorName = 12200;
constexpr uint32_t kAddSoundName = 12230;
constexpr uint32_t kExchangeContentName = 12210;
constexpr uint32_t kReplaceContentName = 12211;
// The crop flag of a container's data.
constexpr uint32_t kCropFlag = 0x10;

KVString FormatName(uint32_t id, const KVString& name)
{
    KVString format, text;
    format.LoadString(id);
    text.Format(format, name);
    return text;
}

} // namespace

bool KVAppThemeSampleView::IsAtActOwnStop() const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !GetRenderer() || presentation->PlaybackShowsLayoutPoint() || IsPresentationPlaying())
        return false;
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    return point && static_cast<KVPresentationPoint*>(presentation->GetCurrentLayout()) == point;
}

const char* KVAppThemeSampleView::ActOwnStopHint()
{
    return "This is the act's own stop: actors are placed on its scenes. Choose Add Point (right-click the "
           "stage) or go to a scene of the act to place actors.";
}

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
    // Taken off the stage whole, whatever its depth: merely unlisting it would leave its name on
    // the parent and keep the clip alive after every drop.
    actor->RemoveFromStage(false, false);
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

void KVAppThemeSampleView::MarkMediaContainers(KVRenderActionDisplayObject* clip)
{
    KVRenderActionMovieClip* movie = clip ? clip->AsMovieClip() : nullptr;
    if (!movie)
        return;
    if (InstanceIdOf(movie) != -1)
        if (auto* element = dynamic_cast<KVOAssetDesignElement*>(GetActorAsset(movie)))
            element->MarkMediaContainers(movie);
    for (const auto& child : movie->GetChildren().InDepthOrder())
        MarkMediaContainers(child.get());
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
    // A tour read from a file knows its containers only from its design elements.
    MarkMediaContainers(renderer->GetPresentationClip());
    if (!dynamic_cast<KVOAssetDesignElement*>(asset)) {
        // The stage marks the containers the media can go to (only sound containers for a sound).
        renderer->NotifyBeginDragMedia();
        renderer->SetFlag(KVRenderer::kPlaceholderSound, dynamic_cast<KVOAssetSound*>(asset) != nullptr);
        renderer->SetFlag(KVRenderer::kPlaceholderPass, true);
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
        // A player of video or movies takes the size of what it plays; pictures are fitted.
        if (!dynamic_cast<KVOAssetImage*>(asset))
            element->SetBounds(asset->GetBounds());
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

namespace {

bool Holds(const KVRenderActionDisplayObject* outer, const KVRenderActionDisplayObject* object)
{
    for (; object; object = object->GetParent())
        if (object == outer)
            return true;
    return false;
}

// The content clip of a container that takes the drag, as the stage marks it with a placeholder:
// a clip with a definition of its own inside a content-container sprite, not named with the
// player's excluded prefix (the theme's media, which the tour's media slots fill); a sound goes
// only into sound containers.
bool TakesMedia(KVRenderActionDisplayObject& clip, bool sound, const KVString& excluded)
{
    const KVString& name = clip.GetName();
    if (clip.HasDisplayFlag(KVRenderActionDisplayObject::kIsMask) || !clip.GetDefinition() ||
        name == KVString(u"mContentBounds") ||
        (!excluded.IsEmpty() && name.GetLength() >= excluded.GetLength() && name.Left(excluded.GetLength()) == excluded))
        return false;
    KVRenderActionMovieClip* parent = clip.GetParent() ? clip.GetParent()->AsMovieClip() : nullptr;
    if (!parent || !parent->GetSprite() || !parent->GetSprite()->IsContentContainer())
        return false;
    if (parent->FindMemberDeep(KVString(u"KVSoundContainer")))
        return true;
    return !sound && !parent->FindMemberDeep(KVString(u"KVSoundOnlyContainer"));
}

// The content clip that an object under the pointer stands for: the object itself, or, for a
// container or what else it holds (a frame, a drop zone), the container's content clip.
KVRenderActionDisplayObject* ContentClipAt(KVRenderActionDisplayObject& object, bool sound, const KVString& excluded)
{
    if (TakesMedia(object, sound, excluded))
        return &object;
    KVRenderActionMovieClip* container = object.AsMovieClip();
    if (!container || !container->GetSprite() || !container->GetSprite()->IsContentContainer())
        return nullptr;
    auto children = container->GetChildren().InDepthOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (TakesMedia(**it, sound, excluded))
            return it->get();
    return nullptr;
}

} // namespace

KVRenderActionDisplayObject* KVAppThemeSampleView::ContainerUnder(int32_t x, int32_t y, KVRect& bounds)
{
    KVPresentationRenderer* renderer = GetRenderer();
    KVRenderActionDisplayObject* hit = renderer->HitTestWithBounds(x, y, bounds);
    // An actor is put in a container only on its mark: elsewhere it may lie over the container.
    if (hit || (dynamic_cast<KVOAssetDesignElement*>(m_dragAsset) && !m_dragMedia))
        return hit;
    // The placeholders are small marks at the containers' origins; media let go anywhere on what
    // a container shows go into it as well. The drag actor under the pointer is looked through.
    std::vector<KVRenderActionDisplayObject*> under;
    renderer->HitTestObject(x, y, under);
    const bool sound = dynamic_cast<KVOAssetSound*>(m_dragAsset) != nullptr;
    for (KVRenderActionDisplayObject* object : under) {
        if (Holds(m_dragActor, object))
            continue;
        for (KVRenderActionDisplayObject* up = object; up; up = up->GetParent())
            if (KVRenderActionDisplayObject* content = ContentClipAt(*up, sound, renderer->GetExcludedNamePrefix())) {
                bounds = renderer->StageRectToWindow(content->GetWorldBounds());
                return content;
            }
    }
    bounds = KVRect::Unset();
    return nullptr;
}

namespace {

KVString MediaName(const KVOAsset* asset)
{
    return asset ? asset->GetName() : KVString();
}

KVString Quoted(const char16_t* format, const KVString& name)
{
    KVString text;
    text.Format(format, name.GetString());
    return text;
}

} // namespace

KVString KVAppThemeSampleView::GetDropRefusal() const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !GetRenderer())
        return KVString();
    if (!presentation->PlaybackShowsLayoutPoint()) {
        if (IsPresentationPlaying())
            return KVString(u"Nothing can be dropped on the stage while the tour plays: stop it first.");
        KVPresentationPoint* point = presentation->GetCurrentPoint();
        if (!point || static_cast<KVPresentationPoint*>(presentation->GetCurrentLayout()) == point)
            return KVString::FromUtf8(ActOwnStopHint());
    }
    if (!m_dragAsset)
        return KVString();
    if (!m_dragActor) {
        const KVOAsset* media = m_dragMedia ? m_dragMedia : m_dragAsset;
        return Quoted(u"\"%s\" cannot be placed: the tour's theme has no player for this kind of media.",
                      MediaName(media));
    }
    return m_dropRefusal;
}

int KVAppThemeSampleView::GetMediaDropEffect(uint32_t keyState, int32_t x, int32_t y)
{
    m_dropRefusal.Empty();
    KVPresentationRenderer* renderer = GetRenderer();
    KVOPresentation* presentation = GetPresentation();
    if (!m_dragActor || !renderer || !presentation)
        return kDropNone;
    KVRect bounds;
    KVRenderActionDisplayObject* hit = ContainerUnder(x, y, bounds);
    // The drag actor itself is no container.
    if (hit && hit != m_dropTarget && ActorOf(hit, true) && ActorOf(hit, true) != hit &&
        ActorOf(hit, true) != ActorOf(m_dragActor, true)) {
        m_dropTarget = hit;
        m_dropHighlight = bounds;
        // An empty content clip is outlined by the container holding it.
        if ((m_dropHighlight == KVRect::Unset() || m_dropHighlight.IsEmpty()) && hit->GetParent())
            m_dropHighlight = renderer->StageRectToWindow(hit->GetParent()->GetWorldBounds());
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
            m_dropRefusal = KVString(u"The actor under the pointer is locked: unlock it in the Sequencer to change it.");
            return kDropNone;
        }
    } else if (!m_dropTarget) {
        m_dropRefusal = KVString(u"Here media go into a frame of an actor: drop it on one.");
        return kDropNone;
    }
    if (!m_dropTarget) {
        // Only what stands alone can land on empty stage: a design element, an image, a sound.
        if (!dynamic_cast<KVOAssetDesignElement*>(m_dragAsset) && !dynamic_cast<KVOAssetImage*>(m_dragAsset) &&
            !dynamic_cast<KVOAssetSound*>(m_dragAsset)) {
            m_dropRefusal = Quoted(u"\"%s\" goes into a frame of an actor: drop it on one.",
                                   MediaName(m_dragMedia ? m_dragMedia : m_dragAsset));
            return kDropNone;
        }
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
    KVPresentationRenderer* renderer = GetRenderer();
    if (renderer && !IsPresentationPlaying()) {
        renderer->RedrawAll();
        DrawOnce();
    }
    if (renderer && (renderer->GetFlags() & KVRenderer::kPlaceholderPass)) {
        renderer->SetFlag(KVRenderer::kPlaceholderPass, false);
        renderer->SetFlag(KVRenderer::kPlaceholderSound, false);
        renderer->RedrawAll();
    }
    update();
}

namespace {

// The container's sizing clip: "mSizingBounds", else "mContentBounds", beside the container or
// one level up; its bounds (stage twips), unset without one.
KVRect ContentBoundsOf(KVRenderActionDisplayObject* target)
{
    KVRenderActionDisplayObject* parent = target->GetParent();
    KVRenderActionDisplayObject* holders[] = {parent, parent ? parent->GetParent() : nullptr};
    for (const char16_t* name : {u"mSizingBounds", u"mContentBounds"})
        for (KVRenderActionDisplayObject* holder : holders)
            if (KVRenderActionMovieClip* clip = holder ? holder->AsMovieClip() : nullptr)
                if (KVRenderActionDisplayObject* sizing = clip->FindChildByName(KVString(name)))
                    return sizing->GetWorldBounds();
    return KVRect::Unset();
}

// The clip at a path of the stage's form (the unnamed level root first), null when gone.
KVRenderActionDisplayObject* ClipAtPath(KVPresentationRenderer& renderer, const KVString& path)
{
    KVRenderActionDisplayObject* object = renderer.GetLevelClip(0);
    KVString rest = path;
    int dot = rest.Find(u'.');
    if (!object || (dot < 0 ? rest : rest.Left(dot)) != object->GetName())
        return nullptr;
    while (object && dot >= 0) {
        rest = rest.Mid(dot + 1);
        dot = rest.Find(u'.');
        KVRenderActionMovieClip* clip = object->AsMovieClip();
        object = clip ? clip->FindChildByName(dot < 0 ? rest : rest.Left(dot)) : nullptr;
    }
    return object;
}

KVString JoinPath(const KVString& first, const KVString& second)
{
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    return first + u"." + second;
}

} // namespace

bool KVAppThemeSampleView::DropOnContainer(KVRenderActionDisplayObject* target, int effect,
                                           KVPresentationPointAction* actorAction)
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    KVRenderActionDisplayObject* actor = ActorOf(target, true);
    if (!point || !actor)
        return false;
    const int32_t id = InstanceIdOf(actor);
    auto* design = dynamic_cast<KVOAssetDesignElement*>(GetActorAsset(actor));
    // Pictures and movies go in themselves; anything else through its player element.
    KVOAsset* placed = m_dragAsset;
    if (dynamic_cast<KVOAssetImage*>(m_dragMedia) || dynamic_cast<KVOAssetMovieClip*>(m_dragMedia))
        placed = m_dragMedia;
    const KVRect contentBounds = ContentBoundsOf(target);
    // An actor inside another actor is addressed by its own path.
    const KVString nestedPath =
        actor->GetParent() && ActorOf(actor->GetParent(), false) ? ActorTargetOf(TargetPathOf(actor)) : KVString();

    // The container's data on this stop; an actor that can exchange its content gets an action
    // for it here; otherwise the data the stop shows from its layout.
    KVPresentationPointAction* containerAction = nullptr;
    KVString containerName;
    KVRenderActionDisplayObject* container = nullptr;
    KVActionData* data = FindContainerData(target, &containerAction, &containerName, &container);
    if (data && !point->FindActionData(id, containerName, nullptr, nullptr)) {
        if (design && design->FindDescendant(u"KVExchange"))
            data = nullptr;
    }
    std::optional<KVUndoGroup> group;
    if (data) {
        group.emplace(FormatName(kReplaceContentName, containerName));
        point->RemoveNestedActions(containerAction);
    } else if (design && design->FindDescendant(u"KVExchange")) {
        const KVString targetPath = TargetPathOf(target);
        group.emplace(FormatName(kExchangeContentName, design->GetName()));
        containerAction = presentation->AddActorAction(id, design, KVString(u"KVExchange"), nullptr, nullptr);
        {
            KVUndoSuppressor quiet;
            RefreshStage(true);
        }
        KVRenderActionMovieClip* actorClip = renderer->FindClipByInstanceID(id);
        if (containerAction && actorClip)
            design->CollectContainers(actorClip, id, containerAction->GetActionDataList(), presentation, false);
        target = ClipAtPath(*renderer, targetPath);
        data = target ? FindContainerData(target, &containerAction, &containerName, &container) : nullptr;
    }
    if (!data || !containerAction || !placed)
        return false;
    const KVString containerPath = ActorTargetOf(TargetPathOf(container ? container : target));

    if (actorAction) {
        // The new actor enters once its container is there, and lives inside it.
        actorAction->SetDependentAction(containerAction);
        actorAction->SetActorTarget(JoinPath(containerPath, actorAction->GetActorTarget()));
    }
    if (!nestedPath.IsEmpty())
        containerAction->SetActorTarget(nestedPath);
    const KVString owner = actorAction ? actorAction->GetActorTarget() : (design ? design->GetLinkageName() : KVString());
    const KVString contentKey = JoinPath(owner, containerName);
    const bool crop = ((data->GetFlags() & kCropFlag) || effect == kDropMove) && effect != kDropLink;

    KVString linkage;
    bool exported = false;
    if (auto* image = dynamic_cast<KVOAssetImage*>(placed))
        exported = image->ExportDefinition(linkage, contentBounds, contentBounds, crop ? 1 : 0, contentKey);
    else if (auto* movie = dynamic_cast<KVOAssetMovieClip*>(placed))
        exported = movie->ExportDefinition(linkage, contentBounds, true, contentKey, containerName);
    else if (auto* added = dynamic_cast<KVOPresentationPointAction*>(actorAction))
        exported = added->ExportDesignElement(linkage, contentBounds, true, contentKey);
    if (!exported)
        return false;
    if (auto* general = dynamic_cast<KVActionGeneralData*>(data)) {
        general->SetMedia(linkage);
        presentation->InvalidateSnapshots(id, true);
    }
    return true;
}

bool KVAppThemeSampleView::DropSoundOnContainer(KVRenderActionDisplayObject* target, KVOAssetSound& sound)
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    KVRenderActionDisplayObject* actor = ActorOf(target, true);
    if (!point || !actor)
        return false;
    const int32_t id = InstanceIdOf(actor);
    KVPresentationPointAction* action = nullptr;
    KVString containerName;
    KVActionData* data = FindContainerData(target, &action, &containerName, nullptr);
    if (!data || !action || !data->HasSoundOption())
        return false;
    {
        KVUndoGroup group(FormatName(kAddSoundName, containerName));
        data->SetSoundName(sound.GetLinkageName());
    }
    KVPresentationRenderer* renderer = GetRenderer();
    if (PlaybackShowsLayoutPoint() && actor->AsMovieClip()) {
        action->Perform(renderer, presentation->GetLayoutPointAction(), true,
                        (presentation->GetStateFlags() & KVPresentation::kStatePerformFlag) != 0);
        renderer->NotifyContainerChange(actor->AsMovieClip(), containerName, true);
    } else {
        SetSelectedAction(action, true, true, true);
        UpdateActorSnapshots(id);
    }
    return true;
}

bool KVAppThemeSampleView::OnDrop(const QMimeData& data, int effect, const KVPoint& point)
{
    (void)data, (void)point;
    kvp::WaitCursor wait;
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
    const bool hadDragActor = m_dragActor != nullptr;
    m_dropHighlight = KVRect::Unset();
    renderer->SetFlag(KVRenderer::kPlaceholderPass, false);
    renderer->RedrawAll();
    renderer->SetFlag(KVRenderer::kPlaceholderSound, false);
    bool taken = false;
    bool exported = false;

    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_dragAsset);
    auto* sound = dynamic_cast<KVOAssetSound*>(m_dragAsset);
    KVPresentationPointAction* actorAction = nullptr;
    std::optional<KVUndoGroup> actorGroup;
    bool toContainer = target && target != m_dragActor;
    if (element && !PlaybackShowsLayoutPoint() && m_dragActor && following && m_dragActor->AsMovieClip() &&
        !(dynamic_cast<KVOAssetImage*>(m_dragMedia) && toContainer)) {
        renderer->StopDrag();
        renderer->SetFlag(KVRenderer::kListChanged, false);
        const int32_t id = m_dragInstanceId;
        // The stage names an actor's clip after its id; the drag actor only stands in for it.
        const KVString actorTarget = KVPresentationPointAction::FormatActorClipName(m_dragInstanceId);
        const KVRenderMatrix matrix = m_dragActor->GetMatrix();
        const bool discovery = (element->GetFlags() & kvasset::kFlagInteractive) != 0;
        const KVString targetPath = toContainer ? TargetPathOf(target) : KVString();
        // The stage rebuilt below shows the actor's own clip in place of the drag actor.
        RemoveDragActor();
        actorGroup.emplace(FormatName(kAddActorName, element->GetName()));
        KVOPresentationPointAction* action = nullptr;
        if (discovery) {
            // An interactive element belongs to the whole layout.
            action = presentation->AddLayoutActorAction(element, id, actorTarget, nullptr);
            renderer->ResetStage();
        } else {
            action = presentation->AddActorAction(id, element, KVString(u"KVAddActor"), nullptr, nullptr);
            if (action)
                action->SetActorTarget(actorTarget);
        }
        if (action) {
            action->SetMatrix(matrix);
            {
                KVUndoSuppressor quiet;
                RefreshStage(true);
            }
            KVRenderActionMovieClip* clip = renderer->FindClipByInstanceID(id);
            if (!targetPath.IsEmpty())
                target = ClipAtPath(*renderer, targetPath);
            if (clip) {
                element->CollectContainers(clip, id, action->GetActionDataList(), presentation, true);
                action->SetMediaRect(clip->GetWorldBounds());
            }
            if (m_dragMedia) {
                // The player element shows the dropped media through this data.
                auto* media = new KVActionGeneralData;
                media->EnableUndo();
                media->KVNamedUndoObject::SetName(u"mLibraryMediaName");
                media->SetMediaRect(m_dragMedia->GetBounds());
                KVString reference = m_dragMedia->GetLinkageName();
                if (dynamic_cast<KVOAssetImage*>(m_dragMedia))
                    m_dragMedia->FormatDefinitionLinkage(reference);
                media->SetMedia(reference);
                action->AddActionData(media);
            }
            taken = true;
        }
        if (!toContainer || !target || !action) {
            actorGroup.reset();
            if (action) {
                RefreshStage(true);
                // One tick lets the player let go of the removed drag actor.
                DrawOnce();
                SelectActorByInstanceID(id, true, true);
                UpdateActorSnapshots(id);
                if (discovery) {
                    OnPlayFromBeginning();
                    if (KVPresentationPointAction* first = presentation->FindPointAction(-1, KVString(u"KVAddActor"), true))
                        SetSelectedAction(first, true, true, true);
                }
            }
            EndMediaDrag();
            update();
            return taken;
        }
        actorAction = action;
    } else if (sound && following && m_dragActor) {
        renderer->StopDrag();
        renderer->SetFlag(KVRenderer::kListChanged, false);
        if (target) {
            taken = DropSoundOnContainer(target, *sound);
            RemoveDragActor();
        } else if (m_dragActor->AsMovieClip()) {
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
    }
    if (!sound && following && hadDragActor && target) {
        RemoveDragActor();
        exported = DropOnContainer(target, effect, actorAction);
        taken = taken || exported;
    }
    actorGroup.reset();
    RemoveDragActor();
    if (exported && PlaybackShowsLayoutPoint()) {
        KVString containerName;
        if (KVRenderActionDisplayObject* actor = target ? ActorOf(target, true) : nullptr; actor && actor->AsMovieClip()) {
            FindContainerData(target, nullptr, &containerName, nullptr);
            renderer->NotifyDropMedia(actor->AsMovieClip(), containerName, true);
        }
    } else if (exported) {
        KVPresentationPlayback(*presentation, *renderer).UpdateRenderer(true, true);
    }
    EndMediaDrag();
    DrawOnce();
    update();
    return taken;
}
