// Stop snapshots for publishing: a fresh picture of every stop, added to a movie as image sprites.
#pragma once

#include <cstdint>

class KVPresentation;
class KVPresentationRenderer;
class KVRenderDictionary;

// Takes a fresh snapshot of every stop of the playback tree into the stop's own snapshot, at the
// renderer's view size, then adds them to the dictionary as exported image sprites named
// "__KVPP-<stop id>" scaled by `scale` and "__KVPPV-<stop id>" scaled by `videoScale` (a set whose
// scale is 0, negative or NaN is left out); with `printPointsOnly` only the stops printed.
// Nothing happens when the tour starts at a layout's own stop (an interactive tour). Returns the
// number of sprites added.
int ExportPointSnapshots(KVPresentation& presentation, KVPresentationRenderer& renderer,
                         KVRenderDictionary* dictionary, double scale, double videoScale, bool printPointsOnly);
