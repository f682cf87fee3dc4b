// Full-size pictures of a presentation's stops, drawn by replaying each stop on a presentation player.
#pragma once

#include "core/pixels/KVMemoryDIB.h"

class KVOPresentation;
class KVPresentationOrderPointList;
class KVPresentationPlaybackPoint;
class KVPresentationRenderer;

class KVStopSnapshots {
public:
    // Print option: taking every snapshot also collects the print points.
    static constexpr uint32_t kCollectPrintPoints = 0x100;

    KVStopSnapshots(KVOPresentation& presentation, KVPresentationRenderer& player);

    // Builds the stop's scene on the player, draws it at the player's view size and copies the
    // picture into `out`; the scene stays on that stop. False when nothing could be drawn.
    bool DrawStop(KVPresentationPlaybackPoint* stop, KVMemoryDIB& out);

    // The stop drawn at width x height into `out`; the player's view, the current stop and its
    // scene come back afterwards, also when an exception passes. False when nothing was drawn.
    bool TakeSnapshot(KVPresentationPlaybackPoint* stop, int32_t width, int32_t height, KVMemoryDIB& out);

    // Every stop's own snapshot, taken in tree order (a chain, then its stops' child chains), with
    // the presentation marked busy, at the player's view size; the run flags, the current stop and
    // its scene come back afterwards, also when an exception passes. With the
    // print option set the print points are appended to the list. Returns the number taken.
    int TakeAllSnapshots(KVPresentationOrderPointList& printPoints, const KVString& labelFormat);

private:
    int TakeChain(KVPresentationPlaybackPoint* first);

    KVOPresentation& m_presentation;
    KVPresentationRenderer& m_player;
};
