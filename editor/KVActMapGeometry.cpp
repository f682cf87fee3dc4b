// Geometry of the act map.
#include "editor/KVActMapGeometry.h"

#include <algorithm>

#include "presentation/extensions/KVEasingFunction.h"

namespace kvactmap {

PanLimits ComputePanLimits(int w, int h, int mapRight)
{
    PanLimits limits;
    limits.minX = w / 10 - mapRight;
    limits.maxX = 9 * w / 10;
    limits.minY = 0;
    limits.maxY = 9 * h / 10;
    return limits;
}

KVPoint ClampOrigin(const KVPoint& origin, const PanLimits& limits)
{
    KVPoint clamped = origin;
    clamped.x = std::clamp(origin.x, std::min(limits.minX, limits.maxX), limits.maxX);
    clamped.y = std::clamp(origin.y, limits.minY, std::max(limits.minY, limits.maxY));
    return clamped;
}

std::vector<ZoomFrame> ZoomFrames(bool toMap)
{
    const double scaleStart = toMap ? 1.0 : 0.05;
    const double scaleChange = toMap ? -0.95 : 0.95;
    const double opacityStart = toMap ? 0.0 : 1.0;
    const double opacityChange = toMap ? 1.0 : -1.0;
    std::vector<ZoomFrame> frames;
    for (double step = 0.0;;) {
        ZoomFrame frame;
        frame.scale = EaseInOutCubic(step, scaleStart, scaleChange, 10.0, 0.0, 0.0);
        frame.opacity = std::clamp(EaseInOutCubic(step, opacityStart, opacityChange, 10.0, 0.0, 0.0), 0.0, 1.0);
        step += 1.0;
        if (step >= 10.0) {
            if (!toMap)
                break;  // the last step back to the stage draws the stage itself
            frame.opacity = 1.0;
            frame.scale = 0.05;
            frames.push_back(frame);
            break;
        }
        frames.push_back(frame);
    }
    return frames;
}

KVRect NextActZone(const KVRect& r)
{
    const int h = r.bottom - r.top;
    return KVRect(r.right, r.top, r.right + h / 2, r.bottom);
}

KVRect InsertBeforeZone(const KVRect& r)
{
    const int h = r.bottom - r.top;
    return KVRect(r.left - h / 2, r.top, r.left, r.bottom);
}

KVRect BesideBand(const KVRect& r)
{
    const int h = r.bottom - r.top;
    return KVRect(r.left, r.top - h / 5, r.right, r.top);
}

} // namespace kvactmap
