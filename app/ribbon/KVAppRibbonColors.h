// The named colours of the ribbon's colour buttons: theme colours, their shades and the standard
// colours, as #RRGGBB values with the names shown as tool tips.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct KVAppNamedColor {
    uint32_t rgb;  // 0xRRGGBB
    std::string name;
};

class KVAppRibbonColors {
public:
    static constexpr int kColumns = 10;
    static constexpr int kShadeRows = 5;

    static const std::array<KVAppNamedColor, kColumns>& ThemeColors();
    static const std::array<KVAppNamedColor, kColumns>& StandardColors();
    // Five rows of ten, row by row.
    static const std::array<KVAppNamedColor, kColumns * kShadeRows>& ThemeColorShades();
};
