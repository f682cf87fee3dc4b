// Interface fonts: each row changes weight, slant or size of the font before it.
#include "app/KVAppInterfaceFonts.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace {

struct Step {
    int weight;    // 0: unchanged
    int italic;    // -1 unchanged, 0 no, 1 yes
    int grow;      // pixels added to the character height
};

// Heights grow from the interface font's, as the rows say "3 larger" and "11 larger".
constexpr std::array<Step, KVAppInterfaceFonts::kCount> kSteps{{
    {0, -1, 0}, {500, -1, 0}, {600, -1, 0}, {700, -1, 0}, {700, 1, 0}, {400, 1, 0}, {400, 0, 3},
    {700, 0, 3}, {400, 1, 3}, {700, 1, 3}, {700, 0, 11}, {700, 0, 11}, {700, 1, 11}, {400, 1, 11},
}};

QFont::Weight ToWeight(int weight)
{
    switch (weight) {
    case 500: return QFont::Medium;
    case 600: return QFont::DemiBold;
    case 700: return QFont::Bold;
    default: return QFont::Normal;
    }
}

} // namespace

void KVAppInterfaceFonts::Build(const QFont& base)
{
    const int basePixels = QFontInfo(base).pixelSize();
    QFont font = base;
    for (size_t i = 0; i < kSteps.size(); ++i) {
        const Step& step = kSteps[i];
        if (step.weight)
            font.setWeight(ToWeight(step.weight));
        if (step.italic >= 0)
            font.setItalic(step.italic == 1);
        font.setPixelSize(basePixels + step.grow);
        m_fonts[i] = font;
        m_heights[i] = QFontMetrics(font).height();
    }
}
