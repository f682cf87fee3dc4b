// The three forms a text colour takes between the ribbon, the script TextFormat and the layout:
// the ribbon's 0x00BBGGRR value, the script's 0xRRGGBB integer and the colour word (bytes alpha,
// blue, green, red in memory order, alpha always 0xFF).
#pragma once

#include <cstdint>

namespace KVStageTextColor {

constexpr uint32_t RgbFromColorRef(uint32_t colorRef)
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}
constexpr uint32_t ColorRefFromRgb(uint32_t rgb) { return RgbFromColorRef(rgb); }
constexpr uint32_t WordFromRgb(uint32_t rgb) { return ((rgb & 0xFFFFFF) << 8) | 0xFF; }
constexpr uint32_t RgbFromWord(uint32_t word) { return word >> 8; }
constexpr uint32_t ColorRefFromWord(uint32_t word) { return ColorRefFromRgb(RgbFromWord(word)); }
constexpr uint32_t WordFromColorRef(uint32_t colorRef) { return WordFromRgb(RgbFromColorRef(colorRef)); }

} // namespace KVStageTextColor
