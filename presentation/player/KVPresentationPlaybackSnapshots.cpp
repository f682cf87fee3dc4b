// The play engine's snapshots: stop pictures for the panes and the stop picker, act thumbnails,
// the published "__KVPP-" sprites, and bringing a player up to date after an edit.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

constexpr int kFilter = 3;
constexpr uint32_t kStartsEmpty = 0x1;   // state flag: no actor carried over from the stop before

bool ShowsLayoutStop(const KVPresentationPlaybackPoint* stop)
{
    return stop && stop->GetLayout() && stop->GetPoint() == stop->GetLayout();
}

// An act thumbnail missing, or showing an actor as it was before a change.
bool ThumbnailWanted(const KVPresentationSection& act)
{
    return !act.GetThumbnail().IsValid() || act.IsThumbnailStale();
}

bool AnyStaleThumbnail(const KVPresentationPlaybackPoint* from)
{
    for (const KVPresentationPlaybackPoint* stop = from; stop; stop = stop->GetNext()) {
        if (ShowsLayoutStop(stop))
            if (const KVPresentationSection* act = stop->GetLayout()->GetSection(); act && act->IsThumbnailStale())
                return true;
        for (const KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            if (AnyStaleThumbnail(child))
                return true;
    }
    return false;
}

} // namespace

template <class Work>
void KVPresentationPlayback::SnapshotRun(bool busy, Work&& work, KVPoint size)
{
    m_player.ResetStage();
    const bool paused = (m_player.GetFlags() & KVRenderer::kPaused) != 0;
    if (paused)
        m_player.Play();
    SilentTick();
    const uint32_t flags = KVPresentation::kStateSnapshotRun | (busy ? KVPresentation::kStateBusy : 0);
    m_state.frozenTime = m_player.GetPlayerTime();
    m_presentation.ModifyStateFlags(0, flags);
    TakeActionClock();
    const KVRect view = m_player.GetViewRect();
    if (size.x <= 0 || size.y <= 0)
        size = m_presentation.GetThumbnailSize();
    if (size.x > 0 && size.y > 0)
        m_player.SetViewRect(KVRect(0, 0, size.x, size.y));
    work();
    m_player.SetViewRect(view);
    m_presentation.ModifyStateFlags(flags, 0);
    DrawTick();
    TakeActionClock();
    if (paused)
        m_player.Pause(true);
}

void KVPresentationPlayback::ReplayScene(KVPresentationPlaybackPoint* stop)
{
    m_player.ResetStage();
    m_state.deferredAdds.clear();
    std::vector<KVPresentationPlaybackPoint*> before;
    if (!(stop->GetState().GetFlags() & kStartsEmpty)) {
        for (KVPresentationPlaybackPoint* s = stop->GetPrevious(); s; s = s->GetPrevious()) {
            before.push_back(s);
            if (s->GetState().GetFlags() & kStartsEmpty)
                break;
        }
    }
    std::reverse(before.begin(), before.end());
    for (KVPresentationPlaybackPoint* s : before)
        ReplayPlaybackPoint(s, &stop->GetState());
    ReplayPlaybackPoint(stop, nullptr);
    SilentTick();
}

bool KVPresentationPlayback::SnapshotStop(KVPresentationPlaybackPoint* stop, bool ownSnapshot)
{
    ReplayScene(stop);
    m_player.RedrawAll();
    const KVMemoryDIB& frame = m_player.GetRasterizer().GetOutput();
    if (!frame.IsValid())
        return false;
    if (ownSnapshot)
        return stop->GetSnapshot().CopyFrom(frame);
    return stop->GetLayout() && stop->GetLayout()->StoreSnapshot(stop->GetPoint(), frame);
}

int KVPresentationPlayback::TakeSnapshots(KVPresentationPlaybackPoint* from, bool sameLayoutOnly, bool ownSnapshot)
{
    int taken = 0;
    for (KVPresentationPlaybackPoint* stop = from; stop; stop = stop->GetNext()) {
        if (sameLayoutOnly && stop->GetLayout() != from->GetLayout())
            break;
        const bool missing = stop->GetLayout() && !stop->GetLayout()->HasSnapshot(stop->GetPoint());
        if ((ownSnapshot || missing) && SnapshotStop(stop, ownSnapshot))
            ++taken;
        if (!sameLayoutOnly)
            for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
                taken += TakeSnapshots(child, false, ownSnapshot);
    }
    return taken;
}

int KVPresentationPlayback::TakeActorSnapshots(KVPresentationPlaybackPoint* from, int32_t actorId)
{
    int taken = 0;
    for (KVPresentationPlaybackPoint* stop = from; stop; stop = stop->GetNext()) {
        if ((actorId == -1 || stop->GetState().HasElement(actorId)) && SnapshotStop(stop, false))
            ++taken;
        for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            taken += TakeActorSnapshots(child, actorId);
    }
    return taken;
}

void KVPresentationPlayback::UpdateSectionThumbnails(KVPresentationPlaybackPoint* from)
{
    for (KVPresentationPlaybackPoint* stop = from; stop; stop = stop->GetNext()) {
        if (ShowsLayoutStop(stop))
            if (KVPresentationSection* act = stop->GetLayout()->GetSection(); act && ThumbnailWanted(*act))
                UpdateThumbnail(act, nullptr);
        for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            UpdateSectionThumbnails(child);
    }
}

void KVPresentationPlayback::UpdateSectionThumbnailsForActor(KVPresentationPlaybackPoint* from, int32_t actorId)
{
    for (KVPresentationPlaybackPoint* stop = from; stop; stop = stop->GetNext()) {
        if (ShowsLayoutStop(stop))
            if (KVPresentationSection* act = stop->GetLayout()->GetSection())
                UpdateThumbnailForActor(act, actorId);
        for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            UpdateSectionThumbnailsForActor(child, actorId);
    }
}

int KVPresentationPlayback::UpdateSnapshots(bool fromCurrent, bool rebuildScene)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    if (!root)
        return 0;
    int taken = 0;
    SnapshotRun(true, [&] {
        const bool interactive = m_presentation.PlaybackShowsLayoutPoint();
        KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
        KVPresentationPlaybackPoint* layoutStop = current ? current->FindLayoutStop() : nullptr;
        if (fromCurrent && current) {
            if (!layoutStop)
                layoutStop = current;
            const bool missed = layoutStop->CountMissingSnapshots(true) > 0;
            if (missed || interactive)
                taken = TakeSnapshots(layoutStop, true, false);
            if (!interactive && missed)
                if (KVPresentationSection* act = current->GetLayout() ? current->GetLayout()->GetSection() : nullptr)
                    UpdateThumbnail(act, nullptr);
        } else {
            if (root->CountMissingSnapshots(false) > 0 || interactive)
                taken = TakeSnapshots(root, false, false);
            if (!interactive)
                UpdateSectionThumbnails(root);
        }
    });
    if (rebuildScene)
        BuildScene(true);
    return taken;
}

KVRenderActionMovieClip* KVPresentationPlayback::UpdateActorSnapshots(int32_t actorId)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    if (!root)
        return nullptr;
    SnapshotRun(true, [&] {
        TakeActorSnapshots(root, actorId);
        UpdateSectionThumbnailsForActor(root, actorId);
    });
    BuildScene(true);
    return m_player.FindClipByInstanceID(actorId);
}

void KVPresentationPlayback::UpdateSnapshotsAfterPointChange(bool rebuildScene, KVPresentationPoint* point)
{
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if (!current || m_presentation.PlaybackShowsLayoutPoint())
        return;
    KVPresentationSection* act = current->GetLayout() ? current->GetLayout()->GetSection() : nullptr;
    if (!act || (point && act->GetPointIndex(point) > 2) || (point && act->GetPointIndex(point) < 0))
        return;
    SnapshotRun(true, [&] { UpdateThumbnail(act, point); });
    if (rebuildScene)
        BuildScene(true);
}

void KVPresentationPlayback::UpdateThumbnail(KVPresentationSection* act, KVPresentationPoint* point)
{
    if (!act)
        return;
    const int index = point ? act->GetPointIndex(point) : -1;
    if (act->GetFadedThumbnail().IsValid() && point && (index < 0 || index > 2))
        return;
    m_player.ResetStage();
    SilentTick();
    if (m_presentation.GetActMapCellSize().x == 0 || m_presentation.GetActMapCellSize().y == 0)
        m_presentation.UpdateActMapCellSize();
    const KVPoint cell = m_presentation.GetActMapCellSize();
    const int32_t width = (cell.x - 8) / 3;
    const int32_t height = cell.y - 4;
    if (cell.x <= 0 || cell.y <= 0 || width <= 0 || height <= 0)
        return;
    KVMemoryDIB picture;
    if (!picture.Create(cell.x, cell.y, 32))
        return;
    picture.Clear();
    m_presentation.ModifyStateFlags(0, KVPresentation::kStateThumbnail);
    for (int i = 0; i < std::min(3, act->GetPointCount()); ++i) {
        // The point alone: its own actions on an empty stage.
        KVPresentationPlaybackPoint alone(act->GetPointAt(i), nullptr, KVUniqueID(), nullptr);
        m_player.ResetStage();
        ReplayPlaybackPoint(&alone, nullptr);
        m_player.RedrawAll();
        const KVMemoryDIB& frame = m_player.GetRasterizer().GetOutput();
        if (!frame.IsValid())
            continue;
        std::unique_ptr<KVMemoryDIB> scaled = frame.CreateScaledCopy(width, height, true, false, true, 0, kFilter);
        if (scaled && scaled->IsValid())
            picture.BitBlt(*scaled, (scaled->GetWidth() + 2) * i + 2, 2);
    }
    m_player.ResetStage();
    m_presentation.ModifyStateFlags(KVPresentation::kStateThumbnail, 0);
    act->SetThumbnail(picture);
}

void KVPresentationPlayback::UpdateThumbnailForActor(KVPresentationSection* act, int32_t actorId)
{
    if (!act)
        return;
    if (actorId != 0 && actorId != -1 && !act->FindActionBySequence(actorId, KVString(u"KVAddActor")))
        return;
    UpdateThumbnail(act, nullptr);
}

void KVPresentationPlayback::StoreCurrentSnapshot(bool redraw)
{
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    if (redraw)
        m_player.RedrawAll();
    const KVMemoryDIB& frame = m_player.GetRasterizer().GetOutput();
    if (current && current->GetLayout() && frame.IsValid())
        current->GetLayout()->StoreSnapshot(current->GetPoint(), frame);
}

int KVPresentationPlayback::TakeAllOwnSnapshots(KVPoint size)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    if (!root)
        return 0;
    int taken = 0;
    SnapshotRun(true, [&] { taken = TakeSnapshots(root, false, true); }, size);
    BuildScene(true);
    return taken;
}

void KVPresentationPlayback::ExportPointSnapshots(KVRenderDictionary* dictionary, double scale, double videoScale,
                                                  bool printPointsOnly)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    if (!root || m_presentation.PlaybackShowsLayoutPoint())
        return;
    // Themes see a playing presentation while the published pictures are drawn.
    const uint32_t flags = KVPresentation::kStatePlayWorkspace;
    const bool had = (m_presentation.GetStateFlags() & flags) != 0;
    m_presentation.ModifyStateFlags(0, flags);
    // The scales are of the thumbnail-sized snapshot. A set larger than that is not enlarged from
    // it (which blurs): the stops are drawn at the largest size asked for, and scaled down only.
    // (Up to a bound, so that an absurd scale cannot ask for a picture beyond memory.)
    constexpr double kLargestDrawing = 8.0;
    const double largest = std::min(
        kLargestDrawing, std::max({1.0, scale > 0 ? scale : 0.0, videoScale > 0 ? videoScale : 0.0}));
    const KVPoint thumbnail = m_presentation.GetThumbnailSize();
    TakeAllOwnSnapshots(KVPoint(static_cast<int32_t>(std::lround(thumbnail.x * largest)),
                                static_cast<int32_t>(std::lround(thumbnail.y * largest))));
    if (!had)
        m_presentation.ModifyStateFlags(flags, 0);
    if (scale > 0)
        root->AddSnapshotSprites(dictionary, scale / largest, u"__KVPP-%s", printPointsOnly);
    if (videoScale > 0)
        root->AddSnapshotSprites(dictionary, videoScale / largest, u"__KVPPV-%s", printPointsOnly);
}

void KVPresentationPlayback::UpdateRenderer(bool regenerate, bool storeSnapshot)
{
    const uint32_t flags = m_presentation.GetStateFlags();
    const bool autoMode = (flags & KVPresentation::kStateAutoMode) != 0;
    if (m_presentation.PlaybackShowsLayoutPoint() && autoMode) {
        if (storeSnapshot)
            StoreCurrentSnapshot(false);
        return;
    }
    TakeActionClock();
    // An edit of an actor that an act thumbnail shows (a picture dropped into its card) draws
    // that thumbnail again before the stage is built.
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    if (regenerate && !m_presentation.PlaybackShowsLayoutPoint() && !(flags & KVPresentation::kStatePlaying) &&
        AnyStaleThumbnail(root))
        SnapshotRun(true, [&] { UpdateSectionThumbnails(root); });
    if (m_presentation.PlaybackShowsLayoutPoint() && !regenerate)
        Rewind(true);
    else
        BuildScene(regenerate);
    TakeActionClock();
    if (!regenerate) {
        ApplyActions(m_presentation.GetCurrentPlaybackPoint(), false);
        m_presentation.ModifyStateFlags(0, KVPresentation::kStatePending);
        return;
    }
    DrawTick();
    if (!(flags & KVPresentation::kStatePlaying) && storeSnapshot && !autoMode)
        StoreCurrentSnapshot(true);
}

void KVPresentationPlayback::RebuildRenderer(bool rescale)
{
    UpdateActorSnapshots(-1);
    if (rescale) {
        m_presentation.UpdateActThumbnailSize();
        m_presentation.UpdateActMapCellSize();
    }
    UpdateRenderer(true, true);
}

void KVPresentationPlayback::OnUpdate(uint32_t code)
{
    if (code != kKVPresentationStopChanged)
        return;
    UpdateSnapshots(false, true);
    UpdateRenderer(true, false);
}

void KVPresentation::OnUpdate(uint32_t code, KVChangeArg context)
{
    if (auto* player = reinterpret_cast<KVPresentationRenderer*>(context))
        KVPresentationPlayback(*this, *player).OnUpdate(code);
}
