// Glyph outlines in the native outline form the font code reads: polygons of line and quadratic
// spline records with 16.16 fixed-point points. Cubic curves are split into quadratic ones.
#pragma once

#include <cstdint>
#include <vector>

namespace kvp {

// Record types of the native form.
inline constexpr uint32_t kNativePolygonType = 24;
inline constexpr uint16_t kNativeLine = 1;
inline constexpr uint16_t kNativeQuadratic = 2;
inline constexpr uint16_t kNativeCubic = 3;
// Bytes of a polygon header {size, type, start x, start y}, of a curve header {type, count} and
// of one point.
inline constexpr uint32_t kNativePolygonHeaderSize = 16;
inline constexpr uint32_t kNativeCurveHeaderSize = 4;
inline constexpr uint32_t kNativePointSize = 8;

// A point of a font's outline in design units.
struct OutlinePoint {
    enum Kind : uint8_t { kOnCurve = 0, kQuadraticControl = 1, kCubicControl = 2 };
    int32_t x = 0;
    int32_t y = 0;
    Kind kind = kOnCurve;
};

using OutlineContour = std::vector<OutlinePoint>;

// The native buffer of closed contours (y grows upward). Each polygon starts at an on-curve point;
// a contour of quadratic controls only starts at the midpoint of its last and first points. The
// closing segment is implicit when it is straight and written out when it is curved.
std::vector<uint8_t> BuildNativeOutline(const std::vector<OutlineContour>& contours);

} // namespace kvp
