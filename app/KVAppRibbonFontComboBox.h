// The prepared content of the ribbon's font box: the installed font families by name, built
// once on the font-list thread; the ribbon's font boxes are filled from it on the UI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"

class KVFontFamilyList;

class KVAppRibbonFontComboBox {
public:
    // Font types of the enumeration: device, raster and TrueType fonts.
    static constexpr int kAllFontTypes = 7;

    KVAppRibbonFontComboBox(uint32_t commandId, int fontTypes, int charset, int pitchAndFamily);

    // Lists the families of the registry (which the caller holds locked), in its order.
    void Build(const KVFontFamilyList& families);

    uint32_t GetCommandId() const { return m_commandId; }
    int GetFontTypes() const { return m_fontTypes; }
    const std::vector<KVString>& GetFontNames() const { return m_names; }

private:
    uint32_t m_commandId;
    int m_fontTypes;
    int m_charset;
    int m_pitchAndFamily;
    std::vector<KVString> m_names;
};
