// KVStopSnapshots: replaying stops on the player and keeping what it draws.
#include "document/export/KVStopSnapshots.h"

#include <exception>

#include "assets/product/KVOPresentation.h"
#include "core/object/KVException.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

constexpr uint32_t kRunFlags =
    KVPresentation::kStateBusy | KVPresentation::kStatePlayWorkspace | KVPresentation::kStateSnapshotRun;
constexpr uint32_t kRestoredFlags =
    KVPresentation::kStateEditing | KVPresentation::kStatePlayWorkspace | KVPresentation::kStateSnapshotRun;

// Puts the player's view, the presentation's run flags, the current stop and its scene back
// however the replay ends, so an export that fails leaves the stage as the user had it.
class ReplayScope {
public:
    ReplayScope(KVOPresentation& presentation, KVPresentationRenderer& player, bool markRun)
        : m_presentation(presentation),
          m_player(player),
          m_view(player.GetViewRect()),
          m_current(presentation.GetCurrentPlaybackPoint()),
          m_flags(presentation.GetStateFlags()),
          m_markRun(markRun)
    {
        if (m_markRun)
            m_presentation.ModifyStateFlags(KVPresentation::kStateEditing, kRunFlags);
    }
    ~ReplayScope()
    {
        if (m_markRun)
            m_presentation.ModifyStateFlags(kRestoredFlags | KVPresentation::kStateBusy, m_flags & kRestoredFlags);
        m_player.SetViewRect(m_view);
        m_presentation.SetCurrentPlaybackPoint(m_current);
        try {
            KVPresentationPlayback(m_presentation, m_player).BuildScene(true);
            m_player.RedrawAll();
        } catch (KVException* e) {
            KVCaughtException guard(e);
        } catch (const std::exception&) {
        }
    }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

private:
    KVOPresentation& m_presentation;
    KVPresentationRenderer& m_player;
    KVRect m_view;
    KVPresentationPlaybackPoint* m_current;
    uint32_t m_flags;
    bool m_markRun;
};

} // namespace

KVStopSnapshots::KVStopSnapshots(KVOPresentation& presentation, KVPresentationRenderer& player)
    : m_presentation(presentation), m_player(player)
{
}

bool KVStopSnapshots::DrawStop(KVPresentationPlaybackPoint* stop, KVMemoryDIB& out)
{
    if (!stop)
        return false;
    m_presentation.SetCurrentPlaybackPoint(stop);
    KVPresentationPlayback(m_presentation, m_player).BuildScene(true);
    m_player.RedrawAll();
    const KVMemoryDIB& frame = m_player.GetRasterizer().GetOutput();
    return frame.IsValid() && out.CopyFrom(frame);
}

bool KVStopSnapshots::TakeSnapshot(KVPresentationPlaybackPoint* stop, int32_t width, int32_t height, KVMemoryDIB& out)
{
    if (!stop || width < 1 || height < 1)
        return false;
    ReplayScope scope(m_presentation, m_player, false);
    m_player.SetViewRect(KVRect(0, 0, width, height));
    return DrawStop(stop, out);
}

int KVStopSnapshots::TakeChain(KVPresentationPlaybackPoint* first)
{
    int taken = 0;
    for (KVPresentationPlaybackPoint* stop = first; stop; stop = stop->GetNext())
        if (DrawStop(stop, stop->GetSnapshot()))
            ++taken;
    for (KVPresentationPlaybackPoint* stop = first; stop; stop = stop->GetNext())
        for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            taken += TakeChain(child);
    return taken;
}

int KVStopSnapshots::TakeAllSnapshots(KVPresentationOrderPointList& printPoints, const KVString& labelFormat)
{
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    if (!root)
        return 0;
    int taken = 0;
    {
        ReplayScope scope(m_presentation, m_player, true);
        taken = TakeChain(root);
    }
    if (m_presentation.GetPrintOptions() & kCollectPrintPoints)
        m_presentation.CollectPrintPoints(printPoints, root, 0, labelFormat);
    return taken;
}
