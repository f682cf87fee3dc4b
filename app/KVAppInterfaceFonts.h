// The fourteen interface fonts the panes draw with, derived one from another from the
// toolkit's interface font, each with its measured text height.
#pragma once

#include <QFont>
#include <array>

class KVAppInterfaceFonts {
public:
    static constexpr int kCount = 14;

    // Builds the fonts from the base font.
    void Build(const QFont& base);
    const QFont& GetFont(int index) const { return m_fonts[static_cast<size_t>(index)]; }
    int GetHeight(int index) const { return m_heights[static_cast<size_t>(index)]; }

private:
    std::array<QFont, kCount> m_fonts;
    std::array<int, kCount> m_heights{};
};
