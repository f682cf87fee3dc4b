// The document's answers to change notifications: while an undo or redo is applied the costly
// refreshes are deferred to one run after the group (8000 snapshots, 8001 playback tree); during
// normal editing the windows follow the model; a common step follows either.
#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "presentation/player/KVStageMovieState.h"

namespace {

// Codes of the document's own deferred notifications.
constexpr KVChangeCode kDeferredSnapshots = 8000;
constexpr KVChangeCode kDeferredPlayback = 8001;
constexpr KVChangeCode kDeferredTimeline = 8002;
constexpr KVChangeCode kProgressStep = 10200;
constexpr KVChangeCode kTimelineSelectAction = 7000;
constexpr KVChangeCode kTimelineSelectActor = 7001;
constexpr KVChangeCode kTimelineDeleteActor = 7002;
constexpr KVChangeCode kSectionsAdded = 6401;
constexpr KVChangeCode kSectionsNested = 6402;
constexpr KVChangeCode kLayoutAspect = 6611;
constexpr KVChangeCode kLayoutBackground = 6612;
constexpr KVChangeCode kSnapshotDropped = 6702;
constexpr KVChangeCode kNameChanged = 100;
constexpr KVChangeCode kActListChanged = 5003;

bool IsActionDataCode(KVChangeCode code)
{
    switch (code) {
    case kKVDataURL: case kKVDataSoundName: case kKVDataSoundLoops: case kKVDataSoundLoopFlag:
    case kKVDataSoundBalance: case kKVDataSoundVolume: case kKVDataMedia: case kKVDataText:
        return true;
    default:
        return false;
    }
}

bool IsStructureCode(KVChangeCode code)
{
    return code == kSectionsAdded || code == kSectionsNested || code == 6601 || code == 6603 || code == 6604 ||
           code == 6605;
}

} // namespace

void KVPresentationDocument::QueueSnapshotUpdate()
{
    // Taking the snapshots moves the current stop about; that asks for no further update.
    if (m_takingSnapshots)
        return;
    QueueUndoNotification(this, nullptr, kDeferredSnapshots, 0, -1, -1);
}

void KVPresentationDocument::UpdateSnapshots(bool fromCurrent)
{
    (void)fromCurrent;
    if (m_presentation && m_renderer)
        KVPresentationPlayback(*m_presentation, *m_renderer).UpdateSnapshots();
}

void KVPresentationDocument::NotifyActionDataChange(KVChangeObject* source, KVChangeCode code, bool flag)
{
    auto* data = dynamic_cast<KVActionData*>(source);
    if (!data || !m_presentation || !m_renderer)
        return;
    const int32_t actorId = m_presentation->FindActionOfActionData(data, true);
    KVPresentationPointAction* add = m_presentation->FindPointAction(actorId, KVString(u"KVAddActor"), false);
    KVRenderActionMovieClip* clip = m_renderer->FindClipByInstanceID(actorId);
    const KVString name = data->GetName();
    if (add)
        add->Perform(m_renderer.get(), m_presentation->GetLayoutPointAction(), true,
                     (m_presentation->GetStateFlags() & KVPresentation::kStatePerformFlag) != 0);
    if (!clip)
        return;
    if (code == kKVDataMedia)
        m_renderer->NotifyDropMedia(clip, name, flag);
    else if (code == kKVDataText)
        m_renderer->NotifyEndTextEditing(clip, name, flag);
    else
        m_renderer->NotifyContainerChange(clip, name, flag);
}

void KVPresentationDocument::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (IsUndoing() || IsRedoing())
        OnUndoChange(source, code, argument);
    else
        OnEditChange(source, code, argument);
    OnCommonChange(source, code, argument);
}

void KVPresentationDocument::OnUndoChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    KVDocumentHost& host = *m_host;
    if (IsActionDataCode(code)) {
        if (!m_presentation)
            return;
        if (m_presentation->ShowsLayoutPoint()) {
            NotifyActionDataChange(source, code, true);
            if (code != kKVDataMedia && code != kKVDataText)
                host.UpdateContextRibbon();
            if (!m_presentation->PlaybackShowsLayoutPoint())
                host.RefreshStage();
        } else {
            QueueSnapshotUpdate();
            m_presentation->InvalidateSnapshotsForActionData(dynamic_cast<KVActionData*>(source), true);
        }
        return;
    }
    if (code == kKVActionStartTime) {
        // The timeline shows the restored start once the whole group is back.
        QueueUndoNotification(this, nullptr, kDeferredTimeline, 0);
        return;
    }
    if (IsStructureCode(code)) {
        // The playback tree is rebuilt before the snapshots are taken.
        QueueUndoNotification(this, nullptr, kDeferredPlayback, 0, static_cast<int32_t>(kDeferredSnapshots), -1);
        QueueSnapshotUpdate();
        return;
    }
    if (code >= kKVDataTransformAlpha && code <= kKVDataTransformPivotY) {
        QueueSnapshotUpdate();
        if (m_presentation)
            m_presentation->InvalidateSnapshotsForActionData(dynamic_cast<KVActionData*>(source), true);
        return;
    }
    switch (code) {
    case kNameChanged:
        if (dynamic_cast<KVPresentationSection*>(source))
            host.UpdateActIndicator();
        else if (dynamic_cast<KVPresentationAspect*>(source))
            host.FillAspectLists();
        else if (m_presentation)
            m_presentation->UpdatePlaybackStates(0);
        break;
    case kKVPresentationStopChanged:
    case kActListChanged:
    case kKVPointActionsChanged:
        // An actor put back or taken away again stays on the later stops too.
        if (code == kKVPointActionsChanged && m_presentation)
            m_presentation->InvalidateSnapshotsFrom(dynamic_cast<KVPresentationPoint*>(source));
        QueueSnapshotUpdate();
        host.EndStageEditing(false, false);
        break;
    case kKVPresentationStopLayoutChanged:
        // The stop moved into another act: the stage follows it once the group is back.
        QueueSnapshotUpdate();
        [[fallthrough]];
    case kKVPresentationLayoutAdded:
    case kKVPresentationLayoutRemoved:
        host.LayoutActMap();
        host.FillVariationList();
        break;
    case kKVActionVariable:
        if (argument)
            host.UpdateCustomPropertyControls(*reinterpret_cast<const KVString*>(argument));
        [[fallthrough]];
    case kKVActionPosition:
    case kKVActionMatrix:
    case kKVActionAlpha:
        if (auto* action = dynamic_cast<KVPresentationPointAction*>(source)) {
            host.UpdateActorSnapshots(action->GetActorInstanceID());
            host.RefreshStage();
        }
        break;
    case kKVDataEffectDuration:
    case kKVDataTransformDuration:
        host.RebuildTimeline();
        break;
    case kLayoutAspect:
        ApplyStageSize(true);
        host.FillDisplayAspectList();
        break;
    case kLayoutBackground:
        ApplyBackgroundColor();
        host.UpdateBackgroundColorButton();
        break;
    case kSnapshotDropped:
        QueueSnapshotUpdate();
        break;
    case kvasset::kBackgroundColor:
        host.UpdateCanvasColorButton();
        break;
    case kvasset::kFrameRate:
        host.RestartStageFrameTimer();
        break;
    case kvasset::kAspectsChanged:
    case kvasset::kAspectRemoved:
    case kvasset::kDefaultAspect:
    case kvasset::kDefaultAspect + 1:
        host.FillAspectLists();
        break;
    case kvasset::kOperatingMode:
        host.UpdateFrameWorkspace();
        break;
    case KVOPresentation::kPrintLayoutChanged:
        host.UpdatePrintLayoutGallery();
        break;
    case KVOPresentation::kVelquistLayoutChanged:
        host.SyncVelquistGallery();
        break;
    case kDeferredSnapshots:
        if (host.HasStageView() && m_presentation) {
            m_takingSnapshots = true;
            UpdateSnapshots(!host.IsStagePointEditing());
            host.RefreshStage();
            m_takingSnapshots = false;
        }
        break;
    case kDeferredPlayback:
        if (m_presentation)
            m_presentation->RebuildPlayback(nullptr, nullptr, 0);
        break;
    case kDeferredTimeline:
        host.RebuildTimeline();
        break;
    default:
        break;
    }
}

void KVPresentationDocument::OnEditChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    KVDocumentHost& host = *m_host;
    switch (code) {
    case kKVChangeGroupClosed:
        // A group that recorded nothing (a page switched, a click that moved nothing) changed
        // nothing in the tour.
        if (argument != 0)
            SetModifiedFlag(true);
        RefreshUndoLists();
        break;
    case kNameChanged:
        if (m_presentation)
            m_presentation->UpdatePlaybackStates(0);
        break;
    case kKVPresentationStackingChanged:
        host.UpdateActorSnapshots(static_cast<int32_t>(argument));
        host.RefreshStage();
        break;
    case kKVPresentationPlayEnded:
        host.InvalidateStage();
        break;
    case kKVDataMedia:
    case kKVDataText:
        if (m_presentation && m_presentation->PlaybackShowsLayoutPoint() && host.TourMediaPaneWantsDropNotices())
            NotifyActionDataChange(source, code, false);
        break;
    case kKVDataEffectDuration:
    case kKVDataTransformDuration:
        host.RebuildTimeline();
        break;
    case kTimelineSelectAction:
        if (argument)
            host.SelectAction(reinterpret_cast<KVPresentationPointAction*>(argument));
        else
            host.EndStageEditing(false, false);
        break;
    case kTimelineSelectActor:
        host.SelectActorByInstanceID(static_cast<int32_t>(argument));
        host.InvalidateStage();
        break;
    case kTimelineDeleteActor:
        host.DeleteSelectedActor();
        break;
    case kvasset::kDesignValues:
        if (auto* asset = dynamic_cast<KVOAsset*>(source))
            host.BuildContextCategory(asset);
        break;
    case kvasset::kDesignMarker:
        if (auto* asset = dynamic_cast<KVOAsset*>(source); asset && asset->GetDesignMarker())
            asset->SetDesignMarker(nullptr);
        break;
    case kvasset::kDesignRefreshed:
        if (auto* element = dynamic_cast<KVOAssetDesignElement*>(source))
            host.ResetContextCategory(element);
        break;
    case kvasset::kElementMarker:
        if (auto* element = dynamic_cast<KVOAssetDesignElement*>(source); element && element->GetDesignMarker2())
            element->SetDesignMarker2(nullptr);
        break;
    case kProgressStep:
        host.StepProgress(0);
        break;
    default:
        break;
    }
}

void KVPresentationDocument::OnCommonChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    (void)source;
    KVDocumentHost& host = *m_host;
    switch (code) {
    case kKVPresentationStopChanged:
        host.ResetStageZoom();
        UpdateSceneIndicator();
        host.UpdateSceneNameEdit();
        break;
    case kActListChanged:
        host.ResetStageZoom();
        UpdateSceneIndicator();
        break;
    case kKVPresentationLayoutAdded:
    case kKVPresentationStopLayoutChanged:
    case kKVPresentationLayoutRemoved:
        if (host.HasStageView()) {
            host.ResetStageZoom();
            UpdateSceneIndicator();
            host.FillVariationList();
            host.UpdateSceneNameEdit();
        }
        break;
    case kKVPresentationActorFlag1: {
        const auto actorId = static_cast<int32_t>(argument);
        host.DeselectIfActor(actorId);
        if (m_presentation) {
            m_presentation->InvalidateSnapshots(actorId, true);
            UpdateSnapshots(false);
        }
        host.RefreshStage();
        break;
    }
    case kKVPresentationActorFlag2:
        host.DeselectIfActor(static_cast<int32_t>(argument));
        break;
    case kKVPointActionRemoved:
        if (host.HasStageView()) {
            host.ResetStageZoom();
            if (auto* action = reinterpret_cast<KVPresentationPointAction*>(argument)) {
                if (host.IsStageSelectedAction(action))
                    host.EndStageEditing(false, false);
                host.UpdateActorSnapshots(action->GetActorInstanceID());
            }
            host.RefreshStage();
        }
        break;
    case kvasset::kSourceUpdateBegin:
    case kvasset::kSourceRemoveBegin:
        RefreshAssetPanes(true);
        break;
    case kvasset::kSourceUpdateEnd:
    case kvasset::kSourceRemoveEnd:
        RebuildAfterSourceChange();
        RefreshGallery(true);
        if (m_presentation && m_presentation->PlaybackShowsLayoutPoint()) {
            const int32_t mode = m_presentation->GetWorkspaceMode();
            if (mode == 1 || mode == KVOPresentation::kModePresentation)
                host.PlayFromBeginning();
        } else if (m_presentation && m_renderer) {
            KVPresentationPlayback(*m_presentation, *m_renderer).BuildScene(true);
        }
        break;
    default:
        break;
    }
}

void KVPresentationDocument::RebuildAfterSourceChange()
{
    // The progress shown on the way may let the stage paint: it keeps its picture until the
    // scene is whole again.
    struct MovieRebuild {
        KVPresentationRenderer* renderer;
        explicit MovieRebuild(KVPresentationRenderer* r) : renderer(r)
        {
            if (renderer)
                renderer->SetFlag(kMovieReadyFlag, false);
        }
        ~MovieRebuild()
        {
            if (renderer)
                renderer->SetFlag(kMovieReadyFlag, true);
        }
    } rebuild(m_renderer.get());
    if (m_renderer && GetThemeDictionary())
        m_renderer->LoadThemeMovie(GetThemeDictionary(), m_theme->GetFrameRate());
    KVString text;
    if (!text.LoadString(909))
        text = u"Updating Presentation Snapshots";
    if (m_presentation && m_presentation->PlaybackShowsLayoutPoint()) {
        SyncPresentationWithTheme();
        m_host->SetProgress(0, text);
        if (m_presentation->GetWorkspaceMode() == 1)
            m_host->PlayFromBeginning();
        return;
    }
    SyncPresentationWithTheme();
    m_host->SetProgress(0, text);
    if (m_presentation && m_renderer)
        KVPresentationPlayback(*m_presentation, *m_renderer).BuildScene(true);
    m_host->LayoutActMap();
    m_host->RefreshStage();
}
