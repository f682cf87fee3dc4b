// The pure geometry of the stage's transform handles: which handle a point hits, the cursor and
// gesture of each code, rotation snapping and the resize arithmetic in the actor's local frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/geometry/KVPoint.h"

struct KVFloatPoint {
    double x = 0;
    double y = 0;
};

// An affine map in doubles: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct KVStageAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    KVFloatPoint Map(const KVFloatPoint& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The inverse; nothing for a singular map.
    std::optional<KVStageAffine> Inverse() const;
};

// What a resize or move gesture gives: the scale factors relative to the press and the offset of
// the new registration point in local units (the local frame at press).
struct KVStageResize {
    double sx = 1;
    double sy = 1;
    double offsetX = 0;
    double offsetY = 0;
};

class KVStageHandleGeometry {
public:
    // Handle codes.
    static constexpr int kMove = -1;
    static constexpr int kNone = 0;
    static constexpr int kFirstRotate = 9;
    static constexpr int kFirstEdge = 13;
    // Gesture kind bits of the view's flags word.
    static constexpr uint32_t kRotateBit = 0x10000;
    static constexpr uint32_t kResizeBit = 0x20000;
    static constexpr uint32_t kEdgeBit = 0x40000;
    static constexpr uint32_t kMoveBit = 0x80000;

    // The eight handle points: 0 (left, bottom), 2 (left, top), 4 (right, top), 6 (right, bottom)
    // and the midpoints 1, 3, 5, 7 between them.
    using Points = std::array<KVFloatPoint, 8>;
    static Points HandlePoints(double left, double top, double right, double bottom);

    // The handle code at a point (stage-relative window pixels); insideClip answers whether the
    // point lies inside the selected clip, asked only when no handle or zone matched.
    template <typename InsideClip>
    static int HitTest(const Points& windowPoints, const KVPoint& point, InsideClip insideClip)
    {
        const int code = HitTestZones(windowPoints, point);
        if (code != kNone)
            return code;
        return insideClip() ? kMove : kNone;
    }
    // Steps 1 to 8 of the hit test: handles, rotation zones and edge zones only.
    static int HitTestZones(const Points& windowPoints, const KVPoint& point);

    // The flags bit of the gesture a code starts (0 for none).
    static uint32_t GestureBit(int code);
    // The cursor resource id shown over a code (0: the arrow).
    static uint32_t CursorId(int code);

    // sign(angle) x trunc((|angle| + step / 2) / step) x step.
    static double SnapAngle(double angle, double step);
    // The rotation in degrees after dragging from a to b around the centre, added to the rotation
    // at press; nothing when a vector or their cross product is degenerate.
    static std::optional<double> DragAngle(const KVFloatPoint& press, const KVFloatPoint& now,
                                           const KVFloatPoint& centre, double rotationAtPress);

    // The resize or move of a handle code by a local delta (integers). localPoints are the local
    // handle points at press; registration is the local registration point. Shift keeps the
    // aspect, Ctrl resizes about the centre. Nothing for an edge or rotation code, and nothing
    // when the bounds have no width or height (a resize would divide by zero).
    static std::optional<KVStageResize> Resize(int code, const Points& localPoints, int32_t dx, int32_t dy,
                                               bool shift, bool ctrl, const KVFloatPoint& registration);
};
