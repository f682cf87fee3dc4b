// Handle hit zones, cursors, rotation snapping and the resize arithmetic of the stage handles.
#include "editor/KVStageHandleGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kDegenerate = 1e-10;

struct Box {
    int32_t left, top, right, bottom;
    bool Contains(const KVPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// The 6 x 6 box of a handle point, grown and shifted.
Box HandleBox(const KVFloatPoint& point, int32_t grow, int32_t shiftX, int32_t shiftY)
{
    const auto x = static_cast<int32_t>(point.x);
    const auto y = static_cast<int32_t>(point.y);
    return {x - 3 - grow + shiftX, y - 3 - grow + shiftY, x + 3 + grow + shiftX, y + 3 + grow + shiftY};
}

// One row of the hit test: the handle's point, its code, and its outer zone (grown, shifted, code).
struct Zone {
    int point;
    int code;
    int32_t grow;
    int32_t shiftX;
    int32_t shiftY;
    int zoneCode;
};

// In the order the test runs; the shifts are window pixels whatever the actor's rotation.
constexpr Zone kZones[] = {
    {0, 1, 6, -3, -3, 9},  {2, 7, 6, -3, 3, 12}, {6, 3, 6, 3, -3, 10}, {4, 5, 6, 3, 3, 11},
    {1, 8, 0, -6, 0, 16},  {5, 4, 0, 6, 0, 14},  {3, 6, 0, 0, 6, 15},  {7, 2, 0, 0, -6, 13},
};

} // namespace

std::optional<KVStageAffine> KVStageAffine::Inverse() const
{
    const double det = a * d - b * c;
    if (std::fabs(det) <= kDegenerate)
        return std::nullopt;
    KVStageAffine inverse;
    inverse.a = d / det;
    inverse.b = -b / det;
    inverse.c = -c / det;
    inverse.d = a / det;
    inverse.tx = -(inverse.a * tx + inverse.c * ty);
    inverse.ty = -(inverse.b * tx + inverse.d * ty);
    return inverse;
}

KVStageHandleGeometry::Points KVStageHandleGeometry::HandlePoints(double left, double top, double right,
                                                                  double bottom)
{
    Points p;
    p[0] = {left, bottom};
    p[2] = {left, top};
    p[4] = {right, top};
    p[6] = {right, bottom};
    for (int i = 1; i < 8; i += 2) {
        const KVFloatPoint& from = p[static_cast<size_t>(i - 1)];
        const KVFloatPoint& to = p[static_cast<size_t>((i + 1) % 8)];
        p[static_cast<size_t>(i)] = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    }
    return p;
}

int KVStageHandleGeometry::HitTestZones(const Points& windowPoints, const KVPoint& point)
{
    for (const Zone& zone : kZones) {
        const KVFloatPoint& handle = windowPoints[static_cast<size_t>(zone.point)];
        if (HandleBox(handle, 0, 0, 0).Contains(point))
            return zone.code;
        if (HandleBox(handle, zone.grow, zone.shiftX, zone.shiftY).Contains(point))
            return zone.zoneCode;
    }
    return kNone;
}

uint32_t KVStageHandleGeometry::GestureBit(int code)
{
    if (code == kMove)
        return kMoveBit;
    if (code <= 0)
        return 0;
    if (code < kFirstRotate)
        return kResizeBit;
    if (code < kFirstEdge)
        return kRotateBit;
    return kEdgeBit;
}

uint32_t KVStageHandleGeometry::CursorId(int code)
{
    switch (code) {
    case 1: case 5: return 329;
    case 2: case 6: return 330;
    case 3: case 7: return 331;
    case 4: case 8: return 336;
    case 9: case 10: case 11: case 12: return 332;
    case kMove: return 387;
    default: return 0;
    }
}

double KVStageHandleGeometry::SnapAngle(double angle, double step)
{
    const double sign = angle < 0 ? -1.0 : 1.0;
    return sign * std::trunc((std::fabs(angle) + step / 2) / step) * step;
}

std::optional<double> KVStageHandleGeometry::DragAngle(const KVFloatPoint& press, const KVFloatPoint& now,
                                                       const KVFloatPoint& centre, double rotationAtPress)
{
    double ax = press.x - centre.x, ay = press.y - centre.y;
    double bx = now.x - centre.x, by = now.y - centre.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la <= kDegenerate || lb <= kDegenerate)
        return std::nullopt;
    ax /= la, ay /= la, bx /= lb, by /= lb;
    const double cross = ax * by - ay * bx;
    if (std::fabs(cross) <= kDegenerate)
        return std::nullopt;
    const double dot = std::clamp(ax * bx + ay * by, -1.0, 1.0);
    return (cross < 0 ? -1.0 : 1.0) * std::acos(dot) * 180 / 3.1415927 + rotationAtPress;
}

std::optional<KVStageResize> KVStageHandleGeometry::Resize(int code, const Points& localPoints, int32_t dx,
                                                           int32_t dy, bool shift, bool ctrl,
                                                           const KVFloatPoint& registration)
{
    if (code != kMove && (code < 1 || code > 8))
        return std::nullopt;
    const double x1 = localPoints[0].x, y1 = localPoints[0].y;
    const double x2 = localPoints[4].x, y2 = localPoints[4].y;
    const double w = x2 - x1, h = y1 - y2;
    if (code != kMove && (std::fabs(w) <= kDegenerate || std::fabs(h) <= kDegenerate))
        return std::nullopt;
    const double a = code == kMove ? 1.0 : w / h;
    const int mode = shift ? (std::abs(dx) > std::abs(dy) ? 1 : 2) : 0;
    double X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
    double mx = dx / 2.0, my = dy / 2.0;
    switch (code) {
    case 1:
        X1 = x1 + dx, Y1 = y1 + dy;
        if (ctrl)
            X2 = x2 - dx, Y2 = y2 - dy;
        if (mode == 1)
            Y1 = Y2 + (X2 - X1) / a;
        else if (mode == 2)
            X1 = X2 - (Y1 - Y2) * a;
        mx = (X1 - x1) / 2, my = (Y1 - y1) / 2;
        break;
    case 3:
        X2 = x2 + dx, Y1 = y1 + dy;
        if (ctrl)
            X1 = x1 - dx, Y2 = y2 - dy;
        if (mode == 1)
            Y1 = Y2 + (X2 - X1) / a;
        else if (mode == 2)
            X2 = X1 + (Y1 - Y2) * a;
        mx = (X2 - x2) / 2, my = (Y1 - y1) / 2;
        break;
    case 5:
        X2 = x2 + dx, Y2 = y2 + dy;
        if (ctrl)
            X1 = x1 - dx, Y1 = y1 - dy;
        if (mode == 1)
            Y2 = Y1 - (X2 - X1) / a;
        else if (mode == 2)
            X2 = X1 + (Y1 - Y2) * a;
        mx = (X2 - x2) / 2, my = (Y2 - y2) / 2;
        break;
    case 7:
        X1 = x1 + dx, Y2 = y2 + dy;
        if (ctrl)
            X2 = x2 - dx, Y1 = y1 - dy;
        if (mode == 1)
            Y2 = Y1 - (X2 - X1) / a;
        else if (mode == 2)
            X1 = X2 - (Y1 - Y2) * a;
        mx = (X1 - x1) / 2, my = (Y2 - y2) / 2;
        break;
    case 2:
    case 6:
        if (code == 2) {
            Y1 = y1 + dy;
            if (ctrl)
                Y2 = y2 - dy;
        } else {
            Y2 = y2 + dy;
            if (ctrl)
                Y1 = y1 - dy;
        }
        if (mode != 0) {
            const double t = ((Y1 - Y2) * a - w) / 2;
            X1 = x1 - t, X2 = x2 + t;
        }
        mx = 0, my = dy / 2.0;
        break;
    case 4:
    case 8:
        if (code == 4) {
            X2 = x2 + dx;
            if (ctrl)
                X1 = x1 - dx;
        } else {
            X1 = x1 + dx;
            if (ctrl)
                X2 = x2 - dx;
        }
        if (mode != 0) {
            const double t = ((X2 - X1) / a - h) / 2;
            Y2 = y2 - t, Y1 = y1 + t;
        }
        mx = dx / 2.0, my = 0;
        break;
    default: // move
        mx = dx, my = dy;
        break;
    }
    KVStageResize result;
    if (code != kMove) {
        result.sx = (X2 - X1) / w;
        result.sy = (Y1 - Y2) / h;
        if (mode == 1)
            result.sy = result.sx;
        else if (mode == 2)
            result.sx = result.sy;
        // Past the opposite side the actor mirrors along the dragged axis only.
        if (mode != 0 && (code == 4 || code == 8) && result.sx < 0)
            result.sy = std::fabs(result.sx);
        if (mode != 0 && (code == 2 || code == 6) && result.sy < 0)
            result.sx = std::fabs(result.sy);
    }
    // The centre stays while the scale changes; the shift moves it by half the dragged side's
    // movement so that the opposite side stays (in symmetric mode the centre stays).
    const double cx = (localPoints[0].x + localPoints[2].x + localPoints[4].x + localPoints[6].x) / 4 - registration.x;
    const double cy = (localPoints[0].y + localPoints[2].y + localPoints[4].y + localPoints[6].y) / 4 - registration.y;
    const bool symmetric = ctrl && code != kMove;
    result.offsetX = std::trunc((1 - result.sx) * cx + (symmetric ? 0 : mx));
    result.offsetY = std::trunc((1 - result.sy) * cy + (symmetric ? 0 : my));
    return result;
}
