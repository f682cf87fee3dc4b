// Geometry of the act map: pan limits, the zoom animation's steps and the zones beside an act.
#pragma once

#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"

namespace kvactmap {

// The map origin's range for a client of w x h and a map whose right edge is mapRight.
struct PanLimits {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};
PanLimits ComputePanLimits(int w, int h, int mapRight);
KVPoint ClampOrigin(const KVPoint& origin, const PanLimits& limits);

// One frame of a zoom animation: the stage picture's scale and the map's opacity.
struct ZoomFrame {
    double scale = 1.0;
    double opacity = 0.0;
};
// The frames drawn zooming to the map (10) or back to the stage (9).
std::vector<ZoomFrame> ZoomFrames(bool toMap);

// Zones of an act rectangle r (height H): the add-next-act zone H/2 wide to its right, the
// insert-before zone H/2 wide to its left, and the beside band a fifth of H above it.
KVRect NextActZone(const KVRect& r);
KVRect InsertBeforeZone(const KVRect& r);
KVRect BesideBand(const KVRect& r);

// Whether a point lies in a rectangle, left and top edges included.
inline bool Contains(const KVRect& r, const KVPoint& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace kvactmap
