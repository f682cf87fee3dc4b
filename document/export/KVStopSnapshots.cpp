// KVStopSnapshots: replaying stops on the player and keeping what it draws.
#include "document/export/KVStopSnapshots.h"

#include "assets/product/KVOPresentation.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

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
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    const KVRect view = m_player.GetViewRect();
    m_player.SetViewRect(KVRect(0, 0, width, height));
    const bool drawn = DrawStop(stop, out);
    m_player.SetViewRect(view);
    m_presentation.SetCurrentPlaybackPoint(current);
    KVPresentationPlayback(m_presentation, m_player).BuildScene(true);
    m_player.RedrawAll();
    return drawn;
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
    const uint32_t saved = m_presentation.GetStateFlags();
    constexpr uint32_t kRun = KVPresentation::kStateBusy | KVPresentation::kStatePlayWorkspace |
                              KVPresentation::kStateSnapshotRun;
    m_presentation.ModifyStateFlags(KVPresentation::kStateEditing, kRun);
    KVPresentationPlaybackPoint* current = m_presentation.GetCurrentPlaybackPoint();
    const int taken = TakeChain(root);
    constexpr uint32_t kRestored = KVPresentation::kStateEditing | KVPresentation::kStatePlayWorkspace |
                                   KVPresentation::kStateSnapshotRun;
    m_presentation.ModifyStateFlags(kRestored | KVPresentation::kStateBusy, saved & kRestored);
    m_presentation.SetCurrentPlaybackPoint(current);
    KVPresentationPlayback(m_presentation, m_player).BuildScene(true);
    if (m_presentation.GetPrintOptions() & kCollectPrintPoints)
        m_presentation.CollectPrintPoints(printPoints, root, 0, labelFormat);
    return taken;
}
