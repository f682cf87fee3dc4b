// KVGlyphOutline: reading the native outline form, with every size checked against the buffer.
#include "core/fonts/KVGlyphOutline.h"

#include <algorithm>

namespace {

constexpr uint32_t kPolygonHeaderSize = 16;
constexpr uint32_t kCurveHeaderSize = 4;
constexpr uint32_t kPointSize = 8;
constexpr uint16_t kCurveLine = 1;

uint32_t U32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The integer part of a 16.16 value is its high half, a signed 16-bit number.
int16_t IntegerPart(const uint8_t* p)
{
    return static_cast<int16_t>(U16(p + 2));
}

struct Polygon {
    uint32_t start = 0;   // offset of the header
    uint32_t end = 0;     // offset after the polygon
    size_t points = 1;
};

// The polygons and their point counts; false when a size runs past the buffer or the polygon.
bool Walk(const uint8_t* buffer, uint32_t size, std::vector<Polygon>& polygons)
{
    uint32_t at = 0;
    while (at < size) {
        if (size - at < kPolygonHeaderSize)
            return false;
        const uint32_t polygonSize = U32(buffer + at);
        if (polygonSize < kPolygonHeaderSize || polygonSize > size - at)
            return false;
        Polygon polygon{at, at + polygonSize, 1};
        uint32_t curve = at + kPolygonHeaderSize;
        while (curve < polygon.end) {
            if (polygon.end - curve < kCurveHeaderSize)
                return false;
            const uint32_t count = U16(buffer + curve + 2);
            const uint64_t bytes = uint64_t{count} * kPointSize;
            if (bytes > polygon.end - curve - kCurveHeaderSize)
                return false;
            polygon.points += count;
            curve += kCurveHeaderSize + static_cast<uint32_t>(bytes);
        }
        polygons.push_back(polygon);
        at = polygon.end;
    }
    return true;
}

} // namespace

void KVGlyphOutline::Clear()
{
    m_contours.clear();
    m_minX = m_minY = m_maxX = m_maxY = 0;
}

void KVGlyphOutline::AddContour(const KVGlyphContour& contour)
{
    bool any = false;
    for (const KVGlyphContour& c : m_contours)
        any = any || !c.points.empty();
    for (const KVGlyphPoint& p : contour.points) {
        if (!any) {
            m_minX = m_maxX = p.x;
            m_minY = m_maxY = p.y;
            any = true;
        }
        m_minX = std::min(m_minX, p.x);
        m_minY = std::min(m_minY, p.y);
        m_maxX = std::max(m_maxX, p.x);
        m_maxY = std::max(m_maxY, p.y);
    }
    m_contours.push_back(contour);
}

int KVGlyphOutline::LoadNative(const uint8_t* buffer, uint32_t size)
{
    Clear();
    std::vector<Polygon> polygons;
    if (size != 0 && (!buffer || !Walk(buffer, size, polygons)))
        return 0;

    int16_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    bool any = false;
    auto add = [&](KVGlyphContour& contour, uint16_t kind, const uint8_t* point) {
        KVGlyphPoint p{kind, IntegerPart(point), IntegerPart(point + 4)};
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        any = true;
        contour.points.push_back(p);
    };

    m_contours.resize(polygons.size());
    for (size_t i = 0; i < polygons.size(); ++i) {
        const Polygon& polygon = polygons[i];
        KVGlyphContour& contour = m_contours[i];
        contour.points.reserve(polygon.points);
        add(contour, KVGlyphPoint::kOnCurve, buffer + polygon.start + 8);
        uint32_t curve = polygon.start + kPolygonHeaderSize;
        while (curve < polygon.end) {
            const uint16_t type = U16(buffer + curve);
            const uint32_t count = U16(buffer + curve + 2);
            const uint8_t* points = buffer + curve + kCurveHeaderSize;
            for (uint32_t k = 0; k < count; ++k) {
                const bool onCurve = type == kCurveLine || k + 1 == count;
                add(contour, onCurve ? KVGlyphPoint::kOnCurve : KVGlyphPoint::kControl, points + k * kPointSize);
            }
            curve += kCurveHeaderSize + count * kPointSize;
        }
    }
    if (any) {
        m_minX = minX;
        m_minY = minY;
        m_maxX = maxX;
        m_maxY = maxY;
    }
    return 1;
}
