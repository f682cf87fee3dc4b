// The colour buttons' palettes and their names.
#include "app/ribbon/KVAppRibbonColors.h"

namespace {
constexpr std::array<uint32_t, 10> kThemeValues{0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD,
                                                0xC0504D, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF59646};
constexpr std::array<const char*, 10> kThemeNames{
    "White, Background 1", "Black, Text 1",         "Tan, Background 2",     "Dark Blue, Text 2",
    "Blue, Accent 1",      "Red, Accent 2",         "Olive Green, Accent 3", "Purple, Accent 4",
    "Aqua, Accent 5",      "Orange, Accent 6"};
constexpr std::array<uint32_t, 10> kStandardValues{0xC80F12, 0xFF1418, 0xFFBF28, 0xFFFF31, 0x8ACF57,
                                                   0x00AF54, 0x00AEEE, 0x006FBD, 0x00245F, 0x72329D};
constexpr std::array<const char*, 10> kStandardNames{"Dark Red", "Red",        "Orange", "Yellow", "Light Green",
                                                     "Green",    "Light Blue", "Blue",   "Black",  "Purple"};
constexpr uint32_t kShadeValues[5][10] = {
    {0xF2F2F2, 0x7F7F7F, 0xD6D4CA, 0xD2DAE5, 0xD9E4F0, 0xF4DBDA, 0xEAF1DD, 0xE5DFEB, 0xD8EDF2, 0xFFEADA},
    {0xD7D7D7, 0x595959, 0xB1B0A7, 0xA1B4C9, 0xB3CAE2, 0xE9B8B6, 0xD5E2BC, 0xCBBFD7, 0xB0DCE7, 0xFFD4B5},
    {0xBEBEBE, 0x414141, 0x767570, 0x738FAF, 0x8FB1D5, 0xDE9593, 0xC0D59B, 0xB1A0C5, 0x89CBDA, 0xFFBF91},
    {0xA3A3A3, 0x2A2A2A, 0x3D3D3B, 0x14395C, 0x36608B, 0x953F3C, 0x728B47, 0x614C77, 0x298092, 0xBE703B},
    {0x7E7E7E, 0x141414, 0x1D1D1C, 0x112840, 0x26425E, 0x642C2B, 0x4D5D31, 0x433551, 0x1F5663, 0x7E4D2A}};
// Per row: the variants of the first three columns and of the seven others.
constexpr const char* kShadeVariants[5][4] = {{"Darker 5%", "Lighter 50%", "Darker 10%", "Lighter 80%"},
                                              {"Darker 15%", "Lighter 35%", "Darker 25%", "Lighter 60%"},
                                              {"Darker 25%", "Lighter 25%", "Darker 35%", "Lighter 40%"},
                                              {"Darker 35%", "Lighter 15%", "Darker 50%", "Darker 25%"},
                                              {"Darker 50%", "Lighter 5%", "Darker 90%", "Darker 50%"}};
} // namespace

const std::array<KVAppNamedColor, 10>& KVAppRibbonColors::ThemeColors()
{
    static const auto colors = [] {
        std::array<KVAppNamedColor, 10> list;
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = {kThemeValues[i], kThemeNames[i]};
        return list;
    }();
    return colors;
}

const std::array<KVAppNamedColor, 10>& KVAppRibbonColors::StandardColors()
{
    static const auto colors = [] {
        std::array<KVAppNamedColor, 10> list;
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = {kStandardValues[i], kStandardNames[i]};
        return list;
    }();
    return colors;
}

const std::array<KVAppNamedColor, 50>& KVAppRibbonColors::ThemeColorShades()
{
    static const auto colors = [] {
        std::array<KVAppNamedColor, 50> list;
        for (size_t row = 0; row < 5; ++row)
            for (size_t column = 0; column < 10; ++column)
                list[row * 10 + column] = {kShadeValues[row][column],
                                           std::string(kThemeNames[column]) + ", " +
                                               kShadeVariants[row][std::min<size_t>(column, 3)]};
        return list;
    }();
    return colors;
}
