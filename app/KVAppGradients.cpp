// Gradient fills on QPainter.
#include "app/KVAppGradients.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

QColor ColorFromRef(uint32_t colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

uint32_t RefFromColor(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

namespace {

// A gradient over the rows from y0 to y1 (both included) of the rectangle's width.
void Band(QPainter& painter, const QRect& rect, int y0, uint32_t top, int y1, uint32_t bottom)
{
    if (y1 < y0)
        return;
    QLinearGradient gradient(0, y0, 0, y1 + 1);
    gradient.setColorAt(0, ColorFromRef(top));
    gradient.setColorAt(1, ColorFromRef(bottom));
    painter.fillRect(QRect(rect.left(), y0, rect.width(), y1 - y0 + 1), gradient);
}

} // namespace

void FillVerticalGradient(uint32_t bottom, uint32_t top, QPainter& painter, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    Band(painter, rect, rect.top(), top, rect.bottom(), bottom);
}

void FillThreeBandGradient(uint32_t colorA, uint32_t colorB, uint32_t colorC, QPainter& painter, const QRect& rect,
                           uint32_t colorD, int percent, int alpha, bool twoBands)
{
    if (rect.isEmpty() || alpha <= 0)
        return;
    painter.save();
    if (alpha < 255)
        painter.setOpacity(alpha / 255.0);
    const int top = rect.top();
    const int bottom = rect.top() + rect.height();  // one past the last row
    const int d = rect.height() * percent / 100;
    const int y1 = top + d - 1;
    Band(painter, rect, top, colorB, y1, colorA);
    if (twoBands) {
        Band(painter, rect, y1 + 1, colorD, bottom - 1, colorC);
    } else {
        const int y2 = bottom - d + 1;
        Band(painter, rect, y1 + 1, colorA, y2 - 1, colorD);
        Band(painter, rect, y2, colorD, bottom - 1, colorC);
    }
    painter.restore();
}

uint32_t SmartMixColors(uint32_t color1, uint32_t color2, double luminanceRatio, int k1, int k2)
{
    if (k1 < 0 || k2 < 0 || k1 + k2 == 0)
        return color1;
    auto channel = [&](int shift) {
        return ((static_cast<int>((color1 >> shift) & 0xFF) * k1) + (static_cast<int>((color2 >> shift) & 0xFF) * k2)) /
               (k1 + k2);
    };
    QColor mixed(channel(0), channel(8), channel(16));
    float hue = 0, saturation = 0, lightness = 0;
    mixed.getHslF(&hue, &saturation, &lightness);
    lightness = std::min(1.0f, static_cast<float>(lightness * luminanceRatio));
    return RefFromColor(QColor::fromHslF(hue, saturation, lightness));
}

void DrawGradientBar(uint32_t base, QPainter& painter, uint32_t colorA, uint32_t colorB, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    const uint32_t c1 = SmartMixColors(base, colorA, 0.67, 1, 3);
    const uint32_t c2 = SmartMixColors(base, colorA, 0.77, 1, 3);
    const uint32_t c3 = SmartMixColors(base, colorB, 0.87, 1, 3);
    const int h = rect.height();
    const int top = rect.top();
    const int bottom = top + h;
    const int middle = top + h / 2 - 1;
    const int quarter = top + 3 * h / 4;
    Band(painter, rect, top, c3, middle - 1, c2);
    painter.fillRect(QRect(rect.left(), middle, rect.width(), std::max(quarter - middle, 0)), ColorFromRef(c1));
    Band(painter, rect, quarter, c1, bottom - 1, c2);
}
