// Simple anti-aliased painting into movie images: fills, gradients, rounded boxes and triangles.
#include "tools/moviebuilder/MovieImagePainter.h"

#include <algorithm>
#include <cmath>

namespace kvtools {
namespace {

constexpr int kSamples = 4; // per axis

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double value = Channel(a, shift) + (static_cast<double>(Channel(b, shift)) - Channel(a, shift)) * t;
        out |= static_cast<uint32_t>(std::lround(value)) << shift;
    }
    return out;
}

double Cross(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

MovieImagePainter::MovieImagePainter(int32_t width, int32_t height, uint32_t argb)
{
    m_image.width = width;
    m_image.height = height;
    m_image.pixels.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), argb);
}

void MovieImagePainter::VerticalGradient(uint32_t top, uint32_t bottom)
{
    for (int32_t y = 0; y < m_image.height; ++y) {
        uint32_t color = Mix(top, bottom, m_image.height > 1 ? static_cast<double>(y) / (m_image.height - 1) : 0.0);
        std::fill_n(m_image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_image.width, m_image.width, color);
    }
}

void MovieImagePainter::Blend(int32_t x, int32_t y, uint32_t argb, double coverage)
{
    uint32_t& pixel = m_image.pixels[static_cast<size_t>(y) * static_cast<size_t>(m_image.width) + static_cast<size_t>(x)];
    const double alpha = Channel(argb, 24) / 255.0 * coverage;
    const double below = Channel(pixel, 24) / 255.0;
    const double outAlpha = alpha + below * (1 - alpha);
    if (outAlpha <= 0)
        return;
    uint32_t out = static_cast<uint32_t>(std::lround(outAlpha * 255)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        double value = (Channel(argb, shift) * alpha + Channel(pixel, shift) * below * (1 - alpha)) / outAlpha;
        out |= static_cast<uint32_t>(std::lround(value)) << shift;
    }
    pixel = out;
}

template <class Inside>
void MovieImagePainter::Cover(double left, double top, double right, double bottom, uint32_t argb, Inside inside)
{
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(left)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(top)));
    const int32_t x1 = std::min(m_image.width, static_cast<int32_t>(std::ceil(right)));
    const int32_t y1 = std::min(m_image.height, static_cast<int32_t>(std::ceil(bottom)));
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
            if (hits)
                Blend(x, y, argb, static_cast<double>(hits) / (kSamples * kSamples));
        }
    }
}

void MovieImagePainter::RoundedBox(double left, double top, double right, double bottom, double radius, uint32_t argb)
{
    radius = std::max(0.0, std::min(radius, std::min(right - left, bottom - top) / 2));
    Cover(left, top, right, bottom, argb, [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        double cx = std::clamp(x, left + radius, right - radius);
        double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    });
}

void MovieImagePainter::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint32_t argb)
{
    const double sign = Cross(x0, y0, x1, y1, x2, y2) < 0 ? -1.0 : 1.0;
    Cover(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}), std::max({y0, y1, y2}), argb,
          [=](double x, double y) {
              return sign * Cross(x0, y0, x1, y1, x, y) >= 0 && sign * Cross(x1, y1, x2, y2, x, y) >= 0 &&
                     sign * Cross(x2, y2, x0, y0, x, y) >= 0;
          });
}

void MovieImagePainter::Polygon(const std::vector<double>& points, uint32_t argb)
{
    if (points.size() < 6)
        return;
    double left = points[0], right = points[0], top = points[1], bottom = points[1];
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        left = std::min(left, points[i]);
        right = std::max(right, points[i]);
        top = std::min(top, points[i + 1]);
        bottom = std::max(bottom, points[i + 1]);
    }
    Cover(left, top, right, bottom, argb, [&points](double x, double y) {
        bool inside = false;
        const size_t count = points.size() / 2;
        for (size_t i = 0, j = count - 1; i < count; j = i++) {
            const double xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    });
}

void MovieImagePainter::Line(double x0, double y0, double x1, double y1, double width, uint32_t argb)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    if (length <= 0)
        return;
    const double nx = -(y1 - y0) / length * width / 2, ny = (x1 - x0) / length * width / 2;
    Polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, argb);
}

void MovieImagePainter::Outline(const std::vector<double>& points, double width, uint32_t argb)
{
    const size_t count = points.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        Line(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], width, argb);
        Disc(points[2 * i], points[2 * i + 1], width / 2, argb);
    }
}

void MovieImagePainter::Disc(double cx, double cy, double radius, uint32_t argb)
{
    Cover(cx - radius, cy - radius, cx + radius, cy + radius, argb,
          [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; });
}

void MovieImagePainter::Ring(double cx, double cy, double radius, double width, uint32_t argb)
{
    const double outer = radius + width / 2, inner = radius - width / 2;
    Cover(cx - outer, cy - outer, cx + outer, cy + outer, argb, [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    });
}

MovieImage PaintPictureFrame(int32_t width, int32_t height)
{
    MovieImagePainter painter(width, height);
    painter.VerticalGradient(0xFF2B3A4A, 0xFF1B2530);
    // A landscape mark: a sun and two hills, centred, a third of the height tall.
    const double unit = std::min(width, height) / 6.0;
    const double cx = width / 2.0, cy = height / 2.0;
    const uint32_t mark = 0x40FFFFFF;
    painter.RoundedBox(cx + 0.4 * unit, cy - 1.1 * unit, cx + 1.0 * unit, cy - 0.5 * unit, 0.3 * unit, mark);
    painter.Triangle(cx - 1.4 * unit, cy + 1.0 * unit, cx - 0.3 * unit, cy - 0.6 * unit, cx + 0.8 * unit, cy + 1.0 * unit, mark);
    painter.Triangle(cx + 0.0 * unit, cy + 1.0 * unit, cx + 0.8 * unit, cy - 0.1 * unit, cx + 1.6 * unit, cy + 1.0 * unit, mark);
    return painter.GetImage();
}

} // namespace kvtools
