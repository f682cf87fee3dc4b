// The stage view's custom sequence-action commands: a design's own actions added for the
// selected actor on the current point.
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

constexpr uint32_t kCreateCustomActionName = 12213;

} // namespace

void KVAppThemeSampleView::OnCustomActionMenuCommand(uint32_t id)
{
    if (id < kFirstCustomAction || id > kLastCustomAction)
        return;
    KVString name = m_ribbon->GetShownKeyTip(id);
    if (name.IsEmpty()) {
        // The actor's context menu numbers the design element's own actions from the first id on.
        KVRenderActionDisplayObject* clip = GetSelectedClip();
        auto* element = clip ? dynamic_cast<KVOAssetDesignElement*>(GetActorAsset(ActorOf(clip, true))) : nullptr;
        KVOAsset* folder = element ? element->GetCustomActionsFolder() : nullptr;
        uint32_t command = kFirstCustomAction;
        for (KVPOSITION pos = folder ? folder->GetChildren().GetHeadPosition() : nullptr; pos && name.IsEmpty();) {
            auto* sequence = dynamic_cast<KVOAssetSequenceAction*>(folder->GetChildren().GetNextAsset(pos));
            if (sequence && command++ == id)
                name = sequence->GetName();
        }
    }
    if (!name.IsEmpty())
        AddCustomAction(name);
}

KVPresentationPointAction* KVAppThemeSampleView::AddCustomAction(const KVString& sequenceName)
{
    KVOPresentation* presentation = GetPresentation();
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    if (!presentation || !GetRenderer() || m_selectedActorPath.IsEmpty() || !clip || !clip->AsMovieClip())
        return nullptr;
    KVRenderActionDisplayObject* actor = ActorOf(clip, true);
    auto* element = dynamic_cast<KVOAssetDesignElement*>(GetActorAsset(actor));
    auto* sequence = element ? dynamic_cast<KVOAssetSequenceAction*>(element->FindDescendant(sequenceName)) : nullptr;
    const int32_t id = InstanceIdOf(actor);
    if (!sequence || id == -1)
        return nullptr;
    const KVString target = ActorTargetOf(TargetPathOf(clip));
    const KVString title = sequence->GetShortName();

    KVString format, groupName;
    format.LoadString(kCreateCustomActionName);
    groupName.Format(format, title);
    const bool open = BeginUndoGroup(groupName);
    KVOPresentationPointAction* action = presentation->AddActorAction(id, element, sequenceName, title, nullptr);
    if (action) {
        // An actor placed directly on the stage is its own target.
        if (!target.IsEmpty() && target != actor->GetName())
            action->SetActorTarget(target);
        {
            KVUndoSuppressor quiet;
            RefreshStage(true);
        }
        if (PlaybackShowsLayoutPoint() || action != m_selectedAction)
            SetSelectedAction(action, true, false, true);
        if (const uint8_t mode = sequence->GetDataMode(); mode != 0) {
            KVRenderActionDisplayObject* selected = GetSelectedClip();
            if (selected && selected->AsMovieClip())
                element->CollectContainers(selected->AsMovieClip(), id, action->GetActionDataList(), presentation,
                                           mode > 1);
        }
    }
    if (open)
        EndUndoGroup();
    if (action)
        UpdateActorSnapshots(id);
    return action;
}
