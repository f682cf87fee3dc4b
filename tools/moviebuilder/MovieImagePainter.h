// Simple anti-aliased painting into movie images: fills, gradients, rounded boxes and triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/moviebuilder/MovieBuilder.h"

namespace kvtools {

class MovieImagePainter {
public:
    MovieImagePainter(int32_t width, int32_t height, uint32_t argb = 0);

    // Top-to-bottom blend of two colours over the whole image.
    void VerticalGradient(uint32_t top, uint32_t bottom);
    void RoundedBox(double left, double top, double right, double bottom, double radius, uint32_t argb);
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint32_t argb);
    // Any simple or self-crossing polygon (even-odd rule); points are x, y pairs.
    void Polygon(const std::vector<double>& points, uint32_t argb);
    // The polygon's outline as strokes of the width.
    void Outline(const std::vector<double>& points, double width, uint32_t argb);
    void Line(double x0, double y0, double x1, double y1, double width, uint32_t argb);
    void Ring(double cx, double cy, double radius, double width, uint32_t argb);
    void Disc(double cx, double cy, double radius, uint32_t argb);

    const MovieImage& GetImage() const { return m_image; }

private:
    template <class Inside>
    void Cover(double left, double top, double right, double bottom, uint32_t argb, Inside inside);
    void Blend(int32_t x, int32_t y, uint32_t argb, double coverage);

    MovieImage m_image;
};

// The picture a movie shows before the program gives it one: a quiet frame with a landscape mark.
MovieImage PaintPictureFrame(int32_t width, int32_t height);

} // namespace kvtools
