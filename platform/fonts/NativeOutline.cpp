// Building the native outline buffer: polygons, line and quadratic records, cubic splitting.
#include "platform/fonts/NativeOutline.h"

#include <algorithm>
#include <cmath>

namespace kvp {

namespace {

// A point in 16.16 fixed point.
struct FixedPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct Vec {
    double x = 0;
    double y = 0;
};

// Design units are 16-bit in every font format, so the 16.16 value fits 32 bits.
int32_t ToFixed(double v)
{
    const double scaled = std::clamp(v * 65536.0, -2147483648.0, 2147483647.0);
    return static_cast<int32_t>(std::llround(scaled));
}

FixedPoint ToFixed(const Vec& v)
{
    return {ToFixed(v.x), ToFixed(v.y)};
}

Vec ToVec(const OutlinePoint& p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

Vec ToVec(const FixedPoint& p)
{
    return {p.x / 65536.0, p.y / 65536.0};
}

// Largest distance a quadratic approximation of a cubic may stray, in design units.
constexpr double kCubicTolerance = 0.25;
constexpr int kMaxCubicPieces = 32;

class NativeWriter {
public:
    void BeginPolygon(const FixedPoint& start)
    {
        EndPolygon();
        m_polygonStart = m_bytes.size();
        m_inPolygon = true;
        PutU32(0);   // size, patched at the end
        PutU32(kNativePolygonType);
        PutPoint(start);
    }

    // A point of a record of the given type; consecutive line points share one record.
    void AddLinePoint(const FixedPoint& p)
    {
        if (m_curveType != kNativeLine)
            BeginCurve(kNativeLine);
        AddPoint(p);
    }

    // A quadratic record: controls, then the on-curve end point.
    void AddQuadratic(const std::vector<FixedPoint>& controls, const FixedPoint& end)
    {
        BeginCurve(kNativeQuadratic);
        for (const FixedPoint& c : controls)
            AddPoint(c);
        AddPoint(end);
        m_curveType = 0;   // an explicit on-curve end closes the record
    }

    void EndPolygon()
    {
        if (!m_inPolygon)
            return;
        m_curveType = 0;
        const uint32_t size = static_cast<uint32_t>(m_bytes.size() - m_polygonStart);
        for (int i = 0; i < 4; ++i)
            m_bytes[m_polygonStart + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        m_inPolygon = false;
    }

    std::vector<uint8_t> Take()
    {
        EndPolygon();
        return std::move(m_bytes);
    }

private:
    void BeginCurve(uint16_t type)
    {
        m_curveType = type;
        m_curveStart = m_bytes.size();
        PutU16(type);
        PutU16(0);
    }

    void AddPoint(const FixedPoint& p)
    {
        PutPoint(p);
        const size_t at = m_curveStart + 2;
        const uint16_t count = static_cast<uint16_t>((m_bytes[at] | (m_bytes[at + 1] << 8)) + 1);
        m_bytes[at] = static_cast<uint8_t>(count);
        m_bytes[at + 1] = static_cast<uint8_t>(count >> 8);
    }

    void PutU16(uint16_t v)
    {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }

    void PutU32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    void PutPoint(const FixedPoint& p)
    {
        PutU32(static_cast<uint32_t>(p.x));
        PutU32(static_cast<uint32_t>(p.y));
    }

    std::vector<uint8_t> m_bytes;
    size_t m_polygonStart = 0;
    size_t m_curveStart = 0;
    uint16_t m_curveType = 0;
    bool m_inPolygon = false;
};

Vec CubicAt(const Vec& p0, const Vec& c1, const Vec& c2, const Vec& p3, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

Vec CubicSlope(const Vec& p0, const Vec& c1, const Vec& c2, const Vec& p3, double t)
{
    const double u = 1 - t;
    const double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
    return {a * (c1.x - p0.x) + b * (c2.x - c1.x) + c * (p3.x - c2.x),
            a * (c1.y - p0.y) + b * (c2.y - c1.y) + c * (p3.y - c2.y)};
}

// The cubic from `from` through two controls to `to`, as quadratic pieces: enough equal pieces
// that each piece's best single quadratic stays within the tolerance.
void AddCubic(NativeWriter& writer, const FixedPoint& from, const Vec& c1, const Vec& c2, const FixedPoint& to)
{
    const Vec p0 = ToVec(from);
    const Vec p3 = ToVec(to);
    const double dx = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
    const double dy = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    const double error = std::sqrt(dx * dx + dy * dy) * std::sqrt(3.0) / 36.0;
    int pieces = 1;
    while (pieces < kMaxCubicPieces && error / (static_cast<double>(pieces) * pieces * pieces) > kCubicTolerance)
        ++pieces;
    for (int i = 0; i < pieces; ++i) {
        const double t0 = static_cast<double>(i) / pieces;
        const double t1 = static_cast<double>(i + 1) / pieces;
        const double h = (t1 - t0) / 3;
        const Vec a = CubicAt(p0, c1, c2, p3, t0);
        const Vec b = CubicAt(p0, c1, c2, p3, t1);
        const Vec sa = CubicSlope(p0, c1, c2, p3, t0);
        const Vec sb = CubicSlope(p0, c1, c2, p3, t1);
        const Vec k1{a.x + sa.x * h, a.y + sa.y * h};
        const Vec k2{b.x - sb.x * h, b.y - sb.y * h};
        const Vec control{(3 * (k1.x + k2.x) - (a.x + b.x)) / 4, (3 * (k1.y + k2.y) - (a.y + b.y)) / 4};
        writer.AddQuadratic({ToFixed(control)}, i + 1 == pieces ? to : ToFixed(b));
    }
}

FixedPoint Midpoint(const OutlinePoint& a, const OutlinePoint& b)
{
    return {ToFixed((static_cast<double>(a.x) + b.x) / 2), ToFixed((static_cast<double>(a.y) + b.y) / 2)};
}

void AddContour(NativeWriter& writer, const OutlineContour& contour)
{
    const size_t n = contour.size();
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        if (contour[i].kind == OutlinePoint::kOnCurve) {
            start = i;
            break;
        }
    }
    if (start == n) {
        // No on-curve point: a ring of quadratic controls with implied points between them.
        const FixedPoint first = Midpoint(contour[n - 1], contour[0]);
        writer.BeginPolygon(first);
        std::vector<FixedPoint> controls;
        for (const OutlinePoint& p : contour)
            controls.push_back(ToFixed(ToVec(p)));
        writer.AddQuadratic(controls, first);
        writer.EndPolygon();
        return;
    }

    const FixedPoint startPoint = ToFixed(ToVec(contour[start]));
    writer.BeginPolygon(startPoint);
    FixedPoint current = startPoint;
    std::vector<FixedPoint> quadratic;
    std::vector<Vec> cubic;
    for (size_t k = 1; k <= n; ++k) {
        const OutlinePoint& p = contour[(start + k) % n];
        const bool closing = k == n;
        if (p.kind == OutlinePoint::kOnCurve) {
            const FixedPoint end = ToFixed(ToVec(p));
            if (cubic.size() == 2) {
                AddCubic(writer, current, cubic[0], cubic[1], end);
            } else if (!cubic.empty() || !quadratic.empty()) {
                // A lone cubic control is taken as a quadratic one.
                if (!cubic.empty())
                    quadratic.push_back(ToFixed(cubic[0]));
                writer.AddQuadratic(quadratic, end);
            } else if (!closing) {
                writer.AddLinePoint(end);
            }
            quadratic.clear();
            cubic.clear();
            current = end;
        } else if (!cubic.empty() || (p.kind == OutlinePoint::kCubicControl && quadratic.empty())) {
            if (cubic.size() == 2) {
                // Three cubic controls in a row: the outline is malformed; keep the curve going
                // through the first two and start again.
                const Vec mid{(cubic[1].x + p.x) / 2, (cubic[1].y + p.y) / 2};
                const FixedPoint end = ToFixed(mid);
                AddCubic(writer, current, cubic[0], cubic[1], end);
                current = end;
                cubic.clear();
            }
            cubic.push_back(ToVec(p));
        } else {
            quadratic.push_back(ToFixed(ToVec(p)));
        }
    }
    writer.EndPolygon();
}

} // namespace

std::vector<uint8_t> BuildNativeOutline(const std::vector<OutlineContour>& contours)
{
    NativeWriter writer;
    for (const OutlineContour& contour : contours) {
        if (!contour.empty())
            AddContour(writer, contour);
    }
    return writer.Take();
}

} // namespace kvp
