// The grey palette.
#include "app/KVAppVisualManagerBlack.h"

KVAppVisualManagerBlack::KVAppVisualManagerBlack(bool backgroundPicture) : KVAppVisualManager(backgroundPicture)
{
    m_palette.buttonText = {0xA0A0A0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xA0A0A0, 0xFFFFFF, 0x000000, 0x808080};
    m_palette.separator = {0x888484, 0xC0C0C0, 0x464040};
    m_palette.paneAccents = {0x848080, 0x120E0E, 0x605040};
    m_palette.face = 0x848080;
    m_palette.titleSecond = 0x464040;
    m_palette.ribbonGradient = {0x3C3939, 0x3C2F2F, 0x1C1919, 0x141111, 0x999090,
                                0x322F2F, 0x000000, 0x4D4848, 0x1E1B1B};
    m_darkening = 0;
}

KVAppVisualManager::Overlay KVAppVisualManagerBlack::RibbonBarOverlay() const
{
    return {{5, 6, 6, 7}, 20, m_backgroundPicture ? 128 : 200, false};
}

KVAppVisualManager::Overlay KVAppVisualManagerBlack::ToolBarOverlay() const
{
    return {{1, 2, 3, 4}, 45, m_backgroundPicture ? 128 : 255, true};
}
