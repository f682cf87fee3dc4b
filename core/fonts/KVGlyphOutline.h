// One glyph's outline as contours of on-curve and control points in the face's units, read from
// the native outline form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct KVGlyphPoint {
    static constexpr uint16_t kControl = 1;
    static constexpr uint16_t kOnCurve = 2;

    uint16_t kind = kOnCurve;
    int16_t x = 0;
    int16_t y = 0;
};

struct KVGlyphContour {
    std::vector<KVGlyphPoint> points;
    int GetPointCount() const { return static_cast<int>(points.size()); }
};

class KVGlyphOutline {
public:
    KVGlyphOutline() = default;

    // Converts a native outline buffer into contours: each polygon's start point and line
    // points on-curve, spline points control points except each record's last. Coordinates keep
    // the integer part. Returns 1; 0 (and an empty outline) for a damaged buffer. An outline
    // without points has an all-zero bounding box.
    int LoadNative(const uint8_t* buffer, uint32_t size);
    // Frees the contours and zeroes the bounding box.
    void Clear();
    // Appends a contour built elsewhere; its points extend the bounding box.
    void AddContour(const KVGlyphContour& contour);

    int GetContourCount() const { return static_cast<int>(m_contours.size()); }
    const KVGlyphContour& GetContour(int index) const { return m_contours[static_cast<size_t>(index)]; }
    const std::vector<KVGlyphContour>& GetContours() const { return m_contours; }

    int16_t m_minX = 0;
    int16_t m_minY = 0;
    int16_t m_maxX = 0;
    int16_t m_maxY = 0;

private:
    std::vector<KVGlyphContour> m_contours;
};
