// The stage view's Add Transform and Add Content commands and the transform tools' duration,
// opacity and rotation controls.
#include <cmath>
#include <optional>

#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageTimeText.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

constexpr uint32_t kDurationControl = 25000;
constexpr uint32_t kOpacityControl = 25001;
constexpr uint32_t kAddContentName = 12212;
constexpr uint32_t kAddTransformName = 12240;
constexpr uint32_t kOpacityName = 12330;
constexpr uint32_t kRotationName = 12331;
constexpr uint32_t kDurationName = 12336;
constexpr uint32_t kClearOpacityName = 12343;
constexpr uint32_t kClearRotationName = 12344;
constexpr uint32_t kTransformOnAddSceneWarning = 22040;
constexpr uint32_t kSecondTransformWarning = 22041;
const char16_t* const kTransformActor = u"KVTransformActor";

KVString LoadedText(uint32_t id)
{
    KVString text;
    text.LoadString(id);
    return text;
}

double NumberMember(KVRenderActionDisplayObject* clip, const char16_t* name, double fallback)
{
    KVRenderActionObject value;
    if (!clip->GetMember(KVString(name), value))
        return fallback;
    return value.AsNumber(8);
}

// The clip's opacity, scales, position and rotation as a transform holds them.
struct ClipPlacement {
    double alpha, scaleX, scaleY, x, y, rotation;

    explicit ClipPlacement(KVRenderActionDisplayObject* clip)
        : alpha(NumberMember(clip, u"_alpha", 100) / 100), scaleX(NumberMember(clip, u"_xscale", 100) / 100),
          scaleY(NumberMember(clip, u"_yscale", 100) / 100), x(NumberMember(clip, u"_x", 0)),
          y(NumberMember(clip, u"_y", 0)), rotation(NumberMember(clip, u"_rotation", 0))
    {
    }

    void WriteTo(KVActionTransformData& data) const
    {
        data.SetAlpha(alpha);
        data.SetScaleX(scaleX);
        data.SetScaleY(scaleY);
        data.SetX(x);
        data.SetY(y);
        data.SetRotation(rotation);
    }
};

KVActionTransformData* TransformDataOf(KVPresentationPointAction* action)
{
    return action ? dynamic_cast<KVActionTransformData*>(action->FindActionData(KVString(kTransformActor))) : nullptr;
}

} // namespace

KVString KVAppThemeSampleView::ActorTargetOf(const KVString& path)
{
    static constexpr std::u16string_view kRoot = u"_level0.mPresentationMovieClip";
    // The stage's own paths leave the unnamed level root out: ".mPresentationMovieClip.KVA1".
    static constexpr std::u16string_view kUnnamedRoot = u".mPresentationMovieClip";
    const std::u16string_view view = path.View();
    size_t start = 0;
    if (const size_t at = view.find(kRoot); at != std::u16string_view::npos)
        start = at + kRoot.size();
    else if (view.starts_with(kUnnamedRoot))
        start = kUnnamedRoot.size();
    else
        return path;
    if (start < view.size() && view[start] == u'.')
        ++start;
    return KVString(view.data() + start, static_cast<int>(view.size() - start));
}

KVOAsset* KVAppThemeSampleView::GetActorAsset(KVRenderActionDisplayObject* clip) const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !clip || !clip->AsMovieClip())
        return nullptr;
    auto* action = dynamic_cast<KVOPresentationPointAction*>(
        presentation->FindCurrentActorAction(InstanceIdOf(clip), false));
    KVOAsset* asset = action ? action->GetDesignElement() : nullptr;
    if (dynamic_cast<KVOAssetDesignElement*>(asset) || dynamic_cast<KVOAssetSound*>(asset))
        return asset;
    return nullptr;
}

bool KVAppThemeSampleView::GetSelectedTransformData(KVActionTransformData*& data)
{
    data = TransformDataOf(m_selectedAction);
    KVOPresentation* presentation = GetPresentation();
    if (data) {
        m_transformAction = m_selectedAction;
        m_transformStop = presentation ? presentation->GetCurrentPlaybackPoint() : nullptr;
        return true;
    }
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    const int32_t id = InstanceIdOf(clip ? ActorOf(clip, true) : nullptr);
    if (!presentation || id == -1)
        return false;
    KVPresentationPlaybackPoint* stop = nullptr;
    KVPresentationPointAction* placing = presentation->FindActorPlacementAction(id, &stop);
    data = TransformDataOf(placing);
    if (!data)
        return false;
    m_transformAction = placing;
    m_transformStop = stop;
    return true;
}

void KVAppThemeSampleView::OnAddTransformAction()
{
    KVOPresentation* presentation = GetPresentation();
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!presentation || !GetRenderer() || !clip || !clip->AsMovieClip())
        return;
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    KVRenderActionDisplayObject* actor = ActorOf(clip, true);
    const int32_t id = InstanceIdOf(actor);
    KVOAsset* asset = GetActorAsset(actor);
    if (!point || id == -1 || !asset || !asset->FindDescendant(kTransformActor))
        return;
    if (point->FindActionBySequence(id, KVString(u"KVAddActor"))) {
        m_frame->ShowWarning(kTransformOnAddSceneWarning, 0x20);
        return;
    }
    if (point->FindActionBySequence(id, KVString(kTransformActor))) {
        m_frame->ShowWarning(kSecondTransformWarning, 0x40);
        return;
    }
    // Read before the action exists: adding it may replay the stop.
    const ClipPlacement placement(actor);
    const bool open = BeginUndoGroupById(kAddTransformName);
    KVOPresentationPointAction* action =
        presentation->AddActorAction(id, asset, KVString(kTransformActor), nullptr, nullptr);
    if (action) {
        SetSelectedAction(action, false, false, true);
        // The starting values belong to the same undo step as the action.
        if (KVActionTransformData* data = TransformDataOf(action))
            placement.WriteTo(*data);
    }
    if (open)
        EndUndoGroup();
    if (m_transformData)
        m_ribbon->SetEditTexts(kDurationControl, KVStageTimeText::FormatMilliseconds(
                                                     static_cast<uint32_t>(m_transformData->GetDuration())));
}

bool KVAppThemeSampleView::OnUpdateAddContentAction() const
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!clip || !clip->AsMovieClip())
        return false;
    KVOAsset* asset = GetActorAsset(ActorOf(clip, true));
    return asset && asset->FindDescendant(u"KVAddContent");
}

void KVAppThemeSampleView::OnAddContentAction()
{
    KVOPresentation* presentation = GetPresentation();
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!presentation || !clip || !clip->AsMovieClip())
        return;
    const KVString target = ActorTargetOf(m_selectedActorPath);
    KVRenderActionDisplayObject* actor = ActorOf(clip, true);
    const int32_t id = InstanceIdOf(actor);
    auto* element = dynamic_cast<KVOAssetDesignElement*>(GetActorAsset(actor));
    if (id == -1 || !element || !element->FindDescendant(u"KVAddContent"))
        return;
    const bool open = BeginUndoGroupById(kAddContentName);
    KVOPresentationPointAction* action =
        presentation->AddActorAction(id, element, KVString(u"KVAddContent"), nullptr, nullptr);
    if (action && !target.IsEmpty())
        action->SetActorTarget(target);
    {
        KVUndoSuppressor quiet;
        RefreshStage(true);
        UpdateSelectionBounds();
    }
    if (action) {
        SetSelectedAction(action, true, false, true);
        if (KVRenderActionDisplayObject* selected = GetSelectedClip(); selected && selected->AsMovieClip())
            element->CollectContainers(selected->AsMovieClip(), id, action->GetActionDataList(), presentation, true);
    }
    if (open)
        EndUndoGroup();
}

bool KVAppThemeSampleView::OnTransformDuration(const KVString& text, KVString& shown)
{
    if (!m_transformData)
        return false;
    const double seconds = KVStageTimeText::ReadNumber(text);
    const uint32_t ms = KVStageTimeText::ToMilliseconds(seconds);
    if (seconds > 0 && static_cast<int32_t>(ms) != m_transformData->GetDuration()) {
        KVUndoGroup group(LoadedText(kDurationName));
        m_transformData->SetDuration(ms);
        shown = KVStageTimeText::FormatMilliseconds(ms);
        return true;
    }
    m_frame->Beep();
    shown = KVStageTimeText::FormatSeconds(seconds);
    return false;
}

void KVAppThemeSampleView::OnTransformOpacity(int32_t percent, bool thumbHeld)
{
    if (!(m_flags & kTransformEditing))
        BeginPlacementTransformEdit();
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!m_transformData || !clip)
        return;
    if (!(m_flags & kOpacityGesture)) {
        m_flags |= kOpacityGesture;
        m_opacityGroupOpen = BeginUndoGroupById(kOpacityName);
    }
    const bool placement = m_flags & kPlacementCopy;
    const bool ended = !thumbHeld || percent == static_cast<int32_t>(m_transformData->GetAlpha() * 100);
    clip->SetAlpha(percent);
    {
        std::optional<KVUndoSuppressor> quiet;
        if (placement)
            quiet.emplace();
        m_transformData->SetAlpha(percent / 100.0);
    }
    if (KVPresentationRenderer* renderer = GetRenderer())
        renderer->RedrawAll();
    update();
    if (!ended)
        return;
    if (placement) {
        if (KVPresentationPointAction* adding = FindActorAction(InstanceIdOf(ActorOf(clip, true)), u"KVAddActor"))
            adding->SetAlpha(percent);
    } else {
        m_transformData->SetAlpha(percent / 100.0);
    }
    if (m_opacityGroupOpen)
        EndUndoGroup();
    m_opacityGroupOpen = false;
    if (KVOPresentation* presentation = GetPresentation(); presentation && GetRenderer())
        KVPresentationPlayback(*presentation, *GetRenderer()).UpdateRenderer(true, true);
    m_flags &= ~kOpacityGesture;
}

bool KVAppThemeSampleView::OnUpdateClearOpacity() const
{
    return (m_flags & kTransformEditing) && m_transformData && m_transformData->GetAlpha() < 1;
}

void KVAppThemeSampleView::OnClearOpacity()
{
    if (!OnUpdateClearOpacity())
        return;
    {
        KVUndoGroup group(LoadedText(kClearOpacityName));
        if (m_flags & kPlacementCopy) {
            KVRenderActionDisplayObject* clip = GetSelectedClip();
            if (KVPresentationPointAction* adding =
                    clip ? FindActorAction(InstanceIdOf(ActorOf(clip, true)), u"KVAddActor") : nullptr)
                adding->SetAlpha(100);
            KVUndoSuppressor quiet;
            m_transformData->SetAlpha(1);
        } else {
            m_transformData->SetAlpha(1);
        }
    }
    if (m_selectedAction)
        UpdateActorSnapshots(m_selectedAction->GetActorInstanceID());
    if (KVOPresentation* presentation = GetPresentation(); presentation && GetRenderer())
        KVPresentationPlayback(*presentation, *GetRenderer()).UpdateRenderer(true, true);
    update();
    m_ribbon->SetSliderPositions(kOpacityControl, static_cast<int32_t>(m_transformData->GetAlpha() * 100));
}

void KVAppThemeSampleView::OnTransformRotation(int32_t degrees, bool thumbHeld)
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!m_transformData || !clip)
        return;
    bool forced = false;
    if (!(m_flags & kRotationGesture)) {
        m_flags |= kRotationGesture;
        m_rotationGroupOpen = BeginUndoGroupById(kRotationName);
        // The first change of a gesture is recorded even where it would merge.
        RaiseUndoForce();
        forced = true;
    }
    const bool ended = !thumbHeld || degrees == m_transformData->GetRotation();
    if (degrees != m_transformData->GetRotation())
        ApplyRotation(degrees);
    if (forced)
        LowerUndoForce();
    UpdateHandlePositions();
    if (KVPresentationRenderer* renderer = GetRenderer())
        renderer->RedrawAll();
    update();
    if (!ended)
        return;
    const int32_t actorId = InstanceIdOf(ActorOf(clip, true));
    if (m_flags & kPlacementCopy) {
        if (KVPresentationPointAction* adding = FindActorAction(actorId, u"KVAddActor"))
            adding->SetMatrix(clip->GetMatrix());
    }
    if (m_rotationGroupOpen)
        EndUndoGroup();
    m_rotationGroupOpen = false;
    m_flags &= ~kRotationGesture;
    if (m_flags & kPlacementCopy)
        UpdateActorSnapshots(actorId);
    else if (m_selectedAction)
        UpdateActorSnapshots(m_selectedAction->GetActorInstanceID());
    if (KVOPresentation* presentation = GetPresentation(); presentation && GetRenderer())
        KVPresentationPlayback(*presentation, *GetRenderer()).UpdateRenderer(true, true);
    update();
}

bool KVAppThemeSampleView::OnUpdateClearRotation() const
{
    return (m_flags & kTransformEditing) && m_transformData && std::fabs(m_transformData->GetRotation()) > 0.00001;
}

void KVAppThemeSampleView::OnClearRotation()
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!(m_flags & kTransformEditing) || !m_transformData || !clip)
        return;
    {
        KVUndoGroup group(LoadedText(kClearRotationName));
        KVUndoForcer force;
        ApplyRotation(0);
        if (m_flags & kPlacementCopy) {
            if (KVPresentationPointAction* adding = FindActorAction(InstanceIdOf(ActorOf(clip, true)), u"KVAddActor"))
                adding->SetMatrix(clip->GetMatrix());
        }
        UpdateHandlePositions();
        DrawOnce();
        update();
    }
    SetRotationSlider(static_cast<int32_t>(m_transformData->GetRotation()));
}
