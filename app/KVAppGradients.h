// Vertical gradient fills of the shell's bars, title strips and timeline bars. Colours are
// COLORREF words (0x00BBGGRR).
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

class QPainter;

QColor ColorFromRef(uint32_t colorRef);
uint32_t RefFromColor(const QColor& color);

// One vertical gradient, the top colour at the top edge to the bottom colour at the bottom edge.
void FillVerticalGradient(uint32_t bottom, uint32_t top, QPainter& painter, const QRect& rect);

// Band 1 from B at the top to A at top + d - 1 (d = height * percent / 100); then either A to D
// and D to C at the bottom (three bands) or D to C (two bands). Alpha below 255 lays the whole
// gradient over what is there with that constant alpha.
void FillThreeBandGradient(uint32_t colorA, uint32_t colorB, uint32_t colorC, QPainter& painter, const QRect& rect,
                           uint32_t colorD, int percent, int alpha, bool twoBands);

// The mix of two colours by weights k1 and k2, its lightness scaled by the ratio.
uint32_t SmartMixColors(uint32_t color1, uint32_t color2, double luminanceRatio, int k1, int k2);

// A shaded bar of the base colour, its highlights mixed towards A and B.
void DrawGradientBar(uint32_t base, QPainter& painter, uint32_t colorA, uint32_t colorB, const QRect& rect);
