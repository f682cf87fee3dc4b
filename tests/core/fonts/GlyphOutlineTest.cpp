// Native glyph outlines: reading them into contours (including damaged buffers) and building them
// from font outlines, with cubic curves split into quadratic ones.
#include "core/fonts/KVGlyphOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/fonts/NativeOutline.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

struct Fx {
    int32_t x, y;   // 16.16
};

Fx P(double x, double y)
{
    return {static_cast<int32_t>(std::lround(x * 65536)), static_cast<int32_t>(std::lround(y * 65536))};
}

struct Curve {
    uint16_t type;
    std::vector<Fx> points;
};

// One polygon record with its size filled in.
Bytes Polygon(Fx start, const std::vector<Curve>& curves)
{
    Bytes body;
    Put32(body, kvp::kNativePolygonType);
    Put32(body, static_cast<uint32_t>(start.x));
    Put32(body, static_cast<uint32_t>(start.y));
    for (const Curve& c : curves) {
        Put16(body, c.type);
        Put16(body, static_cast<uint32_t>(c.points.size()));
        for (const Fx& p : c.points) {
            Put32(body, static_cast<uint32_t>(p.x));
            Put32(body, static_cast<uint32_t>(p.y));
        }
    }
    Bytes polygon;
    Put32(polygon, static_cast<uint32_t>(body.size() + 4));
    polygon.insert(polygon.end(), body.begin(), body.end());
    return polygon;
}

std::vector<uint16_t> Kinds(const KVGlyphContour& contour)
{
    std::vector<uint16_t> kinds;
    for (const KVGlyphPoint& p : contour.points)
        kinds.push_back(p.kind);
    return kinds;
}

constexpr uint16_t On = KVGlyphPoint::kOnCurve;
constexpr uint16_t Ctl = KVGlyphPoint::kControl;

} // namespace

TEST(GlyphOutline, LineAndSplineRecords)
{
    Bytes buffer = Polygon(P(0, 0), {{kvp::kNativeLine, {P(10, 0), P(10, 10), P(0, 10)}}});
    const Bytes second = Polygon(P(1, 1), {{kvp::kNativeQuadratic, {P(5, -3), P(7, 1), P(9, 1)}},
                                           {kvp::kNativeLine, {P(20, 1)}}});
    buffer.insert(buffer.end(), second.begin(), second.end());

    KVGlyphOutline outline;
    ASSERT_EQ(outline.LoadNative(buffer.data(), static_cast<uint32_t>(buffer.size())), 1);
    ASSERT_EQ(outline.GetContourCount(), 2);
    EXPECT_EQ(Kinds(outline.GetContour(0)), std::vector<uint16_t>({On, On, On, On}));
    EXPECT_EQ(Kinds(outline.GetContour(1)), std::vector<uint16_t>({On, Ctl, Ctl, On, On}));
    EXPECT_EQ(outline.GetContour(1).points[1].y, -3);
    EXPECT_EQ(outline.m_minX, 0);
    EXPECT_EQ(outline.m_minY, -3);
    EXPECT_EQ(outline.m_maxX, 20);
    EXPECT_EQ(outline.m_maxY, 10);

    outline.Clear();
    EXPECT_EQ(outline.GetContourCount(), 0);
    EXPECT_EQ(outline.m_maxX, 0);
}

TEST(GlyphOutline, FractionsAreDroppedTowardMinusInfinity)
{
    const Bytes buffer = Polygon(P(1.75, -0.5), {{kvp::kNativeLine, {P(-2.25, 3.5)}}});
    KVGlyphOutline outline;
    ASSERT_EQ(outline.LoadNative(buffer.data(), static_cast<uint32_t>(buffer.size())), 1);
    const KVGlyphContour& c = outline.GetContour(0);
    EXPECT_EQ(c.points[0].x, 1);
    EXPECT_EQ(c.points[0].y, -1);
    EXPECT_EQ(c.points[1].x, -3);
    EXPECT_EQ(c.points[1].y, 3);
}

TEST(GlyphOutline, EmptyAndDamagedBuffers)
{
    KVGlyphOutline outline;
    EXPECT_EQ(outline.LoadNative(nullptr, 0), 1);
    EXPECT_EQ(outline.GetContourCount(), 0);
    // No points: an empty box rather than the inverted starting one.
    EXPECT_EQ(outline.m_minX, 0);
    EXPECT_EQ(outline.m_maxX, 0);

    const Bytes good = Polygon(P(0, 0), {{kvp::kNativeLine, {P(1, 1), P(2, 0)}}});
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"polygon size below its header", [&] { Bytes b = good; b[0] = 8; return b; }()},
        {"polygon size zero", [&] { Bytes b = good; b[0] = 0; return b; }()},
        {"polygon size past the buffer", [&] { Bytes b = good; b[0] = 200; return b; }()},
        {"point count past the polygon", [&] { Bytes b = good; b[18] = 9; return b; }()},
        {"truncated curve header", [&] { Bytes b = good; b[0] = 18; b.resize(18); return b; }()},
        {"trailing bytes", [&] { Bytes b = good; b.push_back(1); return b; }()},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(outline.LoadNative(good.data(), static_cast<uint32_t>(good.size())), 1);
        EXPECT_EQ(outline.LoadNative(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 0) << c.what;
        EXPECT_EQ(outline.GetContourCount(), 0) << c.what;
    }

    // Every cut of a valid buffer reads in full or is refused, never past its end.
    Bytes two = good;
    const Bytes curve = Polygon(P(5, 5), {{kvp::kNativeQuadratic, {P(6, 9), P(7, 5)}}});
    two.insert(two.end(), curve.begin(), curve.end());
    for (size_t size = 0; size < two.size(); ++size) {
        const Bytes cut(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(size));
        const int result = outline.LoadNative(cut.data(), static_cast<uint32_t>(cut.size()));
        EXPECT_EQ(result, size == 0 || size == good.size() ? 1 : 0) << size;
    }
}

TEST(NativeOutline, StraightContourClosesImplicitly)
{
    using K = kvp::OutlinePoint;
    const std::vector<kvp::OutlineContour> contours = {
        {{0, 0, K::kOnCurve}, {100, 0, K::kOnCurve}, {100, 100, K::kOnCurve}, {0, 100, K::kOnCurve}}};
    const Bytes native = kvp::BuildNativeOutline(contours);
    KVGlyphOutline outline;
    ASSERT_EQ(outline.LoadNative(native.data(), static_cast<uint32_t>(native.size())), 1);
    ASSERT_EQ(outline.GetContourCount(), 1);
    const KVGlyphContour& c = outline.GetContour(0);
    EXPECT_EQ(Kinds(c), std::vector<uint16_t>({On, On, On, On}));
    EXPECT_EQ(c.points[3].x, 0);
    EXPECT_EQ(c.points[3].y, 100);
}

TEST(NativeOutline, QuadraticRingsStartAtAnImpliedPoint)
{
    using K = kvp::OutlinePoint;
    // A contour of controls only, and one whose first point is a control.
    const std::vector<kvp::OutlineContour> contours = {
        {{0, 100, K::kQuadraticControl}, {100, 100, K::kQuadraticControl}, {100, 0, K::kQuadraticControl},
         {0, 0, K::kQuadraticControl}},
        {{50, 50, K::kQuadraticControl}, {60, 0, K::kOnCurve}, {0, 0, K::kOnCurve}}};
    const Bytes native = kvp::BuildNativeOutline(contours);
    KVGlyphOutline outline;
    ASSERT_EQ(outline.LoadNative(native.data(), static_cast<uint32_t>(native.size())), 1);
    ASSERT_EQ(outline.GetContourCount(), 2);
    const KVGlyphContour& ring = outline.GetContour(0);
    EXPECT_EQ(Kinds(ring), std::vector<uint16_t>({On, Ctl, Ctl, Ctl, Ctl, On}));
    EXPECT_EQ(ring.points[0].x, 0);
    EXPECT_EQ(ring.points[0].y, 50);
    EXPECT_EQ(ring.points[5].x, 0);
    EXPECT_EQ(ring.points[5].y, 50);
    // Starts at its first on-curve point; the curve back to it is written out.
    const KVGlyphContour& second = outline.GetContour(1);
    EXPECT_EQ(Kinds(second), std::vector<uint16_t>({On, On, Ctl, On}));
    EXPECT_EQ(second.points[0].x, 60);
    EXPECT_EQ(second.points[2].x, 50);
    EXPECT_EQ(second.points[3].x, 60);
}

TEST(NativeOutline, CubicCurvesBecomeCloseQuadraticPieces)
{
    using K = kvp::OutlinePoint;
    const double p0x = 0, p0y = 0, c1x = 0, c1y = 1000, c2x = 1000, c2y = 1000, p3x = 1000, p3y = 0;
    const std::vector<kvp::OutlineContour> contours = {
        {{0, 0, K::kOnCurve}, {0, 1000, K::kCubicControl}, {1000, 1000, K::kCubicControl}, {1000, 0, K::kOnCurve}}};
    const Bytes native = kvp::BuildNativeOutline(contours);

    // Walk the records by hand: only line and quadratic records, each quadratic {control, end}.
    auto fx = [&](size_t at) {
        const int32_t v = static_cast<int32_t>(native[at] | (native[at + 1] << 8) | (native[at + 2] << 16) |
                                               (uint32_t(native[at + 3]) << 24));
        return v / 65536.0;
    };
    ASSERT_GE(native.size(), 16u);
    double fromX = fx(8), fromY = fx(12);
    size_t at = 16;
    int pieces = 0;
    std::vector<std::pair<double, double>> mids;
    while (at < native.size()) {
        const uint16_t type = static_cast<uint16_t>(native[at] | (native[at + 1] << 8));
        const uint16_t count = static_cast<uint16_t>(native[at + 2] | (native[at + 3] << 8));
        ASSERT_NE(type, kvp::kNativeCubic);
        if (type == kvp::kNativeQuadratic) {
            ASSERT_EQ(count, 2);
            const double cx = fx(at + 4), cy = fx(at + 8), ex = fx(at + 12), ey = fx(at + 16);
            mids.push_back({0.25 * fromX + 0.5 * cx + 0.25 * ex, 0.25 * fromY + 0.5 * cy + 0.25 * ey});
            fromX = ex;
            fromY = ey;
            ++pieces;
        }
        at += 4 + size_t{count} * 8;
    }
    ASSERT_GT(pieces, 1);
    EXPECT_DOUBLE_EQ(fromX, 1000);
    EXPECT_DOUBLE_EQ(fromY, 0);
    // Each piece's midpoint lies on the cubic within a quarter unit.
    for (int i = 0; i < pieces; ++i) {
        const double t = (i + 0.5) / pieces, u = 1 - t;
        const double x = u * u * u * p0x + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * p3x;
        const double y = u * u * u * p0y + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * p3y;
        EXPECT_NEAR(mids[static_cast<size_t>(i)].first, x, 0.25) << i;
        EXPECT_NEAR(mids[static_cast<size_t>(i)].second, y, 0.25) << i;
    }
}
